/*
 * Runs each of the designer's dialogs modally with Qt's standard widgets. Each call builds the
 * dialog on the stack, blocks in exec() and returns what the user chose. The file chooser CF1 also
 * receives this object, so it can open further dialogs through it.
 */
#include "zarnick/DesignerDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

#include "zarnick/CF1.h"
#include "zarnick/InputForm.h"

namespace zarnick {

ChooserResult StandardDialogs::chooseFile(QWidget* parent, const ChooserSetup& setup) {
    // The chooser gets this object as well as the setup, so dialogs it raises go through the same
    // StandardDialogs.
    CF1 chooser(setup, *this, parent);
    chooser.exec();
    // Read after exec() returns, so the result reflects how the user closed the chooser.
    return chooser.result();
}

std::optional<QString> StandardDialogs::askText(QWidget* parent, const QString& prompt,
                                                const QString& title) {
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &accepted);
    // A cancelled prompt gives nullopt, so callers can tell it apart from an accepted empty
    // string.
    if (!accepted) {
        return std::nullopt;
    }
    return text;
}

void StandardDialogs::showMessage(QWidget* parent, const QString& title, const QString& text,
                                  bool error) {
    // The error flag chooses only the icon; both kinds offer a single Ok button.
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, title, text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void StandardDialogs::runValueDialog(InputForm& form) {
    form.exec();
}

}  // namespace zarnick
