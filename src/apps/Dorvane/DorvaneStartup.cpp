#include "apps/Dorvane/DorvaneStartup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "apps/Dorvane/DoorPictures.h"
#include "apps/Dorvane/PointerWindow.h"
#include "widgets/ProgramFolder.h"

namespace dorvane {

DorvaneSplash::DorvaneSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      picture_(DorvaneSplashPicture()) {
    setFixedSize(picture_.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

void DorvaneSplash::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

DorvaneStartup::DorvaneStartup(std::filesystem::path menusFolder, Prompts& prompts, int splashMs)
    : menusFolder_(std::move(menusFolder)), prompts_(prompts), splashMs_(splashMs) {}

DorvaneStartup::~DorvaneStartup() = default;

void DorvaneStartup::start(const QString& openAtStart) {
    openAtStart_ = openAtStart;
    splash_ = std::make_unique<DorvaneSplash>();
    splash_->show();
    QTimer::singleShot(splashMs_, this, [this] { showWindow(); });
}

void DorvaneStartup::showWindow() {
    window_ = std::make_unique<PointerWindow>(menusFolder_, prompts_);
    if (window_->ended()) {
        splash_->close();
        return;
    }
    window_->show();
    splash_->close();
    if (!openAtStart_.isEmpty()) {
        window_->OpenAtStart(openAtStart_);
        if (window_->ended()) {
            return;
        }
    }
    emit shown();
}

std::filesystem::path MenusFolderOfThisProgram() {
    return widgets::OwnFilesFolder() / "menus";
}

}  // namespace dorvane
