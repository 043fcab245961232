#pragma once

#include <string>
#include <vector>

#include <QImage>

#include "core/menus/LoadedMenus.h"

namespace widgets {

// A compiled menu's picture as the programs show it.
struct MenuPicture {
    QImage picture;  // null when the menu's picture file does not decode
    // "The picture of the menu NAME cannot be read." when the picture does
    // not decode though the menu itself was read; empty otherwise (a menu
    // that could not be read reports its own problem).
    std::string unreadable;
};

// One picture per loaded menu, in the menus' order.
std::vector<MenuPicture> LoadMenuPictures(const menufile::LoadedMenus& menus);

// The 16 x 16 square of cell `cell` (row by row, 8 a row) of a menu picture.
QImage MenuCellPicture(const QImage& picture, int cell);

}  // namespace widgets
