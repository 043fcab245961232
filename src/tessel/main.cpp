// Tessel, the map editor. Started without arguments it asks for the image.
// Two optional arguments serve scripts: an image path, opened as if chosen
// in the chooser, and --screenshot FILE, which saves the main window once
// the first area is drawn and ends the program.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "romimage/ImageArguments.h"
#include "tessel/app/TesselStartup.h"
#include "tessel/mapwindow/MessageWindow.h"

int main(int argc, char* argv[]) {
    // Read before the window system is reached, so that --help and mistakes
    // are answered without a display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const romimage::ImageArguments parsed = romimage::ParseImageArguments(args);
    if (const auto status =
            romimage::ReportImageArguments(parsed, "Tessel", std::cout, std::cerr)) {
        return *status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel"));

    const QString imagePath = QString::fromStdString(parsed.imagePath);
    const QString screenshotPath = QString::fromStdString(parsed.screenshotPath);

    mapwindow::MessageWindowPresenter presenter;
    mapwindow::TesselStartup::Chooser chooser = mapwindow::ChooseImageFile;
    if (!imagePath.isEmpty()) {
        chooser = [imagePath](QWidget*, const QString&) {
            const QFileInfo file(imagePath);
            return mapwindow::ChoiceFor(file.absolutePath(), file.fileName());
        };
    }
    mapwindow::TesselStartup startup(mapwindow::ProgramPlaces::ofThisProgram(), presenter, chooser);
    QObject::connect(&startup, &mapwindow::TesselStartup::cancelled, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    int status = 0;
    if (!screenshotPath.isEmpty()) {
        QObject::connect(&startup, &mapwindow::TesselStartup::opened, &app,
                         [&](mapwindow::MapWindow* window) {
                             // Let the window paint once before it is saved.
                             QTimer::singleShot(100, window, [&, window] {
                                 if (!window->grab().save(screenshotPath)) {
                                     std::fprintf(stderr, "Tessel: cannot write %s\n",
                                                  qPrintable(screenshotPath));
                                     status = 1;
                                 }
                                 window->close();
                             });
                         });
    }
    startup.start();
    const int result = app.exec();
    return status != 0 ? status : result;
}
