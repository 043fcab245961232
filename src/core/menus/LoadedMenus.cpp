/*
 * Finds a folder's compiled menus by name, reads each file of acceptable size whole, splits it at
 * its marker into cell texts and picture, and lays every menu's cells out in one flat entries
 * table. A menu that fails a check is still listed, with its name and problem but no cells or
 * picture. Because of this, positions in entries follow the sorted name list.
 */
#include "core/menus/LoadedMenus.h"

#include <algorithm>
#include <system_error>

#include "core/image/LetterCase.h"
#include "core/image/RawFile.h"
#include "core/menus/MenuFiles.h"
#include "core/menus/MenuPicture.h"

namespace menufile {

namespace {
// Far beyond any menu (about 70 KB); a larger file in the folder is no menu
// and is not read into memory.
constexpr std::uintmax_t kLargestMenuFile = 16u << 20;
}  // namespace

bool LoadsMenuFile(std::string_view name, std::string_view filter) {
    if (name.size() < filter.size() ||
        romimage::LowerCase(name.substr(0, filter.size())) != filter) {
        return false;
    }
    // A dot as fourth character from the end marks a three-character extension: town.bmp is
    // refused, while town and x.tar are taken.
    return !(name.size() >= 4 && name[name.size() - 4] == '.');
}

std::vector<std::string> CompiledMenuNames(const std::filesystem::path& folder,
                                           std::string_view filter) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kindError;
        // An entry whose kind cannot be determined is skipped like any non-file.
        if (!item.is_regular_file(kindError)) {
            continue;
        }
        std::string name = item.path().filename().string();
        if (LoadsMenuFile(name, filter)) {
            names.push_back(std::move(name));
        }
    }
    // std::string ordering compares bytes, so upper-case names sort before lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

LoadedMenus LoadCompiledMenus(const std::filesystem::path& folder, std::string_view filter) {
    LoadedMenus loaded;
    for (const std::string& name : CompiledMenuNames(folder, filter)) {
        LoadedMenu menu;
        menu.name = name;
        std::error_code error;
        const auto size = std::filesystem::file_size(folder / name, error);
        if (!error && size > kLargestMenuFile) {
            menu.problem = "The menu " + name + " is too large to be a menu (" +
                           std::to_string(size) + " bytes).";
            loaded.menus.push_back(std::move(menu));
            continue;
        }
        // A size that could not be taken becomes a read error; otherwise exactly size bytes are
        // read from offset 0.
        auto bytes = error ? romimage::Result<std::vector<std::uint8_t>>(
                                 romimage::Error{"Cannot read the menu " + name + "."})
                           : romimage::ReadFileAt(folder / name, 0, static_cast<std::size_t>(size));
        if (!bytes) {
            menu.problem = bytes.error();
        } else if (auto compiled = ReadCompiled(bytes.value()); !compiled) {
            menu.problem = "The menu " + name + " has no XXX marker.";
        } else if (const auto bitmap = ReadBitmap(compiled->picture); !bitmap) {
            // Nothing of it is used: its cells would claim tiles that a later
            // menu draws, and its picture would show leftover memory.
            menu.problem = "The picture of the menu " + name + " " + bitmap.error() + ".";
        } else {
            const std::string& text = compiled->valueText;
            // Texts are cut every kCellTextLength characters, substr keeps a shorter last one, and
            // text past kCellsPerMenu texts is ignored.
            for (std::size_t at = 0; at < text.size() && menu.cellTexts.size() < kCellsPerMenu;
                 at += kCellTextLength) {
                menu.cellTexts.push_back(text.substr(at, kCellTextLength));
            }
            menu.picture = std::move(compiled->picture);
        }
        loaded.menus.push_back(std::move(menu));
    }
    // With two menus this holds 2 * kCellsPerMenu + 1 texts, and menu 1's cell 3 lands at
    // kCellsPerMenu + 3.
    loaded.entries.assign(loaded.menus.size() * kCellsPerMenu + 1, std::string());
    for (std::size_t m = 0; m < loaded.menus.size(); ++m) {
        std::copy(loaded.menus[m].cellTexts.begin(), loaded.menus[m].cellTexts.end(),
                  loaded.entries.begin() + static_cast<std::ptrdiff_t>(m * kCellsPerMenu));
    }
    return loaded;
}

}  // namespace menufile
