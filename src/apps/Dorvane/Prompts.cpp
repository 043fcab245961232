/*
 * Carries out the door editor's prompts in two ways: ModalPrompts opens the file chooser and the
 * area dialog and waits for the user, while UnattendedPrompts gives up at once with a warning.
 * Both end the program through PromptsWithMessages, which hides every window and leaves with a
 * failure code.
 */
#include "apps/Dorvane/Prompts.h"

#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include "apps/Dorvane/CF1.h"
#include "apps/Dorvane/Form1.h"

namespace dorvane {

// Every top-level window is hidden first, so nothing stays on screen while the queued exit with
// code 1 waits for the event loop.
void PromptsWithMessages::endProgram() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    // Queued, so that it also ends a program whose event loop has not started.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

QString ModalPrompts::chooseFile(QWidget* parent, const QString& caption, const QString& pattern,
                                 const QString& folder) {
    // The chooser opens at the parent's top-left corner on screen. Cancelling gives an empty
    // string, the same result the unattended prompts give.
    CF1 chooser(caption, pattern, folder, parent);
    if (parent) {
        chooser.move(parent->mapToGlobal(QPoint(0, 0)));
    }
    if (chooser.exec() != QDialog::Accepted) {
        return {};
    }
    return chooser.chosenFile();
}

std::optional<int> ModalPrompts::chooseArea(QWidget* parent) {
    // Help text from the area dialog goes to the messages as information, titled with the program
    // name.
    Form1 dialog(
        [this](QWidget*, const QString& text) {
            messages_.inform(kProgramName.toStdString(), text.toStdString());
        },
        parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenEntry();
}

QString UnattendedPrompts::chooseFile(QWidget*, const QString& caption, const QString&,
                                      const QString&) {
    // Returns an empty path, so a caller treats this like a cancelled chooser.
    messages_.warn(
        kProgramName.toStdString(),
        (caption + QStringLiteral(" nobody is there to choose; give the image on the command line"))
            .toStdString());
    return {};
}

std::optional<int> UnattendedPrompts::chooseArea(QWidget*) {
    messages_.warn(kProgramName.toStdString(),
                   "Available Areas (to appear in): nobody is there to choose");
    return std::nullopt;
}

}  // namespace dorvane
