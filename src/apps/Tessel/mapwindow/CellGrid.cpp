/*
 * Keeps the grid's picture in an off-screen image of columns × rows cells, repaints only the part
 * that changed, and draws the cursor outline over it at paint time, so the cursor never enters the
 * picture. Pointer moves and presses inside the widget become hovered and pressed signals carrying
 * the pixel; callers turn that into a cell with cellAt.
 */
#include "apps/Tessel/mapwindow/CellGrid.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

namespace mapwindow {

CellGrid::CellGrid(int columns, int rows, int cellSize, const QColor& background, QWidget* parent)
    : QWidget(parent),
      columns_(columns),
      rows_(rows),
      cellSize_(cellSize),
      background_(background),
      picture_(columns * cellSize, rows * cellSize, QImage::Format_RGB32) {
    picture_.fill(background_);
    setFixedSize(picture_.size());
    setMouseTracking(true);
    // paintEvent always covers its whole rectangle from the picture, so Qt need not clear it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CellGrid::cellAt(QPoint pixel) const {
    // Pixels past an edge clamp to the nearest cell instead of giving a number outside the grid.
    const int column = std::clamp(pixel.x() / cellSize_, 0, columns_ - 1);
    const int row = std::clamp(pixel.y() / cellSize_, 0, rows_ - 1);
    return row * columns_ + column;
}

QRect CellGrid::cellRect(int cell) const {
    // With 16 columns of 8 pixels, cell 17 is the square at (8, 8).
    return {cell % columns_ * cellSize_, cell / columns_ * cellSize_, cellSize_, cellSize_};
}

void CellGrid::setPicture(const QImage& picture) {
    // The background is laid first, so transparent parts of the new picture show it.
    picture_.fill(background_);
    QPainter painter(&picture_);
    painter.drawImage(picture_.rect(), picture, picture.rect());
    painter.end();
    update();
}

void CellGrid::setCellPicture(int cell, const QImage& square) {
    const QRect target = cellRect(cell);
    QPainter painter(&picture_);
    painter.drawImage(target, square, square.rect());
    painter.end();
    update(target);
}

void CellGrid::fillCell(int cell, const QColor& colour) {
    const QRect target = cellRect(cell);
    QPainter painter(&picture_);
    painter.fillRect(target, colour);
    painter.end();
    update(target);
}

QImage CellGrid::cellPicture(QPoint topLeft) const {
    return picture_.copy(QRect(topLeft, QSize(cellSize_, cellSize_)));
}

void CellGrid::showCursor(bool visible) {
    if (visible != cursorVisible_) {
        cursorVisible_ = visible;
        // Only the cursor's square is repainted.
        update(QRect(cursor_, QSize(cellSize_, cellSize_)));
    }
}

void CellGrid::moveCursor(QPoint topLeft) {
    if (topLeft != cursor_) {
        // Both the old and new squares are repainted, so the old outline is erased.
        update(QRect(cursor_, QSize(cellSize_, cellSize_)));
        cursor_ = topLeft;
        update(QRect(cursor_, QSize(cellSize_, cellSize_)));
    }
}

void CellGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), picture_, event->rect());
    if (cursorVisible_) {
        // Two outlines, so that the cursor shows on dark and light cells.
        const QRect outer(cursor_, QSize(cellSize_, cellSize_));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(outer.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(outer.adjusted(1, 1, -2, -2));
    }
}

void CellGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pixel = event->position().toPoint();
    // Events whose pixel falls outside the widget are not reported.
    if (rect().contains(pixel)) {
        emit hovered(pixel, event->modifiers());
    }
}

void CellGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pixel = event->position().toPoint();
    if (rect().contains(pixel)) {
        emit pressed(pixel, event->button(), event->modifiers());
    }
}

}  // namespace mapwindow
