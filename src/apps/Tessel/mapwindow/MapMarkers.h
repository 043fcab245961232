#pragma once

#include <vector>

#include <QWidget>

#include "core/rooms/MapStatus.h"

namespace mapwindow {

// A see-through layer over the map view that outlines the exits (with their
// slot numbers) and the door cells. It paints only itself: the view's cell
// pictures, and so the snapshots taken from them, stay unmarked. The
// pointer goes through it to the view.
class MapMarkerOverlay : public QWidget {
    Q_OBJECT
  public:
    MapMarkerOverlay(int cellSize, QWidget* view);

    void setMarkers(std::vector<ViewMarker> markers);
    const std::vector<ViewMarker>& markers() const { return markers_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect cellRect(int cell) const;

    int cellSize_;
    std::vector<ViewMarker> markers_;
};

}  // namespace mapwindow
