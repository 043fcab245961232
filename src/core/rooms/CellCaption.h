#pragma once

// Texts of the map editor's tool panel and caption that need no window.

#include <optional>
#include <string>
#include <string_view>

#include "core/menus/MenuIndex.h"

namespace mapwindow {

inline constexpr std::string_view kCaptionPrefix = "Tessel - ";
inline constexpr const char* kCustomValueOutOfRange = "Custom value must be between 0 and 255";

// "Tessel - 1, 2, 3, 4, 5, 6, 7, 8   {200}": the cell's eight tile bytes, then
// its object value.
std::string CellCaption(const menufile::CellBytes& bytes, std::uint8_t value);

// The custom value box's number: empty reads 0; nothing when it is not a
// whole number from 0 to 255.
std::optional<std::uint8_t> ParseCustomValue(std::string_view text);

}  // namespace mapwindow
