// Tessel_Dialogue, the dialogue editor. Started without arguments it asks
// for the image. Two optional arguments serve scripts: an image path, opened
// as if chosen in the dialog, and --screenshot FILE, which shows the first
// entry, saves the window and ends the program. With --screenshot nobody is
// there to read a message box: every message goes to standard error, and a
// run that had anything to say ends with status 1 and no picture.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "apps/Tessel_Dialogue/DialoguePictures.h"
#include "apps/Tessel_Dialogue/DialogueStartup.h"
#include "apps/Tessel_Dialogue/OpenSave.h"
#include "apps/Tessel_Dialogue/TextForm1.h"
#include "core/image/ImageArguments.h"
#include "core/image/Messages.h"
#include "widgets/MessageBoxes.h"
#include "widgets/PictureFile.h"

int main(int argc, char* argv[]) {
    // Read before the window system is reached, so that --help and mistakes
    // are answered without a display.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const romimage::ImageArguments parsed = romimage::ParseImageArguments(args);
    if (const auto status =
            romimage::ReportImageArguments(parsed, "Tessel_Dialogue", std::cout, std::cerr)) {
        return *status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel_Dialogue"));
    QApplication::setWindowIcon(dialoguewindow::ProgramIcon());

    const QString imagePath = QString::fromStdString(parsed.imagePath);
    const QString screenshotPath = QString::fromStdString(parsed.screenshotPath);

    const bool screenshot = !screenshotPath.isEmpty();
    widgets::MessageBoxes boxes;
    romimage::StreamMessages printed(std::cerr, "Tessel_Dialogue");
    romimage::Messages& messages = screenshot ? static_cast<romimage::Messages&>(printed) : boxes;
    dialoguewindow::OpenSave chooser;
    dialoguewindow::DialogueStartup startup(messages, chooser);
    dialoguewindow::TextForm1* window = startup.start(imagePath, !screenshot);
    if (window == nullptr) {
        return screenshot ? 1 : 0;
    }
    int status = 0;
    if (screenshot) {
        window->selectEntry(0);
        if (printed.count() > 0) {
            return 1;
        }
        // Let the window paint once before it is saved.
        QTimer::singleShot(200, window, [&] {
            if (!widgets::SavePicture(window->grab().toImage(), screenshotPath.toStdString())) {
                std::fprintf(stderr, "Tessel_Dialogue: cannot write %s\n",
                             qPrintable(screenshotPath));
                status = 1;
            }
            window->close();
        });
    }
    const int result = app.exec();
    return status != 0 ? status : result;
}
