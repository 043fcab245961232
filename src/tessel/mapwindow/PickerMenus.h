#pragma once

// Which compiled menus the tile picker loads for an area, what each gives
// (its cell texts and picture file), and the picker's cell arithmetic.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "menufile/MenuFiles.h"

namespace mapwindow {

// Stands for "no area open yet": no lower-cased file name can begin with it.
inline constexpr std::string_view kNoMenuFilter = "Nxuxuxlxlx";
inline constexpr std::size_t kEntriesPerPage = menufile::kCellsPerMenu;  // 88
inline constexpr int kPickerColumns = menufile::kMenuColumns;           // 8
inline constexpr int kPickerRows = menufile::kMenuRows;                 // 11

// The lower-cased menu-set prefix, or the filter that matches nothing while
// no area has been opened.
std::string MenuPrefixFilter(std::string_view menuSetPrefix, bool areaOpened);

// Whether the picker loads the file named `name`: it begins with `filter`
// (compared lower-cased) and does not end in a three-character extension
// (value files, pictures, the null menu).
bool LoadsMenuFile(std::string_view name, std::string_view filter);

// The names the picker loads from `folder`, in name order.
std::vector<std::string> PickerMenuNames(const std::filesystem::path& folder,
                                         std::string_view filter);

// One picker page as read from its compiled file.
struct PickerMenu {
    std::string name;                    // the file name: the page's tooltip
    std::vector<std::string> cellTexts;  // up to 88 (more are dropped); a short last one kept
    std::vector<std::uint8_t> picture;   // the picture file's bytes
    std::string problem;                 // why nothing could be read; empty when read
};

struct PickerMenus {
    std::vector<PickerMenu> pages;
    // 88 places a page, then one that stays empty; places a menu does not
    // fill are empty texts.
    std::vector<std::string> entries;
};

// Reads every menu the filter chooses. A file that cannot be read, or has no
// "XXX" marker, still gives its page (empty) and says why.
PickerMenus LoadPickerMenus(const std::filesystem::path& folder, std::string_view filter);

// The picker cell under picture pixel (x, y): column and row, and the entry
// number of that cell on page `page`.
int PickerColumn(int x, int cellSize);
int PickerRow(int y, int cellSize);
std::size_t PickerEntry(int page, int x, int y, int cellSize);

// The nine numbers of a 27-character cell text; a missing or non-digit
// group reads as 0 (an empty place selects all zeros).
menufile::CellValues SplitCellText(std::string_view text);

}  // namespace mapwindow
