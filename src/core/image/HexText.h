#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace romimage {

// Upper-case hex digits of the value, zero-padded and cut to the last `width`
// characters: a value with more digits loses its high digits. A width below
// 1 counts as 1, one above 10 as 10.
std::string PadHex(std::uint32_t value, int width);

// The width of the field a hex text is parsed into.
enum class HexField {
    Byte,  // the low 8 bits of the number are kept
    Word,  // the low 16 bits are kept (so "FFFF" stores 0xFFFF, -1 as a signed word)
    Long,  // table addresses and list entries: the whole number, up to 32 bits
};

// Reads a hex text as an unsigned number and stores it into the field's width.
// Empty text (or only blanks) reads as 0; case does not matter; blanks around
// the digits are ignored. Gives nothing for a character that is not a hex
// digit, and for a Long text whose value needs more than 32 bits.
std::optional<std::uint32_t> ParseHex(std::string_view text, HexField field);

// Each byte as two upper-case hex digits, `between` between them
// ("01 A2 FF" with a space, "01A2FF" with nothing).
std::string HexBytes(std::span<const std::uint8_t> bytes, std::string_view between = {});

// A 16-bit position as the game's pointers store it: four upper-case hex
// digits with the low byte's pair first (0x0128 gives "2801"). Negative
// values are taken modulo 65536 (-8 gives "F8FF").
std::string PositionText(int value);

// A count in decimal with commas between groups of three digits ("2,097,664"),
// the way sizes are told to the user.
std::string GroupedDecimal(std::uint64_t value);

}  // namespace romimage
