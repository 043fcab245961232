#pragma once

// The pictures stored with the value dialog and the main window: the three
// areas' palette pictures and the blank tile, drawn by code; the priority
// button's two pictures and the flip buttons' pictures, from the shared kit.

#include <string_view>

#include <QIcon>
#include <QImage>

namespace zarnick {

inline constexpr int kPaletteRowHeight = 20;

// The eight palettes of the ranch, mountain or town, one row each, chosen by
// the first four letters of the menu's name ("ranc", "moun", "town", any
// letter case); a null image for any other name.
QImage PalettePicture(std::string_view menuName);

QIcon PriorityPicture(bool on);
QIcon FlipPicture(bool horizontal);

// What "Delete" paints into a menu cell.
QImage BlankTile();

}  // namespace zarnick
