#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace romimage {

// Images come with a 512-byte copier header before the ROM (".smc") or
// without one (".sfc"). The header is never read, written or examined: the
// file's size tells the two apart, since a ROM is a whole number of 32 KiB
// banks.
inline constexpr std::uint32_t kCopierHeaderSize = 512;
inline constexpr std::uint32_t kRomBankSize = 0x8000;
// No SNES cartridge holds more; a larger file is not an image of the game.
inline constexpr std::uint64_t kMaxRomSize = std::uint64_t{8} * 1024 * 1024;

// ROM offset of a 3-byte long pointer (low, high, bank) in the LoROM layout:
// banks $80-$FF mirror $00-$7F, and an address below $8000 is read as if it
// lay in the bank's upper half.
std::uint32_t LoRomToOffset(std::uint8_t low, std::uint8_t high, std::uint8_t bank);

// ROM offset of a 16-bit pointer into bank $80. Negative when the word is
// below 0x8000, which no such pointer of the game is: callers treat that as a
// broken pointer.
std::int32_t Bank80ToOffset(std::uint16_t word);

// File position of a ROM offset in an image whose copier header is
// `headerSize` bytes (0 or 512).
std::uint64_t FilePosition(std::uint32_t romOffset, std::uint32_t headerSize);

// The copier header of an image file of `fileSize` bytes: 512 when the size is
// 512 past a whole number of banks, 0 when it is a whole number of banks, and
// nothing for any other size or a ROM larger than 8 MiB.
std::optional<std::uint32_t> CopierHeaderFor(std::uint64_t fileSize);

// Why a file of `fileSize` bytes named `name` is not an image, fit to show the
// user; empty when it is one.
std::string ImageSizeProblem(const std::string& name, std::uint64_t fileSize);

}  // namespace romimage
