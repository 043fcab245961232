// Make Patch: the BPS or IPS patch from an original image to the open one,
// to share the edit.

#include <QFileDialog>
#include <QFileInfo>

#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/patches/PatchFiles.h"
#include "widgets/Text.h"

namespace mapwindow {

namespace {
constexpr const char* kTitle = rooms::messages::kTitle;
}  // namespace

// Asks for a file path through the Qt dialogs. An open dialog is used when question.save is false;
// otherwise a save dialog is used, and its chosen filter can supply a missing suffix. An empty
// result means the user cancelled.
QString AskForFile(QWidget* parent, const FileQuestion& question) {
    if (!question.save) {
        return QFileDialog::getOpenFileName(parent, question.caption, question.start,
                                            question.filter);
    }
    QString chosenFilter;
    QString path = QFileDialog::getSaveFileName(parent, question.caption, question.start,
                                                question.filter, &chosenFilter);
    // "IPS patch (*.ips)" gives ".ips".
    const qsizetype star = chosenFilter.indexOf(QLatin1String("*."));
    // Adds a suffix only when the typed name has none and the filter holds a "*." pattern.
    // mid(star + 1) keeps the text from the dot on, and chopped(1) drops the closing parenthesis.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty() && star >= 0) {
        path += chosenFilter.mid(star + 1).chopped(1);
    }
    return path;
}

// Needs an open image. It asks first for the image as it was before the edit, then for where to
// save the patch, and returns quietly if either dialog is cancelled. The patch is made between the
// chosen original and the session's current image file, and the outcome is reported through the
// messages.
void MapWindow::MakePatch() {
    if (session_.imagePath().empty()) {
        return;
    }
    const QFileInfo image(widgets::QText(session_.imagePath()));
    const QString original =
        filePicker_(this, {QStringLiteral("Original Image (before the edit)"), image.absolutePath(),
                           QStringLiteral("Images (*.smc *.sfc *.SMC *.SFC)"), false});
    if (original.isEmpty()) {
        return;
    }
    // Proposes a .bps file named after the image, in the image's folder; the trailing true asks
    // for a save dialog.
    const QString patch =
        filePicker_(this, {QStringLiteral("Save Patch"),
                           image.absoluteDir().filePath(image.completeBaseName() + ".bps"),
                           QStringLiteral("BPS patch (*.bps);;IPS patch (*.ips)"), true});
    if (patch.isEmpty()) {
        return;
    }
    const auto made =
        patches::MakePatchFiles(original.toStdString(), session_.imagePath(), patch.toStdString());
    if (!made) {
        messages_.fail(kTitle, made.error());
        return;
    }
    messages_.inform(kTitle, made->summary);
}

}  // namespace mapwindow
