/*
 * Implements the romimage::Messages interface with modal QMessageBox dialogs. Each dialog is
 * parented to the window given, or to the active window once that one is gone. The core's UTF-8
 * texts are turned to QString, and their CR LF line ends to line feeds, before they are shown.
 */
#include "widgets/MessageBoxes.h"
#include "widgets/Text.h"

#include <QApplication>
#include <QMessageBox>

namespace widgets {

QWidget* MessageBoxes::parentWindow() const {
    // QPointer becomes null when the given window is destroyed, and the active window is then used
    // instead.
    return parent_ ? parent_.data() : QApplication::activeWindow();
}

void MessageBoxes::show(romimage::Severity severity, const std::string& title,
                        const std::string& text) {
    // Information is also the icon for any severity the switch does not name.
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (severity) {
        case romimage::Severity::Information:
            icon = QMessageBox::Information;
            break;
        case romimage::Severity::Warning:
            icon = QMessageBox::Warning;
            break;
        case romimage::Severity::Error:
            icon = QMessageBox::Critical;
            break;
    }
    QMessageBox box(icon, QString::fromStdString(title), WithLineFeeds(QText(text)),
                    QMessageBox::Ok, parentWindow());
    box.exec();
}

bool MessageBoxes::askYesNo(const std::string& title, const std::string& question) {
    // Enter picks Yes or No according to setYesByDefault.
    return QMessageBox::question(parentWindow(), QString::fromStdString(title),
                                 WithLineFeeds(QText(question)), QMessageBox::Yes | QMessageBox::No,
                                 yesByDefault_ ? QMessageBox::Yes : QMessageBox::No) ==
           QMessageBox::Yes;
}

romimage::Answer MessageBoxes::askYesNoCancel(const std::string& title,
                                              const std::string& question) {
    const auto button = QMessageBox::question(
        parentWindow(), QString::fromStdString(title), WithLineFeeds(QText(question)),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    switch (button) {
        case QMessageBox::Yes:
            return romimage::Answer::Yes;
        case QMessageBox::No:
            return romimage::Answer::No;
        default:
            return romimage::Answer::Cancel;  // Escape or the window's close button
    }
}

}  // namespace widgets
