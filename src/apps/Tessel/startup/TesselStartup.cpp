/*
 * ensureMapWindow() builds the two windows at most once, so chooseImage() also calls it and the
 * two timer steps may run in either order. A chooser that runs first gets no parent and an empty
 * folder.
 */
#include "apps/Tessel/startup/TesselStartup.h"

#include <QComboBox>
#include <QTimer>

#include "apps/Tessel/areawindow/Form2.h"
#include "apps/Tessel/mapwindow/ProgramPictures.h"
#include "widgets/SplashWindow.h"

namespace mapwindow {

TesselStartup::TesselStartup(ProgramPlaces places, romimage::Messages& messages, Chooser chooser,
                             int timerMs)
    : places_(std::move(places)),
      messages_(messages),
      chooser_(std::move(chooser)),
      timerMs_(timerMs) {}

// Members are destroyed in reverse order, so the area window, which was built on the map window,
// goes first.
TesselStartup::~TesselStartup() = default;

void TesselStartup::start() {
    splash_ = std::make_unique<widgets::SplashWindow>(SplashPicture());
    splash_->show();
    QTimer::singleShot(timerMs_, this, [this] { ensureMapWindow(); });
    QTimer::singleShot(timerMs_, this, [this] { chooseImage(); });
}

void TesselStartup::ensureMapWindow() {
    if (!mapWindow_) {
        mapWindow_ = std::make_unique<MapWindow>(places_, messages_);
        areaWindow_ = std::make_unique<areawindow::Form2>(*mapWindow_, messages_);
    }
}

void TesselStartup::chooseImage() {
    const ImageChoice choice =
        chooser_(mapWindow_.get(), mapWindow_ ? mapWindow_->rememberedFolder() : QString());
    if (!choice.chosen()) {
        if (splash_) {
            splash_->close();
        }
        emit cancelled();
        return;
    }
    ensureMapWindow();
    mapWindow_->setImage(choice.imagePath, choice.folder);
    mapWindow_->show();
    areaWindow_->show();
    areaWindow_->dock();
    // Docked before the area is chosen; the opened signal goes out last, once both windows show.
    areaWindow_->chooseArea(areaWindow_->areaList()->currentIndex());
    splash_->close();
    emit opened(mapWindow_.get());
}

}  // namespace mapwindow
