// Tessel, the map editor. Started without arguments it asks for the image.
// Two optional arguments serve scripts: an image path, opened as if chosen
// in the chooser, and --screenshot FILE, which saves the main window once
// the first area is drawn and ends the program. Such a run never waits for
// a person: its messages go to standard error, and a run that gave any
// saves no picture and ends with status 1.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileInfo>

#include "apps/Tessel/mapwindow/MessageWindow.h"
#include "apps/Tessel/startup/ScreenshotRun.h"
#include "apps/Tessel/startup/TesselStartup.h"
#include "core/image/ImageArguments.h"
#include "core/image/Messages.h"
#include "widgets/ProgramFolder.h"

int main(int argc, char* argv[]) {
    // Read before the window system is reached, so that --help and mistakes
    // are answered without a display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const romimage::ImageArguments parsed = romimage::ParseImageArguments(args);
    if (const auto status =
            romimage::ReportImageArguments(parsed, "Tessel", std::cout, std::cerr)) {
        if (parsed.outcome == romimage::ImageArguments::Outcome::Help) {
            std::cout << widgets::OwnFilesHelp("Tessel", true);
        }
        return *status;
    }
    if (!parsed.screenshotPath.empty() && parsed.imagePath.empty()) {
        // The chooser would wait for a person.
        std::cerr << "Tessel: --screenshot needs an image to open.\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel"));

    const QString imagePath = QString::fromStdString(parsed.imagePath);
    const QString screenshotPath = QString::fromStdString(parsed.screenshotPath);

    mapwindow::MessageWindowMessages windowMessages;
    romimage::StreamMessages streamMessages(std::cerr, "Tessel");
    romimage::Messages& messages = screenshotPath.isEmpty()
                                       ? static_cast<romimage::Messages&>(windowMessages)
                                       : streamMessages;
    mapwindow::TesselStartup::Chooser chooser = mapwindow::ChooseImageFile;
    if (!imagePath.isEmpty()) {
        chooser = [imagePath](QWidget*, const QString&) {
            const QFileInfo file(imagePath);
            return mapwindow::ChoiceFor(file.absolutePath(), file.fileName());
        };
    }
    mapwindow::TesselStartup startup(mapwindow::ProgramPlaces::ofThisProgram(), messages, chooser);
    QObject::connect(&startup, &mapwindow::TesselStartup::cancelled, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    mapwindow::ScreenshotRun* screenshot = nullptr;
    if (!screenshotPath.isEmpty()) {
        screenshot = new mapwindow::ScreenshotRun(startup, streamMessages, screenshotPath);
    }
    startup.start();
    const int result = app.exec();
    return screenshot ? screenshot->status() : result;
}
