/*
 * A QWidget that keeps its picture as a QImage of columns*cellSize by rows*cellSize picture pixels
 * and shows it enlarged by an integer zoom. The drawing methods paint into picture_ and repaint
 * only the area they touched through updatePicture, which converts picture pixels to screen
 * pixels. paintEvent does the reverse, mapping the exposed screen area back to picture pixels.
 * Pointer positions are converted with pictureAt and reported both as pixels and as cells. The
 * cursor is a cell-size square at cursor_, repainted at its old and new places when it moves.
 */
#include "widgets/CellPictureGrid.h"

#include <algorithm>
#include <cmath>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace widgets {

CellPictureGrid::CellPictureGrid(int columns, int rows, int cellSize, const QColor& background,
                                 QWidget* parent)
    : QWidget(parent),
      columns_(columns),
      rows_(rows),
      minColumns_(columns),
      minRows_(rows),
      cellSize_(cellSize),
      background_(background),
      picture_(columns * cellSize, rows * cellSize, QImage::Format_RGB32) {
    // The widget has a fixed size so layouts cannot stretch it. Mouse tracking lets hovered fire
    // with no button held. WA_OpaquePaintEvent tells Qt not to clear the widget before paintEvent
    // runs.
    picture_.fill(background_);
    setFixedSize(picture_.size());
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CellPictureGrid::setCellBorders(bool on) {
    if (on != borders_) {
        borders_ = on;
        update();
    }
}

void CellPictureGrid::setReportsKeys(bool on) {
    reportsKeys_ = on;
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void CellPictureGrid::setZoom(int zoom) {
    // Zoom is limited to 1 through 8, and the widget is resized to the picture size times the
    // zoom.
    zoom = std::clamp(zoom, 1, 8);
    if (zoom != zoom_) {
        zoom_ = zoom;
        setFixedSize(picture_.size() * zoom_);
        update();
    }
}

void CellPictureGrid::updatePicture(const QRect& area) {
    // At zoom 3, the picture area (8, 16, 8x8) is repainted as screen area (24, 48, 24x24).
    update(QRect(area.topLeft() * zoom_, area.size() * zoom_));
}

QPoint CellPictureGrid::pictureAt(QPointF position) const {
    // Flooring instead of truncating makes positions left of or above the grid negative: x -0.5 at
    // zoom 2 gives -1, which counts as outside.
    return {static_cast<int>(std::floor(position.x() / zoom_)),
            static_cast<int>(std::floor(position.y() / zoom_))};
}

void CellPictureGrid::resizeGrid(int columns, int rows) {
    if (columns == columns_ && rows == rows_) {
        return;
    }
    columns_ = columns;
    rows_ = rows;
    // The new image is not filled here; setPicture, which calls this, fills it right after. The
    // cursor is snapped again so it stays inside the new size.
    picture_ = QImage(columns * cellSize_, rows * cellSize_, QImage::Format_RGB32);
    cursor_ = snapped(cursor_);
    setFixedSize(picture_.size() * zoom_);
}

int CellPictureGrid::cellAt(QPoint pixel) const {
    // With 8 columns and cellSize 16, pixel (200, 5) clamps to column 7, row 0, so it lands in
    // cell 7.
    const int column = std::clamp(pixel.x() / cellSize_, 0, columns_ - 1);
    const int row = std::clamp(pixel.y() / cellSize_, 0, rows_ - 1);
    return row * columns_ + column;
}

QRect CellPictureGrid::cellRect(int cell) const {
    // With 8 columns and cellSize 16, cell 10 is the square (32, 16, 16x16).
    return {cell % columns_ * cellSize_, cell / columns_ * cellSize_, cellSize_, cellSize_};
}

QPoint CellPictureGrid::snapped(QPoint pixel) const {
    const int x = std::clamp(pixel.x(), 0, picture_.width() - 1);
    const int y = std::clamp(pixel.y(), 0, picture_.height() - 1);
    // With cellSize 16, pixel (37, -4) clamps to (37, 0) and snaps to (32, 0).
    return {x / cellSize_ * cellSize_, y / cellSize_ * cellSize_};
}

void CellPictureGrid::setPicture(const QImage& picture) {
    if (fit_ == Fit::Grow) {
        // This is ceiling division that never goes below the first size: a picture 33 pixels wide
        // with cellSize 16 needs 3 columns.
        const auto cellsFor = [this](int pixels, int least) {
            return std::max(least, (pixels + cellSize_ - 1) / cellSize_);
        };
        resizeGrid(cellsFor(picture.width(), minColumns_), cellsFor(picture.height(), minRows_));
    }
    picture_.fill(background_);
    QPainter painter(&picture_);
    // Stretch scales the picture over the whole grid. The other fits draw it at its own size from
    // the top-left corner, and whatever falls outside is clipped.
    if (fit_ == Fit::Stretch) {
        painter.drawImage(picture_.rect(), picture, picture.rect());
    } else {
        painter.drawImage(QPoint(0, 0), picture);
    }
    painter.end();
    update();
}

void CellPictureGrid::setCellPicture(int cell, const QImage& square) {
    const QRect target = cellRect(cell);
    QPainter painter(&picture_);
    painter.drawImage(target, square, square.rect());
    painter.end();
    updatePicture(target);
}

void CellPictureGrid::setSquare(QPoint topLeft, const QImage& square) {
    QPainter painter(&picture_);
    // Unlike setCellPicture, the square is drawn at its own size, not scaled to a cell.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(topLeft, square);
    painter.end();
    updatePicture(QRect(topLeft, square.size()));
}

void CellPictureGrid::fillCell(int cell, const QColor& colour) {
    const QRect target = cellRect(cell);
    QPainter painter(&picture_);
    painter.fillRect(target, colour);
    painter.end();
    updatePicture(target);
}

QImage CellPictureGrid::cellPicture(QPoint topLeft) const {
    return picture_.copy(QRect(topLeft, QSize(cellSize_, cellSize_)));
}

void CellPictureGrid::showCursor(bool visible) {
    if (visible != cursorVisible_) {
        cursorVisible_ = visible;
        // Only the cursor's square is repainted, whether it is being shown or hidden.
        updatePicture(cursorRect());
    }
}

void CellPictureGrid::moveCursor(QPoint topLeft) {
    if (topLeft != cursor_) {
        // The old place is repainted before the move and the new place after, so the old outline
        // is erased. The position is not snapped here; moveCursorTo does that.
        updatePicture(cursorRect());
        cursor_ = topLeft;
        updatePicture(cursorRect());
    }
}

void CellPictureGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // The picture pixels the exposed part shows, drawn without smoothing.
    const QRect exposed = event->rect();
    // At zoom 2, an exposed area (10,10)–(19,19) maps to picture pixels (5,5)–(9,9); the
    // intersection keeps the source inside the image.
    const QRect source =
        QRect(exposed.topLeft() / zoom_, exposed.bottomRight() / zoom_) & picture_.rect();
    painter.drawImage(QRect(source.topLeft() * zoom_, source.size() * zoom_), picture_, source);
    const auto onScreen = [this](const QRect& area) {
        return QRect(area.topLeft() * zoom_, area.size() * zoom_);
    };
    if (borders_) {
        painter.setPen(borderColour_);
        for (int cell = 0; cell < columns_ * rows_; ++cell) {
            // Shrinking the rectangle by one pixel keeps the 1-pixel pen inside the cell's own
            // screen square.
            painter.drawRect(onScreen(cellRect(cell)).adjusted(0, 0, -1, -1));
        }
    }
    if (cursorVisible_) {
        // Black outside, white inside: the cursor shows on dark and light
        // cells alike.
        const QRect outer = onScreen(cursorRect());
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(outer.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(outer.adjusted(1, 1, -2, -2));
    }
}

void CellPictureGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pixel = pictureAt(event->position());
    const bool inside = picture_.rect().contains(pixel);
    // hovered reports pixels off the grid only when reportsOutside_ is set; cellHovered fires only
    // for pixels inside.
    if (reportsOutside_ || inside) {
        emit hovered(pixel, event->modifiers());
    }
    if (inside) {
        emit cellHovered(cellAt(pixel));
    }
    // dragged fires on any move with a button held, inside the grid or not, after the hover
    // signals.
    if (event->buttons() != Qt::NoButton) {
        emit dragged(pixel, event->buttons());
    }
}

void CellPictureGrid::mouseReleaseEvent(QMouseEvent* event) {
    emit released(event->position().toPoint(), event->button());
}

void CellPictureGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pixel = pictureAt(event->position());
    const bool inside = picture_.rect().contains(pixel);
    // As with hovering, pressed can report a pixel outside the grid, while cellPressed needs a
    // pixel inside.
    if (reportsOutside_ || inside) {
        emit pressed(pixel, event->button(), event->modifiers());
    }
    if (inside) {
        emit cellPressed(cellAt(pixel), event->button());
    }
}

// When keys are not reported, the event goes to QWidget's handler so that parents can handle it.
void CellPictureGrid::keyPressEvent(QKeyEvent* event) {
    if (reportsKeys_) {
        emit keyPressed(event->key(), event->modifiers());
    } else {
        QWidget::keyPressEvent(event);
    }
}

}  // namespace widgets
