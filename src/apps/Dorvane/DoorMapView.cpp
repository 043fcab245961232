#include "apps/Dorvane/DoorMapView.h"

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
    : widgets::CellPictureGrid(rooms::kViewColumns, rooms::kViewRows, kCellPixels, Qt::black,
                               parent) {
    setBorderColour(kBorder);
    target_ = new TargetSquare(this);
    target_->hide();
}

}  // namespace dorvane
