#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace mapwindow {

// What choosing an image leaves: the image path, its base path (the path
// without its four-character extension) and the folder the chooser was in.
struct ImageChoice {
    QString imagePath;
    QString basePath;
    QString folder;
    bool chosen() const { return !imagePath.isEmpty(); }
};

// The choice for a file picked in `folder`; the separator is the platform's
// and is not doubled when the folder already ends with one.
ImageChoice ChoiceFor(const QString& folder, const QString& fileName);

// The file name patterns the chooser lists: ".SMC" and ".SFC" images, in
// any letter case.
QStringList ImageNamePatterns();

// Asks for an ".SMC" or ".SFC" file (any letter case), starting in `folder`
// or, when that is empty, in the current folder. Cancelling gives an empty
// choice.
ImageChoice ChooseImageFile(QWidget* parent, const QString& folder);

}  // namespace mapwindow
