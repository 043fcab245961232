#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace widgets {

// A picture cut into square cells, with an outline cursor that stands on one
// of them: the map views, the tile pickers and the menu designer's picture
// areas. It reports the pointer (and, when asked, keys) by pixel and by
// cell; the window decides what that means.
class CellPictureGrid : public QWidget {
    Q_OBJECT
  public:
    // How setPicture() places a picture: stretched over the whole grid
    // without smoothing, from the top-left corner at its own size, or so too
    // with the grid grown (never below its first size) to hold it whole.
    enum class Fit { Stretch, TopLeft, Grow };

    CellPictureGrid(int columns, int rows, int cellSize, const QColor& background,
                    QWidget* parent = nullptr);

    // Configuration; the defaults are a stretched picture, a hidden cursor,
    // no borders, no keys and no reports from outside the grid.
    void setPictureFit(Fit fit) { fit_ = fit; }
    // Thin outlines around every cell while borders are on.
    void setBorderColour(const QColor& colour) { borderColour_ = colour; }
    void setCellBorders(bool on);
    bool cellBorders() const { return borders_; }
    // Takes the keyboard focus on a click and reports keys (keyPressed).
    void setReportsKeys(bool on);
    // Also reports the pointer outside the grid (while a button holds it).
    void setReportsOutside(bool on) { reportsOutside_ = on; }

    // Shows every picture pixel as zoom x zoom screen pixels. Everything the
    // grid reports and takes stays in picture pixels.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int cellSize() const { return cellSize_; }
    // The cell under a pixel; pixels outside count as the nearest cell.
    int cellAt(QPoint pixel) const;
    QRect cellRect(int cell) const;
    // The top-left corner of the cell under a pixel.
    QPoint snapped(QPoint pixel) const;

    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }
    // Fills the grid with its background, then draws `picture` as the fit
    // says (only what fits is kept).
    void setPicture(const QImage& picture);
    // Draws a picture into a cell, scaled to the cell.
    void setCellPicture(int cell, const QImage& square);
    // Copies a cell-size picture over the square at `topLeft`, alpha and all.
    void setSquare(QPoint topLeft, const QImage& square);
    void fillCell(int cell, const QColor& colour);
    QImage cellPicture(QPoint topLeft) const;

    bool cursorVisible() const { return cursorVisible_; }
    QPoint cursorPosition() const { return cursor_; }
    void showCursor(bool visible);
    void moveCursor(QPoint topLeft);
    // Moves the cursor onto the cell holding `pixel`.
    void moveCursorTo(QPoint pixel) { moveCursor(snapped(pixel)); }

  signals:
    void hovered(QPoint pixel, Qt::KeyboardModifiers modifiers);
    void pressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void cellHovered(int cell);
    void cellPressed(int cell, Qt::MouseButton button);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // The pointer moved with buttons held (after hovered), and let go.
    void dragged(QPoint pixel, Qt::MouseButtons buttons);
    void released(QPoint pixel, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QRect cursorRect() const { return {cursor_, QSize(cellSize_, cellSize_)}; }
    // Repaints a rectangle given in picture pixels.
    void updatePicture(const QRect& area);
    // The picture pixel under a screen position of the grid.
    QPoint pictureAt(QPointF position) const;
    void resizeGrid(int columns, int rows);

    int columns_;
    int rows_;
    int minColumns_;
    int minRows_;
    int zoom_ = 1;
    int cellSize_;
    QColor background_;
    QImage picture_;
    Fit fit_ = Fit::Stretch;
    QColor borderColour_ = Qt::black;
    bool borders_ = false;
    bool reportsKeys_ = false;
    bool reportsOutside_ = false;
    bool cursorVisible_ = false;
    QPoint cursor_;
};

}  // namespace widgets
