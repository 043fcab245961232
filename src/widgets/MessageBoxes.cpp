#include "widgets/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace widgets {

QString ShownText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

QWidget* MessageBoxes::parentWindow() const {
    return parent_ ? parent_.data() : QApplication::activeWindow();
}

void MessageBoxes::show(romimage::Severity severity, const std::string& title,
                        const std::string& text) {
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
    QMessageBox box(icon, QString::fromStdString(title), ShownText(text), QMessageBox::Ok,
                    parentWindow());
    box.exec();
}

bool MessageBoxes::askYesNo(const std::string& title, const std::string& question) {
    return QMessageBox::question(parentWindow(), QString::fromStdString(title), ShownText(question),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace widgets
