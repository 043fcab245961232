#pragma once

#include <QIcon>
#include <QImage>

namespace dorvane {

// The door editor's own pictures: the splash and the unknown tile drawn in
// code, the icons from the shared kit; nothing is loaded from files beside
// the program.
QImage DorvaneSplashPicture();  // 320 x 200
QImage UnknownTilePicture();    // 16 x 16: a tile no menu knows
QIcon KeyIcon();                // "Pointer Patch"
QIcon FolderGlobeIcon();        // "Open Area"
QIcon CartridgeIcon();          // "Patch to Game"
QIcon DorvaneIcon();

}  // namespace dorvane
