#pragma once

// Loading the compiled menus of a menus folder, as the programs that draw
// maps from menus do: every compiled file a name filter chooses, in name
// order, each giving its cell texts and its picture file's bytes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace menufile {

// Whether the file named `name` is loaded as a compiled menu: it begins with
// `filter` (compared lower-cased; an empty filter takes every name) and does
// not end in a three-character extension (value files, pictures, the null
// menu, scratch files).
bool LoadsMenuFile(std::string_view name, std::string_view filter);

// The names of `folder`'s files that LoadsMenuFile takes, in name order; none
// when the folder is missing.
std::vector<std::string> CompiledMenuNames(const std::filesystem::path& folder,
                                           std::string_view filter);

// One menu as read from its compiled file.
struct LoadedMenu {
    std::string name;                    // the file name
    std::vector<std::string> cellTexts;  // up to 88 (more are dropped); a short last one kept
    std::vector<std::uint8_t> picture;   // the picture file's bytes
    std::string problem;                 // why nothing could be read; empty when read
};

struct LoadedMenus {
    std::vector<LoadedMenu> menus;
    // 88 places a menu, then one that stays empty; places a menu does not
    // fill are empty texts. Entry k belongs to menu k / 88, cell k % 88.
    std::vector<std::string> entries;
};

// Reads every menu the filter chooses. A file that cannot be read, has no
// "XXX" marker, or whose picture is not a complete bitmap still gives its
// menu, empty (no cell texts, no picture), and says why.
LoadedMenus LoadCompiledMenus(const std::filesystem::path& folder, std::string_view filter);

}  // namespace menufile
