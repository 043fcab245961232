#include "apps/Dorvane/Prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include "apps/Dorvane/CF1.h"
#include "apps/Dorvane/Form1.h"

namespace dorvane {

QString ShownText(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

void ModalPrompts::showHelp(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, kProgramName, ShownText(text));
}

void ModalPrompts::showError(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::critical(parent, title, ShownText(text));
}

bool ModalPrompts::askYesNo(QWidget* parent, const QString& title, const QString& question) {
    return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

namespace {

void endWithFailure() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
    // Queued, so that it also ends a program whose event loop has not started.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

}  // namespace

void ModalPrompts::endProgram() {
    endWithFailure();
}

QString ModalPrompts::chooseFile(QWidget* parent, const QString& caption, const QString& pattern,
                                 const QString& folder) {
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
    Form1 dialog([this](QWidget* owner, const QString& text) { showHelp(owner, text); }, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.chosenEntry();
}

void UnattendedPrompts::say(const QString& text) {
    err_ << "Dorvane: " << ShownText(text).toStdString() << "\n";
    err_.flush();
    ++messages_;
}

void UnattendedPrompts::showHelp(QWidget*, const QString& text) {
    say(text);
}

void UnattendedPrompts::showError(QWidget*, const QString& title, const QString& text) {
    say(title + QStringLiteral(" ") + text);
}

bool UnattendedPrompts::askYesNo(QWidget*, const QString&, const QString& question) {
    say(question + QStringLiteral(" No: nobody is there to answer"));
    return false;
}

void UnattendedPrompts::endProgram() {
    endWithFailure();
}

QString UnattendedPrompts::chooseFile(QWidget*, const QString& caption, const QString&,
                                      const QString&) {
    say(caption + QStringLiteral(" nobody is there to choose; give the image on the command line"));
    return {};
}

std::optional<int> UnattendedPrompts::chooseArea(QWidget*) {
    say(QStringLiteral("Available Areas (to appear in): nobody is there to choose"));
    return std::nullopt;
}

}  // namespace dorvane
