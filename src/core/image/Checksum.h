#pragma once

#include <cstdint>
#include <span>

namespace romimage {

// The cartridge's internal checksum (LoROM header): the complement at ROM
// 0x7FDC and the checksum at 0x7FDE, both little-endian words.
inline constexpr std::uint32_t kChecksumComplementOffset = 0x7FDC;
inline constexpr std::uint32_t kChecksumOffset = 0x7FDE;

// The 16-bit sum of the ROM's bytes (no copier header), with the four
// checksum bytes counted as FF FF 00 00 whatever they hold. A ROM whose size
// is not a power of two counts its last part repeated up to the next power
// of two, as the console sees it.
std::uint16_t RomChecksum(std::span<const std::uint8_t> rom);

// Puts the right checksum and complement into the ROM; a ROM too small to
// hold them is left alone.
void FixChecksum(std::span<std::uint8_t> rom);

bool ChecksumIsRight(std::span<const std::uint8_t> rom);

}  // namespace romimage
