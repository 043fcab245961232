/*
 * Keeps the cell picture as an off-screen image that the widget paints, with an optional two-tone
 * cursor frame drawn on top. Callers replace the whole picture with setPicture, or one cell with
 * square and setSquare. The cursor always stands on a cell corner inside the picture. Pointer and
 * key events are not acted on here; they leave unchanged as signals, in widget coordinates.
 */
#include "apps/Zarnick/PictureArea.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/menus/MenuFiles.h"

namespace zarnick {

namespace {

constexpr int kSquare = menufile::kCellPixels;

// Clamps into the picture first, then rounds down to a cell corner: with 16-pixel cells, (37, -5)
// becomes (37, 0) and then (32, 0).
QPoint snapped(QPoint pixel) {
    const int x = std::clamp(pixel.x(), 0, menufile::kPictureWidth - 1);
    const int y = std::clamp(pixel.y(), 0, menufile::kPictureHeight - 1);
    return {x / kSquare * kSquare, y / kSquare * kSquare};
}

}  // namespace

PictureArea::PictureArea(const QColor& background, QWidget* parent)
    : QWidget(parent),
      background_(background),
      picture_(menufile::kPictureWidth, menufile::kPictureHeight, QImage::Format_RGB32) {
    picture_.fill(background_);
    setFixedSize(picture_.size());
    // Tracking is on so that hovered also fires while no button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureArea::setPicture(const QImage& image) {
    picture_.fill(background_);
    QPainter painter(&picture_);
    painter.drawImage(QPoint(0, 0), image);
    painter.end();
    update();
}

QImage PictureArea::square(QPoint topLeft) const {
    return picture_.copy(QRect(topLeft, QSize(kSquare, kSquare)));
}

void PictureArea::setSquare(QPoint topLeft, const QImage& square) {
    QPainter painter(&picture_);
    // Source mode replaces the cell's pixels outright instead of blending the new square over the
    // old one, so the old tile cannot show through.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(topLeft, square);
    painter.end();
    update();
}

void PictureArea::showCursor(bool visible) {
    // Repaints only when the state actually changes; moveCursorTo below does the same.
    if (cursorVisible_ != visible) {
        cursorVisible_ = visible;
        update();
    }
}

void PictureArea::moveCursorTo(QPoint pixel) {
    const QPoint target = snapped(pixel);
    if (cursor_ != target) {
        cursor_ = target;
        update();
    }
}

void PictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
    if (cursorVisible_) {
        // Black outside, white inside: visible on dark and light tiles alike.
        painter.setPen(Qt::black);
        // With a one-pixel pen, a rectangle of size kSquare - 1 covers exactly kSquare pixels: on
        // a 16-pixel cell the black ring spans offsets 0 to 15 and the white one offsets 1 to 14.
        painter.drawRect(QRect(cursor_, QSize(kSquare - 1, kSquare - 1)));
        painter.setPen(Qt::white);
        painter.drawRect(QRect(cursor_ + QPoint(1, 1), QSize(kSquare - 3, kSquare - 3)));
    }
}

void PictureArea::mouseMoveEvent(QMouseEvent* event) {
    // The point is neither snapped nor clamped; whoever handles the signal decides whether to call
    // moveCursorTo.
    emit hovered(event->position().toPoint(), event->modifiers());
}

void PictureArea::mousePressEvent(QMouseEvent* event) {
    emit pressed(event->position().toPoint(), event->button(), event->modifiers());
}

void PictureArea::keyPressEvent(QKeyEvent* event) {
    emit keyPressed(event->key(), event->modifiers());
}

}  // namespace zarnick
