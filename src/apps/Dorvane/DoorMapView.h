#pragma once

#include <QImage>
#include <QWidget>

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

// The 16 x 14 view cells (`Map`) of 16 x 16 pixels, drawn as one picture;
// with cell borders on, each cell gets a thin outline.
class DoorMapView : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCellPixels = 16;

    explicit DoorMapView(QWidget* parent = nullptr);

    int cellAt(QPoint pixel) const;
    QRect cellRect(int cell) const;
    void setCellPicture(int cell, const QImage& square);
    // The cells as drawn, without borders or cursor.
    const QImage& picture() const { return picture_; }
    void setCellBorders(bool on);
    bool cellBorders() const { return borders_; }
    TargetSquare* target() const { return target_; }

  signals:
    void hovered(int cell);
    void pressed(int cell, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    bool borders_ = false;
    TargetSquare* target_ = nullptr;
};

}  // namespace dorvane
