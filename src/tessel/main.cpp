// Tessel, the map editor. Started without arguments it asks for the image.
// Two optional arguments serve scripts: an image path, opened as if chosen
// in the chooser, and --screenshot FILE, which saves the main window once
// the first area is drawn and ends the program.

#include <cstdio>

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include "tessel/app/TesselStartup.h"
#include "tessel/mapwindow/MessageWindow.h"

namespace {

constexpr const char* kUsage = "usage: Tessel [IMAGE.SMC] [--screenshot FILE.png]\n";

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel"));

    QString imagePath;
    QString screenshotPath;
    const QStringList args = QApplication::arguments().mid(1);
    for (qsizetype k = 0; k < args.size(); ++k) {
        if (args[k] == QStringLiteral("--screenshot") && k + 1 < args.size()) {
            screenshotPath = args[++k];
        } else if (args[k] == QStringLiteral("--help") || args[k] == QStringLiteral("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (imagePath.isEmpty() && !args[k].startsWith(QStringLiteral("--"))) {
            imagePath = args[k];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!imagePath.isEmpty() && !QFileInfo(imagePath).isFile()) {
        std::fprintf(stderr, "Tessel: no image at %s\n", qPrintable(imagePath));
        return 1;
    }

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
