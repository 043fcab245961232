#pragma once

// Which compiled menus the tile picker loads for an area (the loading itself
// is menufile's LoadCompiledMenus), and the picker's cell arithmetic.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/menus/LoadedMenus.h"
#include "core/menus/MenuFiles.h"

namespace mapwindow {

// Stands for "no area open yet": no lower-cased file name can begin with it.
inline constexpr std::string_view kNoMenuFilter = "Nxuxuxlxlx";
inline constexpr std::size_t kEntriesPerPage = menufile::kCellsPerMenu;  // 88
inline constexpr int kPickerColumns = menufile::kMenuColumns;            // 8
inline constexpr int kPickerRows = menufile::kMenuRows;                  // 11

// The lower-cased menu-set prefix, or the filter that matches nothing while
// no area has been opened.
std::string MenuPrefixFilter(std::string_view menuSetPrefix, bool areaOpened);

// The picker cell under picture pixel (x, y): column and row, and the entry
// number of that cell on page `page`.
int PickerColumn(int x, int cellSize);
int PickerRow(int y, int cellSize);
std::size_t PickerEntry(int page, int x, int y, int cellSize);

// The nine numbers of a 27-character cell text; a missing or non-digit
// group reads as 0 (an empty place selects all zeros).
menufile::CellValues SplitCellText(std::string_view text);

}  // namespace mapwindow
