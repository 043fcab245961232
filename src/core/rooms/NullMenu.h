#pragma once

// The null menu: the view's top-left corner, as large as a picker page, saved
// as a menu value file so that the menu designer can start from what the map
// shows.

#include <filesystem>
#include <string>

#include "core/image/Result.h"
#include "core/rooms/ViewWindow.h"

namespace mapwindow {

inline constexpr const char* kNullMenuName = "Null_Menu.zkm";

// The corner's cells row by row, each as its tile bytes and value.
std::string NullMenuText(const rooms::ViewBuffers& view);

// Makes the file at `path` anew (its folder too) with NullMenuText; refused,
// writing nothing, when `path` is the open image.
romimage::Status WriteNullMenu(const std::filesystem::path& path, const std::string& imagePath,
                               const rooms::ViewBuffers& view);

}  // namespace mapwindow
