/*
 * A frameless splash-screen widget whose size is fixed to its picture. It is placed at the primary
 * screen's centre and paints the picture at its origin.
 */
#include "widgets/SplashWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace widgets {

SplashWindow::SplashWindow(const QImage& picture, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(picture) {
    setFixedSize(picture_.size());
    // The picture covers the whole widget, so the background need not be erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without a primary screen, the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

}  // namespace widgets
