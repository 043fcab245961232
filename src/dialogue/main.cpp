// Tessel_Dialogue, the dialogue editor. Started without arguments it asks
// for the image. Two optional arguments serve scripts: an image path, opened
// as if chosen in the dialog, and --screenshot FILE, which shows the first
// entry, saves the window and ends the program.

#include <cstdio>

#include <QApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTimer>

#include "dialogue/window/DialogueMessages.h"
#include "dialogue/window/DialoguePictures.h"
#include "dialogue/window/DialogueStartup.h"
#include "dialogue/window/OpenSave.h"
#include "dialogue/window/TextForm1.h"

namespace {

constexpr const char* kUsage = "usage: Tessel_Dialogue [IMAGE.SMC] [--screenshot FILE.png]\n";

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessel_Dialogue"));
    QApplication::setWindowIcon(dialoguewindow::ProgramIcon());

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
        std::fprintf(stderr, "Tessel_Dialogue: no image at %s\n", qPrintable(imagePath));
        return 1;
    }

    dialoguewindow::MessageBoxes messages;
    dialoguewindow::OpenSave chooser;
    dialoguewindow::DialogueStartup startup(messages, chooser);
    dialoguewindow::TextForm1* window = startup.start(imagePath);
    if (window == nullptr) {
        return 0;
    }
    int status = 0;
    if (!screenshotPath.isEmpty()) {
        window->selectEntry(0);
        // Let the window paint once before it is saved.
        QTimer::singleShot(200, window, [&] {
            if (!window->grab().save(screenshotPath)) {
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
