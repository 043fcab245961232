/*
 * Runs the editor's start-up. start shows the splash and schedules showWindow after splashMs
 * milliseconds. showWindow builds the main window, closes the splash, opens any start-up path, and
 * emits shown only if the window has not ended by then.
 */
#include "apps/Dorvane/DorvaneStartup.h"

#include <QCoreApplication>
#include <QTimer>

#include "apps/Dorvane/DoorPictures.h"
#include "apps/Dorvane/PointerWindow.h"
#include "widgets/ProgramFolder.h"

namespace dorvane {

DorvaneStartup::DorvaneStartup(std::filesystem::path menusFolder, Prompts& prompts,
                               romimage::Messages& messages, int splashMs)
    : menusFolder_(std::move(menusFolder)),
      prompts_(prompts),
      messages_(messages),
      splashMs_(splashMs) {}

DorvaneStartup::~DorvaneStartup() = default;

void DorvaneStartup::start(const QString& openAtStart) {
    openAtStart_ = openAtStart;
    splash_ = std::make_unique<widgets::SplashWindow>(DorvaneSplashPicture());
    splash_->show();
    // The timer takes this object as its context, so the call is dropped if the startup object is
    // destroyed first.
    QTimer::singleShot(splashMs_, this, [this] { showWindow(); });
}

void DorvaneStartup::showWindow() {
    window_ = std::make_unique<PointerWindow>(menusFolder_, prompts_, messages_);
    // A window that ended while loading is never shown, and shown is not emitted for it.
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
