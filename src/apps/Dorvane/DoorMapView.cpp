/*
 * Builds the door map and paints its two overlays. The map is a cell grid of the view's cells,
 * with a marker layer covering the whole grid and a cursor square one cell in size that starts
 * hidden. Both overlays let mouse events through, so hover and press reach the grid beneath. Each
 * overlay's setter repaints only when its value really changes.
 */
#include "apps/Dorvane/DoorMapView.h"

#include <QPainter>

#include "core/rooms/ViewWindow.h"

namespace dorvane {

namespace {
const QColor kTargetBlue(0, 0, 255);
const QColor kBorder(0, 0, 0, 150);
const QColor kMarker(255, 214, 0);
const QColor kChosenMarker(255, 40, 160);
const QColor kLabelBack(0, 0, 0, 170);
constexpr int kDot = 3;
constexpr int kChosenDot = 5;
constexpr int kLabelGap = 3;

void paintMarker(QPainter& p, const DoorMarkerLayer::Marker& marker, const QRect& bounds) {
    const int radius = marker.chosen ? kChosenDot : kDot;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(marker.chosen ? kChosenMarker : kMarker);
    p.drawEllipse(marker.at, radius, radius);
    const QFontMetrics metrics = p.fontMetrics();
    // The label gets 2 pixels of padding on each side and sits right of the dot, centred on it
    // vertically. A dot at (100, 50) with radius 3 puts the label's left edge at 100 + 3 + 3 =
    // 106.
    QRect label = metrics.boundingRect(marker.label).adjusted(-2, 0, 2, 0);
    label.moveTopLeft(marker.at + QPoint(radius + kLabelGap, -label.height() / 2));
    // Labels near the right edge go to the left of their dot.
    if (label.right() > bounds.right()) {
        // The label's right edge then stops one gap short of the dot's left edge. A chosen dot at
        // x 250 with radius 5 puts that edge at 250 - 5 - 3 = 242.
        label.moveRight(marker.at.x() - radius - kLabelGap);
    }
    p.fillRect(label, kLabelBack);
    p.setPen(marker.chosen ? kChosenMarker : kMarker);
    p.drawText(label, Qt::AlignCenter, marker.label);
}
}  // namespace

DoorMarkerLayer::DoorMarkerLayer(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small = font();
    small.setPixelSize(9);
    setFont(small);
}

void DoorMarkerLayer::setMarkers(std::vector<Marker> markers) {
    // Marker compares all of its fields, so setting an equal list again causes no repaint.
    if (markers != markers_) {
        markers_ = std::move(markers);
        update();
    }
}

void DoorMarkerLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The chosen door last, over any other at its place.
    for (const bool chosen : {false, true}) {
        for (const Marker& marker : markers_) {
            if (marker.chosen == chosen) {
                paintMarker(p, marker, rect());
            }
        }
    }
}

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
    // One pixel comes off the right and bottom so that a one-pixel outline stays inside the 16 x
    // 16 widget.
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
    markers_ = new DoorMarkerLayer(this);
    // The layer covers the full grid, 256 x 224 for 16 x 14 cells of 16 pixels, so marker points
    // are in the view's pixels.
    markers_->setGeometry(0, 0, rooms::kViewColumns * kCellPixels, rooms::kViewRows * kCellPixels);
    target_ = new TargetSquare(this);
    target_->hide();
}

}  // namespace dorvane
