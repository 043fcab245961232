#include "apps/Zarnick/DesignerDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

#include "apps/Zarnick/CF1.h"
#include "apps/Zarnick/InputForm.h"

namespace zarnick {

ChooserResult StandardDialogs::chooseFile(QWidget* parent, const ChooserSetup& setup) {
    CF1 chooser(setup, *this, parent);
    chooser.exec();
    return chooser.result();
}

std::optional<QString> StandardDialogs::askText(QWidget* parent, const QString& prompt,
                                                const QString& title) {
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &accepted);
    if (!accepted) {
        return std::nullopt;
    }
    return text;
}

void StandardDialogs::showMessage(QWidget* parent, const QString& title, const QString& text,
                                  bool error) {
    QMessageBox box(error ? QMessageBox::Critical : QMessageBox::Information, title, text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void StandardDialogs::runValueDialog(InputForm& form) {
    form.exec();
}

void UnattendedDialogs::say(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    err_ << "Zarnick: " << line.toStdString() << "\n";
    err_.flush();
    ++messages_;
}

ChooserResult UnattendedDialogs::chooseFile(QWidget*, const ChooserSetup& setup) {
    say(setup.caption + QStringLiteral(": nobody is there to choose; give the menu on the "
                                       "command line"));
    return {};
}

std::optional<QString> UnattendedDialogs::askText(QWidget*, const QString& prompt, const QString&) {
    say(prompt + QStringLiteral(" nobody is there to answer"));
    return std::nullopt;
}

void UnattendedDialogs::showMessage(QWidget*, const QString& title, const QString& text, bool) {
    say(title + QStringLiteral(": ") + text);
}

void UnattendedDialogs::runValueDialog(InputForm&) {
    say(QStringLiteral("Tile has what values? nobody is there to answer"));
}

}  // namespace zarnick
