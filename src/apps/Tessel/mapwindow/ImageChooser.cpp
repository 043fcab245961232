#include "apps/Tessel/mapwindow/ImageChooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "core/image/ImagePaths.h"

namespace mapwindow {

ImageChoice ChoiceFor(const QString& folder, const QString& fileName) {
    ImageChoice choice;
    QString path = QDir::toNativeSeparators(folder);
    if (!path.endsWith(QDir::separator())) {
        path += QDir::separator();
    }
    choice.imagePath = path + fileName;
    choice.basePath =
        QString::fromStdString(romimage::ImageBasePath(choice.imagePath.toStdString()));
    choice.folder = QDir::toNativeSeparators(folder);
    return choice;
}

QStringList ImageNamePatterns() {
    // Letter case is spelt out ("*.[sS][mM][cC]"): the dialog's filters
    // tell it apart.
    QStringList patterns;
    for (const char* extension : romimage::kImageExtensions) {
        QString pattern = QStringLiteral("*");
        for (const QChar c : QString::fromLatin1(extension)) {
            pattern +=
                c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
        }
        patterns << pattern;
    }
    return patterns;
}

ImageChoice ChooseImageFile(QWidget* parent, const QString& folder) {
    QFileDialog dialog(parent, QStringLiteral("Open what SMC file?"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The same dialog on every desktop, and one that matches the extension
    // in any letter case.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QStringLiteral("SNES images (%1)").arg(ImageNamePatterns().join(' ')));
    dialog.setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    if (parent) {
        dialog.move(parent->pos());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    const QFileInfo file(dialog.selectedFiles().constFirst());
    return ChoiceFor(file.absolutePath(), file.fileName());
}

}  // namespace mapwindow
