#pragma once

#include <QWidget>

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

// The 16 x 14 view cells (`Map`) of 16 x 16 pixels on black; with cell
// borders on, each cell gets a thin outline. The door cursor stands over it.
class DoorMapView : public widgets::CellPictureGrid {
    Q_OBJECT
  public:
    static constexpr int kCellPixels = 16;

    explicit DoorMapView(QWidget* parent = nullptr);

    TargetSquare* target() const { return target_; }

  private:
    TargetSquare* target_ = nullptr;
};

}  // namespace dorvane
