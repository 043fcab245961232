#pragma once

#include <QImage>
#include <QWidget>

namespace mapwindow {

// A picture cut into square cells, with an outline cursor that stands on one
// of them: the map view (16 x 14 cells) and each picker page (8 x 11). It
// reports the pointer by cell and pixel; the window decides what that means.
class CellGrid : public QWidget {
    Q_OBJECT
  public:
    CellGrid(int columns, int rows, int cellSize, const QColor& background,
             QWidget* parent = nullptr);

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cellSize() const { return cellSize_; }
    int cellAt(QPoint pixel) const;
    QRect cellRect(int cell) const;

    const QImage& picture() const { return picture_; }
    // Replaces the picture, scaled to the grid without smoothing.
    void setPicture(const QImage& picture);
    // Draws one cell-size picture into a cell.
    void setCellPicture(int cell, const QImage& square);
    void fillCell(int cell, const QColor& colour);
    QImage cellPicture(QPoint topLeft) const;

    bool cursorVisible() const { return cursorVisible_; }
    QPoint cursorPosition() const { return cursor_; }
    void showCursor(bool visible);
    void moveCursor(QPoint topLeft);

  signals:
    void hovered(QPoint pixel, Qt::KeyboardModifiers modifiers);
    void pressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    int columns_;
    int rows_;
    int cellSize_;
    QColor background_;
    QImage picture_;
    bool cursorVisible_ = false;
    QPoint cursor_;
};

}  // namespace mapwindow
