#pragma once

#include <QObject>
#include <QPointer>

class QScrollBar;
class QWidget;

namespace mapwindow {

// Moves the map view with the mouse wheel (Shift: sideways) over the view
// and with the arrow and page keys in the window, only ever through the
// view's scroll bars, so that a move reads the window as a scroll bar drag
// does. Keys are left alone while the typing box has the focus.
class MapNavigation : public QObject {
    Q_OBJECT
  public:
    struct Parts {
        QWidget* window = nullptr;
        QWidget* view = nullptr;
        QScrollBar* horizontal = nullptr;
        QScrollBar* vertical = nullptr;
        QWidget* typingBox = nullptr;
    };
    explicit MapNavigation(const Parts& parts);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool wheel(QEvent* event);
    bool key(QEvent* event);
    static void step(QScrollBar* bar, int steps);

    Parts parts_;
    int wheelRest_ = 0;  // eighths of a degree not yet turned into steps
};

}  // namespace mapwindow
