#include "apps/Tessel/mapwindow/MapNavigation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

namespace mapwindow {

namespace {
constexpr int kWheelNotch = 120;  // eighths of a degree in one notch of a wheel
}  // namespace

MapNavigation::MapNavigation(const Parts& parts) : QObject(parts.window), parts_(parts) {
    parts_.view->installEventFilter(this);
    parts_.window->installEventFilter(this);
}

void MapNavigation::step(QScrollBar* bar, int steps) {
    if (bar->isEnabled()) {
        bar->setValue(bar->value() + steps);
    }
}

bool MapNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parts_.view && event->type() == QEvent::Wheel) {
        return wheel(event);
    }
    if (watched == parts_.window && event->type() == QEvent::KeyPress) {
        return key(event);
    }
    return QObject::eventFilter(watched, event);
}

bool MapNavigation::wheel(QEvent* event) {
    auto* turn = static_cast<QWheelEvent*>(event);
    const QPoint delta = turn->angleDelta();
    // Some systems turn Shift+wheel into a sideways turn themselves.
    const bool sideways = (turn->modifiers() & Qt::ShiftModifier) || delta.y() == 0;
    wheelRest_ += delta.y() != 0 ? delta.y() : delta.x();
    const int notches = wheelRest_ / kWheelNotch;
    wheelRest_ -= notches * kWheelNotch;
    QScrollBar* bar = sideways ? parts_.horizontal : parts_.vertical;
    // Turning the wheel towards the user moves down (or right).
    step(bar, -notches * QApplication::wheelScrollLines() * bar->singleStep());
    return true;
}

bool MapNavigation::key(QEvent* event) {
    auto* press = static_cast<QKeyEvent*>(event);
    // The typing box keeps every key while it has the focus, even those it
    // does not use itself.
    if (parts_.typingBox != nullptr && parts_.window->focusWidget() == parts_.typingBox) {
        return false;
    }
    if (press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return false;
    }
    QScrollBar* h = parts_.horizontal;
    QScrollBar* v = parts_.vertical;
    switch (press->key()) {
        case Qt::Key_Left:
            step(h, -h->singleStep());
            return true;
        case Qt::Key_Right:
            step(h, h->singleStep());
            return true;
        case Qt::Key_Up:
            step(v, -v->singleStep());
            return true;
        case Qt::Key_Down:
            step(v, v->singleStep());
            return true;
        case Qt::Key_PageUp:
            step(v, -v->pageStep());
            return true;
        case Qt::Key_PageDown:
            step(v, v->pageStep());
            return true;
        default:
            return false;
    }
}

}  // namespace mapwindow
