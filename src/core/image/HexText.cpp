/*
 * Turns numbers into the upper-case hex and comma-grouped decimal texts the editors show, and
 * parses hex text typed into byte, word or long fields; the hex writers build on PadHex.
 */
#include "core/image/HexText.h"

#include <algorithm>

namespace romimage {

namespace {
constexpr std::string_view kZeros = "0000000000";
// Ten digits are enough for the eight of any 32-bit value, and widths are clamped to this.
constexpr int kMaxWidth = static_cast<int>(kZeros.size());

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

std::string PadHex(std::uint32_t value, int width) {
    width = std::clamp(width, 1, kMaxWidth);
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    // A do-while, so that 0 still yields one digit, "0".
    do {
        digits.insert(digits.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    std::string padded = std::string(kZeros) + digits;
    // Keeping the last `width` characters both pads and cuts: 0x1234 at width 2 gives
    // "00000000001234", then "34".
    return padded.substr(padded.size() - static_cast<std::size_t>(width));
}

std::optional<std::uint32_t> ParseHex(std::string_view text, HexField field) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    std::uint64_t value = 0;
    for (char c : text) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
        // Checked before the mask below, so a ninth significant digit refuses a Long, while Byte
        // and Word texts of any length keep their low bits.
        if (field == HexField::Long && value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
        // Narrow fields keep only their low bits, so long texts cannot overflow.
        value &= 0xFFFFFFFFu;
    }
    switch (field) {
        case HexField::Byte:
            return static_cast<std::uint32_t>(value & 0xFF);
        case HexField::Word:
            return static_cast<std::uint32_t>(value & 0xFFFF);
        case HexField::Long:
            break;
    }
    return static_cast<std::uint32_t>(value);
}

std::string HexBytes(std::span<const std::uint8_t> bytes, std::string_view between) {
    std::string text;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (k > 0) {
            text += between;
        }
        text += PadHex(bytes[k], 2);
    }
    return text;
}

std::string PositionText(int value) {
    const auto word = static_cast<std::uint32_t>(value) & 0xFFFFu;
    const std::string digits = PadHex(word, 4);
    // Swaps the digit pairs: 0x0128 pads to "0128" and comes out "2801".
    return digits.substr(2, 2) + digits.substr(0, 2);
}

std::string GroupedDecimal(std::uint64_t value) {
    std::string digits = std::to_string(value);
    // Inserts a comma every three digits from the right: 1234567 gets one at 4, then at 1, giving
    // "1,234,567".
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

}  // namespace romimage
