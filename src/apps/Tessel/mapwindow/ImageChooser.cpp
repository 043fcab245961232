/*
 * Turns a folder and file name into an ImageChoice, and wraps the file dialog so that a picked
 * file goes through the same ChoiceFor path.
 */
#include "apps/Tessel/mapwindow/ImageChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "core/image/ImagePaths.h"
#include "widgets/FileChooser.h"

namespace mapwindow {

ImageChoice ChoiceFor(const QString& folder, const QString& fileName) {
    ImageChoice choice;
    QString path = QDir::toNativeSeparators(folder);
    // Adds a separator only when the folder lacks one, so a folder ending in one is not doubled.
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
    // Letter case is spelt out: the dialog's filters tell it apart.
    QStringList extensions;
    for (const char* extension : romimage::kImageExtensions) {
        extensions << QString::fromLatin1(extension);
    }
    return widgets::CaseBlindPatterns(extensions);
}

ImageChoice ChooseImageFile(QWidget* parent, const QString& folder) {
    const QString chosen =
        widgets::ChooseExistingFile(parent, QStringLiteral("Open what SMC file?"),
                                    QStringLiteral("SNES images"), ImageNamePatterns(), folder);
    // A cancelled dialog gives an empty name, and so an empty choice whose chosen() is false.
    if (chosen.isEmpty()) {
        return {};
    }
    const QFileInfo file(chosen);
    return ChoiceFor(file.absolutePath(), file.fileName());
}

}  // namespace mapwindow
