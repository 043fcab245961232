#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

namespace mapwindow {

// The editor's own pictures: the splash drawn when first needed, the icons
// from the shared kit; nothing is loaded from files beside the program.
QImage SplashPicture();   // 307 x 204
QIcon PatchButtonIcon();  // a cartridge with an arrow into it
QIcon OpenButtonIcon();   // a folder
QIcon ProgramIcon();
QCursor PaintbrushCursor();  // 32 x 32
QCursor NormalCursor();

}  // namespace mapwindow
