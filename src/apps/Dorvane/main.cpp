// Dorvane, the door-destination editor. Started without arguments it shows
// its window and waits for a pointer patch to be made or opened. Two optional
// arguments serve scripts: an image (".SMC" or ".SFC"), opened at start-up
// with the pointer patch beside it (made new when there is none), or a
// pointer patch (".DVP"); and --screenshot FILE, which saves the window once
// it shows and ends the program. Then every message goes to standard error,
// nothing waits for a person, and a message ends the program with status 1
// and no picture.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "apps/Dorvane/DorvaneStartup.h"
#include "apps/Dorvane/PointerWindow.h"
#include "apps/Dorvane/Prompts.h"
#include "core/image/ImageArguments.h"
#include "core/image/Messages.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PictureFile.h"
#include "widgets/ProgramFolder.h"

int main(int argc, char* argv[]) {
    // Read before the window system is reached, so that --help and mistakes
    // are answered without a display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const romimage::ImageArguments parsed = romimage::ParseImageArguments(args);
    if (const auto status =
            romimage::ReportImageArguments(parsed, "Dorvane", std::cout, std::cerr)) {
        if (parsed.outcome == romimage::ImageArguments::Outcome::Help) {
            std::cout << widgets::OwnFilesHelp("Dorvane", false);
        }
        return *status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    const QString screenshotPath = QString::fromStdString(parsed.screenshotPath);
    const bool unattended = !screenshotPath.isEmpty();

    widgets::MessageBoxes boxes;
    // The error box's question waits on Yes, as the door editor always had it.
    boxes.setYesByDefault(true);
    romimage::StreamMessages script(std::cerr, "Dorvane");
    romimage::Messages& messages = unattended ? static_cast<romimage::Messages&>(script) : boxes;
    dorvane::ModalPrompts modal(messages);
    dorvane::UnattendedPrompts nobody(messages);
    dorvane::Prompts& prompts = unattended ? static_cast<dorvane::Prompts&>(nobody) : modal;
    dorvane::DorvaneStartup startup(dorvane::MenusFolderOfThisProgram(), prompts, messages);
    int status = 0;
    if (unattended) {
        QObject::connect(&startup, &dorvane::DorvaneStartup::shown, &app, [&] {
            // Let the window paint once before it is saved.
            QTimer::singleShot(100, startup.window(), [&] {
                if (script.count() > 0) {
                    status = 1;
                } else if (!widgets::SavePicture(startup.window()->grab().toImage(),
                                                 screenshotPath.toStdString())) {
                    std::fprintf(stderr, "Dorvane: cannot write %s\n", qPrintable(screenshotPath));
                    status = 1;
                }
                startup.window()->close();
            });
        });
    }
    startup.start(QString::fromStdString(parsed.imagePath));
    const int result = app.exec();
    if (unattended && script.count() > 0) {
        return 1;
    }
    return status != 0 ? status : result;
}
