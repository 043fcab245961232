// Dorvane, the door-destination editor.

#include <QApplication>

#include "dorvane/DorvaneStartup.h"
#include "dorvane/Prompts.h"

// Starts the editor from the menus folder beside this program with modal prompts, then runs the
// event loop and returns its exit code.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dorvane"));
    dorvane::ModalPrompts prompts;
    dorvane::DorvaneStartup startup(dorvane::MenusFolderOfThisProgram(), prompts);
    startup.start();
    return app.exec();
}
