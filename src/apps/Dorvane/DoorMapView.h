#pragma once

#include <QWidget>
#include <vector>

#include "widgets/CellPictureGrid.h"

namespace dorvane {

// The cursor square over the map (`Target`): an outline that follows the
// pointer, filled blue once a door has been placed with it. The pointer
// passes through it to the map below.
class TargetSquare : public QWidget {
    Q_OBJECT
  public:
    explicit TargetSquare(QWidget* parent);
    bool filled() const { return filled_; }
    void setFilled(bool filled);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool filled_ = false;
};

// The doors that lead into the area in view: a dot where each puts the
// player, with the door's name; the chosen door's dot stands out, so that it
// shows wherever the pointer is. The pointer passes through to the map.
class DoorMarkerLayer : public QWidget {
    Q_OBJECT
  public:
    struct Marker {
        QPoint at;  // in the view's pixels
        QString label;
        bool chosen = false;
        friend bool operator==(const Marker&, const Marker&) = default;
    };

    explicit DoorMarkerLayer(QWidget* parent);
    void setMarkers(std::vector<Marker> markers);
    const std::vector<Marker>& markers() const { return markers_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<Marker> markers_;
};

// The 16 x 14 view cells (`Map`) of 16 x 16 pixels on black; with cell
// borders on, each cell gets a thin outline. The door cursor stands over it.
class DoorMapView : public widgets::CellPictureGrid {
    Q_OBJECT
  public:
    static constexpr int kCellPixels = 16;

    explicit DoorMapView(QWidget* parent = nullptr);

    TargetSquare* target() const { return target_; }
    DoorMarkerLayer* markers() const { return markers_; }

  private:
    DoorMarkerLayer* markers_ = nullptr;
    TargetSquare* target_ = nullptr;
};

}  // namespace dorvane
