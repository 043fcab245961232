// Zarnick, the tile-picker menu designer. Its menus folder is "menus" beside
// the program, shared with the map editor when both lie in one folder.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>

#include "zarnick/DesignerDialogs.h"
#include "zarnick/Form1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarnick"));
    const std::filesystem::path menus = QDir(QCoreApplication::applicationDirPath())
                                            .filePath(QStringLiteral("menus"))
                                            .toStdString();
    zarnick::StandardDialogs dialogs;
    zarnick::Form1 window(menus, dialogs);
    if (!window.start()) {
        return 0;
    }
    window.show();
    return app.exec();
}
