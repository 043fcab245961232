#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace cli {

// menus IMAGE MENUSDIR [--palette K]: builds the automatic menus of an image
// into a menus folder: value, picture and compiled files.
int WriteAutoMenus(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The automatic menus of an image into a menus folder (made when missing).
int WriteAutoMenusInto(const std::string& imagePath, const std::string& menusFolder,
                       std::optional<int> palette, std::ostream& out, std::ostream& err);

}  // namespace cli
