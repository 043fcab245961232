// Zarnick, the tile-picker menu designer. Its menus folder is "menus" in the
// suite's files folder (beside the program unless it may not write there),
// shared with the map editor.
// Started without arguments it asks for a menu. Two optional arguments serve
// scripts: a menu value file, opened as if chosen in "Open MENU", and
// --screenshot FILE, which saves the window once the menu shows and ends the
// program; then every message goes to standard error, nothing waits for a
// person, and a message ends the program with status 1 and no picture.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "apps/Zarnick/DesignerDialogs.h"
#include "apps/Zarnick/Form1.h"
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
    if (const auto status = romimage::ReportImageArguments(parsed, "Zarnick", std::cout, std::cerr,
                                                           {"MENU.zkm", "menu"})) {
        if (parsed.outcome == romimage::ImageArguments::Outcome::Help) {
            std::cout << widgets::OwnFilesHelp("Zarnick", false);
        }
        return *status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarnick"));
    const std::filesystem::path menus = widgets::OwnFilesFolder() / "menus";
    const QString screenshotPath = QString::fromStdString(parsed.screenshotPath);
    const bool unattended = !screenshotPath.isEmpty();

    widgets::MessageBoxes boxes;
    romimage::StreamMessages script(std::cerr, "Zarnick");
    romimage::Messages& messages = unattended ? static_cast<romimage::Messages&>(script) : boxes;
    zarnick::StandardDialogs standard;
    zarnick::UnattendedDialogs nobody(messages);
    zarnick::DesignerDialogs& dialogs =
        unattended ? static_cast<zarnick::DesignerDialogs&>(nobody) : standard;
    zarnick::Form1 window(menus, dialogs, messages);
    const bool opened = window.start(QString::fromStdString(parsed.imagePath));
    if (unattended && (!opened || script.count() > 0)) {
        return 1;
    }
    if (!opened) {
        return 0;
    }
    window.show();
    int status = 0;
    if (unattended) {
        // Let the window paint once before it is saved.
        QTimer::singleShot(100, &window, [&] {
            if (script.count() > 0) {
                status = 1;
            } else if (!widgets::SavePicture(window.grab().toImage(),
                                             screenshotPath.toStdString())) {
                std::fprintf(stderr, "Zarnick: cannot write %s\n", qPrintable(screenshotPath));
                status = 1;
            }
            window.close();
        });
    }
    const int result = app.exec();
    return status != 0 ? status : result;
}
