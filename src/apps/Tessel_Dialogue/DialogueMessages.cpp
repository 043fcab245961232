/*
 * Delivers the editor's messages in two ways. MessageBoxes shows Qt's modal information, warning
 * and question boxes; the first two are titled with the program's name, and the question uses the
 * caller's title. StandardErrorMessages writes each message as a line on standard error, prefixed
 * with the program's name, and counts it. Both pass the text through lines() first.
 */
#include "apps/Tessel_Dialogue/DialogueMessages.h"

#include <cstdio>

#include <QMessageBox>

namespace dialoguewindow {

namespace {

// A message box's title when the caller names none: the program's name.
const QString kProgramTitle = QStringLiteral("Tessel_Dialogue");

// The argument is taken by value so that replace works on a copy. Each CR LF pair becomes one line
// feed, e.g. "a\r\nb" becomes "a\nb"; a lone CR is kept.
QString lines(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

void MessageBoxes::inform(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kProgramTitle, lines(text), QMessageBox::Ok);
}

void MessageBoxes::warn(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, kProgramTitle, lines(text), QMessageBox::Ok);
}

bool MessageBoxes::askYesNo(QWidget* parent, const QString& title, const QString& text) {
    // No is the default button, so pressing Enter alone answers No.
    return QMessageBox::question(parent, title, lines(text), QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void StandardErrorMessages::print(const QString& text) {
    // The count goes up before printing, so count() covers every call, questions included.
    ++count_;
    std::fprintf(stderr, "%s: %s\n", kProgramTitle.toUtf8().constData(),
                 lines(text).toUtf8().constData());
    // Flushed at once, so the line is out even if the run ends right after it.
    std::fflush(stderr);
}

void StandardErrorMessages::inform(QWidget*, const QString& text) {
    print(text);
}

void StandardErrorMessages::warn(QWidget*, const QString& text) {
    print(text);
}

bool StandardErrorMessages::askYesNo(QWidget*, const QString& title, const QString& text) {
    // The title, the text and the answer given go on one line, and the result is always false, so
    // an unattended run never confirms anything.
    print(title + QStringLiteral(" ") + text + QStringLiteral(" (answered No)"));
    return false;
}

}  // namespace dialoguewindow
