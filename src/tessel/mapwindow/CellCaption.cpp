/*
 * Builds a cell's caption text and reads its byte list back. The caption is the prefix, then each
 * byte in decimal joined by ", ", then three spaces and the value in braces. ParseCaptionBytes
 * reverses only the byte part and checks each number with ParseCustomValue, so it accepts only
 * text laid out the way CellCaption writes it.
 */
#include "tessel/mapwindow/CellCaption.h"

namespace mapwindow {

// Bytes ending in 7, 12 with value 3 give a caption ending in "7, 12   {3}".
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

std::optional<menufile::CellBytes> ParseCaptionBytes(std::string_view caption) {
    if (caption.substr(0, kCaptionPrefix.size()) != kCaptionPrefix) {
        return std::nullopt;
    }
    std::string_view rest = caption.substr(kCaptionPrefix.size());
    // Finding " {" leaves two of the three spaces at the end of rest; the loop trims them from the
    // last number.
    const auto end = rest.find(" {");
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    rest = rest.substr(0, end);
    menufile::CellBytes bytes{};
    std::size_t count = 0;
    std::size_t at = 0;
    // Using <= also lets an empty piece after a trailing ", " be looked at, and that empty piece
    // is then refused.
    while (at <= rest.size()) {
        const auto comma = rest.find(", ", at);
        std::string_view number =
            rest.substr(at, comma == std::string_view::npos ? rest.npos : comma - at);
        while (!number.empty() && number.back() == ' ') {
            number.remove_suffix(1);  // the spaces before the brace
        }
        const auto value = ParseCustomValue(number);
        // ParseCustomValue returns 0 for empty text, so empty pieces need their own check; a piece
        // beyond the array's size also fails.
        if (!value || number.empty() || count == bytes.size()) {
            return std::nullopt;
        }
        bytes[count++] = *value;
        if (comma == std::string_view::npos) {
            break;
        }
        at = comma + 2;
    }
    // Too few numbers fail as well, so only a complete byte list is returned.
    if (count != bytes.size()) {
        return std::nullopt;
    }
    return bytes;
}

// Reads decimal digits and fails on any non-digit or as soon as the running value passes 255. For
// example, "256" fails at its third digit, "0255" gives 255, and empty text gives 0.
std::optional<std::uint8_t> ParseCustomValue(std::string_view text) {
    unsigned value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > 255) {
            return std::nullopt;
        }
    }
    return static_cast<std::uint8_t>(value);
}

}  // namespace mapwindow
