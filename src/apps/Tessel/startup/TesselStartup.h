#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "apps/Tessel/mapwindow/ImageChooser.h"
#include "apps/Tessel/mapwindow/MapWindow.h"

namespace areawindow {
class Form2;
}

namespace widgets {
class SplashWindow;
}

namespace mapwindow {

// The map editor's start: the splash, then two one-shot timers, one making
// the main window and the area properties window (hidden) and one asking for
// the image; which fires first does not matter. With an image both windows
// show and the first area of the area list opens; without one the program
// ends.
class TesselStartup : public QObject {
    Q_OBJECT
  public:
    using Chooser = std::function<ImageChoice(QWidget* parent, const QString& folder)>;

    TesselStartup(ProgramPlaces places, romimage::Messages& messages, Chooser chooser,
                  int timerMs = 2000);
    ~TesselStartup() override;

    void start();
    MapWindow* mapWindow() const { return mapWindow_.get(); }
    areawindow::Form2* areaWindow() const { return areaWindow_.get(); }
    widgets::SplashWindow* splash() const { return splash_.get(); }

  signals:
    // The chooser was cancelled: the program ends without its main window.
    void cancelled();
    // The main window shows the first area.
    void opened(MapWindow* window);

  private:
    void ensureMapWindow();
    void chooseImage();

    ProgramPlaces places_;
    romimage::Messages& messages_;
    Chooser chooser_;
    int timerMs_;
    std::unique_ptr<widgets::SplashWindow> splash_;
    std::unique_ptr<MapWindow> mapWindow_;
    std::unique_ptr<areawindow::Form2> areaWindow_;
};

}  // namespace mapwindow
