/*
 * Does the value dialog's tile-map arithmetic with integer modulo and division instead of bit
 * operators. Every button that changes a value goes through shiftWithinRange, so a field outside
 * 0-255 is never moved. Palette and flip changes only add or subtract one bit group's weight.
 * cellText gives no text until firstOutOfRange finds nothing.
 */
#include "core/menudesign/TileValues.h"

#include <utility>

#include "core/menus/MenuFiles.h"

namespace zarnick {

namespace {

int paletteOf(int highByte) {
    // Reads bits 2-4 by arithmetic: for 44, 44 % 32 = 12, and 12 / 4 gives palette 3.
    return highByte % 32 / kPaletteStep;
}

bool priorityOf(int highByte) {
    return highByte % 64 >= kPriorityBit;
}

bool inRange(int value) {
    return value >= 0 && value <= kLargestValue;
}

}  // namespace

int FieldNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    int number = 0;
    // Fields hold at most three digits; a longer run cannot come from them
    // and is cut where it could overflow.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && number < 100000; ++at) {
        // The limit is checked before each digit, so number stays at most 999999; "  07x" gives 7.
        number = number * 10 + (text[at] - '0');
    }
    return number;
}

TileValues::TileValues(const Fields& fields) : fields_(fields) {
    const int high = fields_[static_cast<std::size_t>(kHighByteFields[0])];
    palette_ = paletteOf(high);
    priority_ = priorityOf(high);
}

TileValues TileValues::FromCellText(std::string_view cellText) {
    Fields fields{};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const std::size_t at = k * menufile::kDigitsPerValue;
        if (at < cellText.size()) {
            // substr clamps, so a last group the text cuts short is read from the characters it
            // has.
            fields[k] = FieldNumber(cellText.substr(at, menufile::kDigitsPerValue));
        }
    }
    return TileValues(fields);
}

void TileValues::shiftWithinRange(int field, int delta) {
    // at() throws std::out_of_range for an index outside the nine fields.
    int& value = fields_.at(static_cast<std::size_t>(field));
    // A typed number past 255 is no byte: no button makes sense of it.
    if (inRange(value) && inRange(value + delta)) {
        value += delta;
    }
}

void TileValues::choosePalette(int palette) {
    if (palette == palette_ || palette < 0 || palette >= kPaletteCount) {
        return;
    }
    // From palette 2 to 5, steps is 3 and the shift is 12: a byte 40 (own palette 2) becomes 52
    // (palette 5), while a byte whose own palette is 6 would reach 9 and stays.
    const int steps = palette - palette_;
    for (int field : kHighByteFields) {
        const int own = paletteOf(fields_[static_cast<std::size_t>(field)]) + steps;
        if (own >= 0 && own < kPaletteCount) {
            shiftWithinRange(field, kPaletteStep * steps);
        }
    }
    // palette_ takes the new value even when some bytes were left as they were.
    palette_ = palette;
}

void TileValues::togglePriority() {
    priority_ = !priority_;
    for (int field : kHighByteFields) {
        // Each byte is compared with the new flag, so bytes that already agree are not touched.
        if (priorityOf(fields_[static_cast<std::size_t>(field)]) != priority_) {
            shiftWithinRange(field, priority_ ? kPriorityBit : -kPriorityBit);
        }
    }
}

void TileValues::swapTiles(int first, int second) {
    std::swap(fields_.at(static_cast<std::size_t>(first)),
              fields_.at(static_cast<std::size_t>(second)));
    std::swap(fields_.at(static_cast<std::size_t>(first) + 1),
              fields_.at(static_cast<std::size_t>(second) + 1));
}

void TileValues::flipHorizontally() {
    horizontalFlip_ = !horizontalFlip_;
    for (int field : kHighByteFields) {
        const int value = fields_[static_cast<std::size_t>(field)];
        // Each byte's own bit 6 is toggled (value % 128 < 64 means it is clear), whatever
        // horizontalFlip_ holds.
        shiftWithinRange(
            field, value % 128 < kHorizontalFlipBit ? kHorizontalFlipBit : -kHorizontalFlipBit);
    }
    // A tile is a low and high byte pair, so fields 0-1 swap with 2-3 and 4-5 with 6-7; field 8,
    // the object value, stays.
    swapTiles(0, 2);
    swapTiles(4, 6);
}

void TileValues::flipVertically() {
    verticalFlip_ = !verticalFlip_;
    for (int field : kHighByteFields) {
        const int value = fields_[static_cast<std::size_t>(field)];
        shiftWithinRange(field, value >= kVerticalFlipBit ? -kVerticalFlipBit : kVerticalFlipBit);
    }
    swapTiles(0, 4);
    swapTiles(2, 6);
}

std::optional<int> TileValues::firstOutOfRange() const {
    for (int k = 0; k < kFieldCount; ++k) {
        if (!inRange(fields_[static_cast<std::size_t>(k)])) {
            return k;
        }
    }
    return std::nullopt;
}

std::optional<std::string> TileValues::cellText() const {
    if (firstOutOfRange()) {
        return std::nullopt;
    }
    menufile::CellValues values{};
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = static_cast<std::uint8_t>(fields_[k]);
    }
    return menufile::CellText(values);
}

}  // namespace zarnick
