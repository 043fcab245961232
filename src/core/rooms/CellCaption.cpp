/*
 * Builds the map editor's caption from a cell's tile bytes and object value, and reads the custom
 * value box as a byte.
 */
#include "core/rooms/CellCaption.h"

namespace mapwindow {

std::string CellCaption(const menufile::CellBytes& bytes, std::uint8_t value) {
    std::string caption(kCaptionPrefix);
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k > 0) {
            caption += ", ";
        }
        caption += std::to_string(bytes[k]);
    }
    caption += "   {" + std::to_string(value) + "}";
    return caption;
}

std::optional<std::uint8_t> ParseCustomValue(std::string_view text) {
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit stops long input from overflowing. "0255" gives 255, and "256"
        // fails at its third digit.
        if (value > 255) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace mapwindow
