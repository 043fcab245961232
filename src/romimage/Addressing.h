#pragma once

#include <cstdint>

namespace romimage {

// Every image carries a 512-byte copier header before the ROM; it is never
// read, written or examined.
inline constexpr std::uint32_t kHeaderSize = 512;

// ROM offset of a 3-byte long pointer (low, high, bank) in the LoROM layout:
// banks $80-$FF mirror $00-$7F, and an address below $8000 is read as if it
// lay in the bank's upper half.
std::uint32_t LoRomToOffset(std::uint8_t low, std::uint8_t high, std::uint8_t bank);

// ROM offset of a 16-bit pointer into bank $80. Negative when the word is
// below 0x8000, which no such pointer of the game is: callers treat that as a
// broken pointer.
std::int32_t Bank80ToOffset(std::uint16_t word);

// File position of a ROM offset in an image with the copier header.
std::uint64_t FilePosition(std::uint32_t romOffset);

}  // namespace romimage
