/*
 * Turns picker picture pixels into cells and entry numbers, picks the menu file prefix filter for
 * an area, and splits a cell text into its byte values.
 */
#include "core/rooms/PickerMenus.h"

#include <algorithm>

#include "core/image/LetterCase.h"

namespace mapwindow {

namespace {

constexpr int kGroupDigits = 3;

}  // namespace

std::string MenuPrefixFilter(std::string_view menuSetPrefix, bool areaOpened) {
    return areaOpened ? romimage::LowerCase(menuSetPrefix) : std::string(kNoMenuFilter);
}

// Negative pixels and pixels past the last cell clamp to the nearest edge column; with cellSize
// 32, x = 300 gives 9, clamped to 7.
int PickerColumn(int x, int cellSize) {
    return std::clamp(x / cellSize, 0, kPickerColumns - 1);
}

int PickerRow(int y, int cellSize) {
    return std::clamp(y / cellSize, 0, kPickerRows - 1);
}

// The entry is page × 88 + 8 × row + column; page 1, row 2, column 3 gives 88 + 16 + 3 = 107.
std::size_t PickerEntry(int page, int x, int y, int cellSize) {
    return static_cast<std::size_t>(page) * kEntriesPerPage +
           static_cast<std::size_t>(kPickerColumns * PickerRow(y, cellSize) +
                                    PickerColumn(x, cellSize));
}

// Value k comes from characters 3k to 3k+2. Only the low 8 bits are kept, so "999" gives 999 &
// 0xFF = 231.
menufile::CellValues SplitCellText(std::string_view text) {
    menufile::CellValues values{};
    for (std::size_t k = 0; k < values.size(); ++k) {
        unsigned value = 0;
        for (int d = 0; d < kGroupDigits; ++d) {
            const std::size_t at = k * kGroupDigits + static_cast<std::size_t>(d);
            const char c = at < text.size() ? text[at] : '0';
            value = value * 10 + (c >= '0' && c <= '9' ? static_cast<unsigned>(c - '0') : 0);
        }
        values[k] = static_cast<std::uint8_t>(value & 0xFF);
    }
    return values;
}

}  // namespace mapwindow
