/*
 * Builds the door editor's file chooser by filling a shared FileChooser setup from a caption, a
 * pattern list and a folder. It turns the chosen file into a base path through ImageBasePath.
 */
#include "apps/Dorvane/CF1.h"

#include "core/image/ImagePaths.h"

namespace dorvane {

namespace {

widgets::FileChooserSetup setupFor(const QString& caption, const QString& pattern,
                                   const QString& folder) {
    widgets::FileChooserSetup setup;
    setup.caption = caption;
    setup.folder = folder;
    // Several patterns are separated by ";".
    setup.patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    setup.currentFolderWhenMissing = true;
    setup.showRootItem = true;
    setup.size = QSize(520, 340);
    return setup;
}

}  // namespace

CF1::CF1(const QString& caption, const QString& pattern, const QString& folder, QWidget* parent)
    : widgets::FileChooser(setupFor(caption, pattern, folder), parent) {}

QString CF1::basePath() const {
    const QString chosen = chosenFile();
    // With no file chosen the result is an empty path, and ImageBasePath is never given an empty
    // string.
    return chosen.isEmpty() ? QString()
                            : QString::fromStdString(romimage::ImageBasePath(chosen.toStdString()));
}

}  // namespace dorvane
