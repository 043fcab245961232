#pragma once

#include <ostream>
#include <span>
#include <string>

namespace cli {

// menus IMAGE MENUSDIR [--palette K]: builds the automatic menus of an image
// into a menus folder: value, picture and compiled files.
int WriteAutoMenus(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace cli
