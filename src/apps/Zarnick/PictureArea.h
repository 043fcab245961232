#pragma once

#include <QImage>
#include <QWidget>

namespace zarnick {

// One of the designer's two picture areas (`Group1`): a 128 x 176 picture
// with a 16 x 16 cursor square (`Target`) that stands on multiples of 16
// pixels. It reports the pointer and keys; the window decides what they mean.
class PictureArea : public QWidget {
    Q_OBJECT
  public:
    PictureArea(const QColor& background, QWidget* parent = nullptr);

    QImage& picture() { return picture_; }
    const QImage& picture() const { return picture_; }
    // Fills the picture with the background colour, then draws `image` from
    // the top-left corner (only what fits is kept).
    void setPicture(const QImage& image);
    // A 16 x 16 square of the picture, and the reverse.
    QImage square(QPoint topLeft) const;
    void setSquare(QPoint topLeft, const QImage& square);

    bool cursorVisible() const { return cursorVisible_; }
    QPoint cursorPosition() const { return cursor_; }
    void showCursor(bool visible);
    // Moves the cursor onto the 16-pixel square holding `pixel`.
    void moveCursorTo(QPoint pixel);

  signals:
    void hovered(QPoint pixel, Qt::KeyboardModifiers modifiers);
    void pressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QColor background_;
    QImage picture_;
    bool cursorVisible_ = true;
    QPoint cursor_;
};

}  // namespace zarnick
