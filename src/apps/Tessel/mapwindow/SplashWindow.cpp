/*
 * A frameless splash-screen window on black, sized exactly to the drawn splash picture, which it
 * paints unscaled at its top-left corner.
 */
#include "apps/Tessel/mapwindow/SplashWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "apps/Tessel/mapwindow/ProgramPictures.h"

namespace mapwindow {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), picture_(SplashPicture()) {
    setFixedSize(picture_.size());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centred on the whole primary screen; with no primary screen it stays where it was
        // placed.
        move(screen->geometry().center() - rect().center());
    }
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

}  // namespace mapwindow
