/*
 * Paints the marker layer over the map view, where each ViewMarker names one view cell. A door
 * marker is drawn as a dashed outline, and an exit marker as a solid outline with its slot number
 * in a dark box at the cell's top-left. setMarkers stores a new list and asks for a repaint only
 * when the list differs from the one held. paintEvent turns each marker's cell index into pixels
 * through cellRect, which counts row by row over rooms::kViewColumns.
 */
#include "apps/Tessel/mapwindow/MapMarkers.h"

#include <QPainter>

#include <utility>

namespace mapwindow {

namespace {

const QColor kExitColour(255, 230, 60);
const QColor kDoorColour(90, 220, 255);
const QColor kLabelBack(0, 0, 0, 170);

}  // namespace

MapMarkerOverlay::MapMarkerOverlay(int cellSize, QWidget* view)
    : QWidget(view), cellSize_(cellSize) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    // Covers exactly the view's grid of cells from its top-left corner, so the overlay's pixels
    // line up with the view's own.
    setGeometry(0, 0, rooms::kViewColumns * cellSize, rooms::kViewRows * cellSize);
}

void MapMarkerOverlay::setMarkers(std::vector<ViewMarker> markers) {
    // An unchanged list costs no repaint; the list is taken by value so that the caller can move
    // it in.
    if (markers == markers_) {
        return;
    }
    markers_ = std::move(markers);
    update();
}

QRect MapMarkerOverlay::cellRect(int cell) const {
    // Row-major order: with, say, 16 columns and 32-pixel cells, cell 18 is column 2, row 1, at
    // pixel (64, 32).
    return {cell % rooms::kViewColumns * cellSize_, cell / rooms::kViewColumns * cellSize_,
            cellSize_, cellSize_};
}

void MapMarkerOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = painter.font();
    // Cells of 32 pixels and up get a 12-pixel font, smaller cells a 9-pixel one, so the label
    // fits inside the cell.
    font.setPixelSize(cellSize_ >= 32 ? 12 : 9);
    font.setBold(true);
    painter.setFont(font);
    for (const ViewMarker& marker : markers_) {
        const QRect cell = cellRect(marker.cell);
        if (marker.kind == ViewMarker::Kind::Door) {
            // Dashed and one pixel in, so that an exit's outline on the
            // same cell stays visible around it.
            painter.setPen(QPen(kDoorColour, 1, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell.adjusted(1, 1, -2, -2));
            continue;
        }
        painter.setPen(QPen(kExitColour, 1));
        painter.setBrush(Qt::NoBrush);
        // Trimmed by one pixel on the right and bottom so that the one-pixel pen stays inside the
        // cell.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        const QString slot = QString::number(marker.slot);
        // The label box is as wide as the number plus 3 pixels and one text line high, anchored at
        // the cell's top-left.
        const QRect label(cell.topLeft(), QSize(painter.fontMetrics().horizontalAdvance(slot) + 3,
                                                painter.fontMetrics().height()));
        painter.fillRect(label, kLabelBack);
        painter.drawText(label, Qt::AlignCenter, slot);
    }
}

}  // namespace mapwindow
