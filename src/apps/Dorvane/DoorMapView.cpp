#include "apps/Dorvane/DoorMapView.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "core/rooms/ViewWindow.h"

namespace dorvane {

namespace {
const QColor kTargetBlue(0, 0, 255);
const QColor kBorder(0, 0, 0, 150);
}  // namespace

TargetSquare::TargetSquare(QWidget* parent) : QWidget(parent) {
    setFixedSize(DoorMapView::kCellPixels, DoorMapView::kCellPixels);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TargetSquare::setFilled(bool filled) {
    if (filled != filled_) {
        filled_ = filled;
        update();
    }
}

void TargetSquare::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect square = rect().adjusted(0, 0, -1, -1);
    if (filled_) {
        p.fillRect(rect(), kTargetBlue);
    }
    // Two outlines, so that the square shows on dark and light tiles.
    p.setPen(Qt::white);
    p.drawRect(square);
    p.setPen(filled_ ? Qt::white : kTargetBlue);
    p.drawRect(square.adjusted(1, 1, -1, -1));
}

DoorMapView::DoorMapView(QWidget* parent)
    : QWidget(parent),
      picture_(rooms::kViewColumns * kCellPixels, rooms::kViewRows * kCellPixels,
               QImage::Format_RGB32) {
    picture_.fill(Qt::black);
    setFixedSize(picture_.size());
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    target_ = new TargetSquare(this);
    target_->hide();
}

int DoorMapView::cellAt(QPoint pixel) const {
    const int column = std::clamp(pixel.x() / kCellPixels, 0, rooms::kViewColumns - 1);
    const int row = std::clamp(pixel.y() / kCellPixels, 0, rooms::kViewRows - 1);
    return row * rooms::kViewColumns + column;
}

QRect DoorMapView::cellRect(int cell) const {
    return {cell % rooms::kViewColumns * kCellPixels, cell / rooms::kViewColumns * kCellPixels,
            kCellPixels, kCellPixels};
}

void DoorMapView::setCellPicture(int cell, const QImage& square) {
    QPainter painter(&picture_);
    painter.drawImage(cellRect(cell), square);
    painter.end();
    update(cellRect(cell));
}

void DoorMapView::setCellBorders(bool on) {
    if (on != borders_) {
        borders_ = on;
        update();
    }
}

void DoorMapView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.drawImage(event->rect(), picture_, event->rect());
    if (borders_) {
        p.setPen(kBorder);
        for (int cell = 0; cell < rooms::kViewCells; ++cell) {
            p.drawRect(cellRect(cell).adjusted(0, 0, -1, -1));
        }
    }
}

void DoorMapView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pixel = event->position().toPoint();
    if (rect().contains(pixel)) {
        emit hovered(cellAt(pixel));
    }
}

void DoorMapView::mousePressEvent(QMouseEvent* event) {
    const QPoint pixel = event->position().toPoint();
    if (rect().contains(pixel)) {
        emit pressed(cellAt(pixel), event->button());
    }
}

}  // namespace dorvane
