#pragma once

// Tile-picker menus made from an image itself: every distinct map cell that
// the areas of a menu set use, drawn from the image's own graphics, with the
// object value most often found under it.

#include <optional>
#include <string>
#include <vector>

#include "core/graphics/SnesGraphics.h"
#include "core/menus/MenuFiles.h"

namespace cli {

struct AutoMenu {
    std::string name;                     // prefix + "Auto " + two digits
    menufile::MenuValues values;          // cells past the last one stay empty
    std::vector<snesgfx::Pixel> picture;  // 128 x 176, black where no cell is
};

struct AutoMenuSet {
    std::vector<AutoMenu> menus;
    std::vector<std::string> problems;  // areas left out, and why
};

// Areas in list order, cells row by row; 88 cells a menu. With no palette
// given, each area is drawn with the palette that suits it.
AutoMenuSet BuildAutoMenus(const std::string& imagePath, std::optional<int> palette);

}  // namespace cli
