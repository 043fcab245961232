/*
 * Two implementations of DesignerDialogs. StandardDialogs opens modal Qt dialogs and returns once
 * they close. UnattendedDialogs answers at once, as if the user had cancelled, and reports each
 * question it refused as a warning through the Messages it was given.
 */
#include "apps/Zarnick/DesignerDialogs.h"

#include <QInputDialog>

#include "apps/Zarnick/CF1.h"
#include "apps/Zarnick/InputForm.h"

namespace zarnick {

ChooserResult StandardDialogs::chooseFile(QWidget* parent, const ChooserSetup& setup) {
    // Passing *this lets the chooser's make-new button ask for the menu name through these same
    // dialogs.
    CF1 chooser(setup, *this, parent);
    chooser.exec();
    return chooser.result();
}

std::optional<QString> StandardDialogs::askText(QWidget* parent, const QString& prompt,
                                                const QString& title) {
    bool accepted = false;
    const QString text =
        QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &accepted);
    // Only a cancel gives nothing; an accepted empty line comes back as an empty string, which
    // callers check themselves.
    if (!accepted) {
        return std::nullopt;
    }
    return text;
}

void StandardDialogs::runValueDialog(InputForm& form) {
    form.exec();
}

void UnattendedDialogs::say(const QString& text) {
    // Each refusal becomes one warning titled with the program name.
    messages_.warn(kProgramName.toStdString(), text.toStdString());
}

ChooserResult UnattendedDialogs::chooseFile(QWidget*, const ChooserSetup& setup) {
    say(setup.caption + QStringLiteral(": nobody is there to choose; give the menu on the "
                                       "command line"));
    // A default ChooserResult is Kind::Cancelled, which callers treat as the user giving up.
    return {};
}

std::optional<QString> UnattendedDialogs::askText(QWidget*, const QString& prompt, const QString&) {
    say(prompt + QStringLiteral(" nobody is there to answer"));
    return std::nullopt;
}

void UnattendedDialogs::runValueDialog(InputForm&) {
    say(QStringLiteral("Tile has what values? nobody is there to answer"));
}

}  // namespace zarnick
