#pragma once

// The value dialog's arithmetic: nine field numbers (eight tile-map bytes and
// the object value) and the palette, priority and flip state the dialog shows.
// Fields hold whatever was typed (up to three digits, so 0-999); the buttons
// leave a field past 255 as it is, and the final check refuses it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zarnick {

inline constexpr int kFieldCount = 9;
// The high bytes of the four 8 x 8 tiles: upper-left, upper-right,
// lower-left, lower-right.
inline constexpr std::array<int, 4> kHighByteFields = {1, 3, 5, 7};
inline constexpr int kPaletteCount = 8;
inline constexpr int kLargestValue = 255;

// Bits of a tile-map high byte.
inline constexpr int kVerticalFlipBit = 128;
inline constexpr int kHorizontalFlipBit = 64;
inline constexpr int kPriorityBit = 32;
inline constexpr int kPaletteStep = 4;  // palette number in bits 2-4

// The number a field or a cell group stands for: its leading digits (after
// any spaces); nothing readable is 0, and so is an empty field.
int FieldNumber(std::string_view text);

class TileValues {
  public:
    using Fields = std::array<int, kFieldCount>;

    // Palette and priority are read from the upper-left high byte; the flip
    // flags start cleared.
    explicit TileValues(const Fields& fields);
    // Each three-character group of a cell text as a number; groups the
    // text lacks are 0.
    static TileValues FromCellText(std::string_view cellText);

    const Fields& fields() const { return fields_; }
    int field(int index) const { return fields_.at(static_cast<std::size_t>(index)); }
    void setField(int index, int value) { fields_.at(static_cast<std::size_t>(index)) = value; }

    int palette() const { return palette_; }
    bool priority() const { return priority_; }
    bool horizontalFlip() const { return horizontalFlip_; }
    bool verticalFlip() const { return verticalFlip_; }

    // Moves every high byte by the palette difference. A byte is left as it
    // is when the result would leave 0-255 or its own palette bits (a carry
    // into the priority bit would change more than the palette).
    void choosePalette(int palette);
    // Sets or clears the priority bit of every high byte whose bit is not
    // already so (adding or taking 32), under the same 0-255 rule.
    void togglePriority();
    // Toggles bit 6 of each high byte, then swaps left and right tiles.
    void flipHorizontally();
    // Toggles bit 7 of each high byte, then swaps upper and lower tiles.
    void flipVertically();

    // The first field outside 0-255, if any.
    std::optional<int> firstOutOfRange() const;
    // The 27-character cell text; nothing while a field is out of range.
    std::optional<std::string> cellText() const;

  private:
    // Adds `delta` to high byte `field` when both it and the result are
    // within 0-255.
    void shiftWithinRange(int field, int delta);
    void swapTiles(int first, int second);

    Fields fields_{};
    int palette_ = 0;
    bool priority_ = false;
    bool horizontalFlip_ = false;
    bool verticalFlip_ = false;
};

}  // namespace zarnick
