#include "dialogue/window/DialogueMessages.h"

#include <QMessageBox>

namespace dialoguewindow {

namespace {

// A message box's title when the caller names none: the program's name.
const QString kProgramTitle = QStringLiteral("Tessel_Dialogue");

QString lines(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

void MessageBoxes::inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kProgramTitle, lines(text), QMessageBox::Ok);
}

bool MessageBoxes::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    return QMessageBox::question(parent, title, lines(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace dialoguewindow
