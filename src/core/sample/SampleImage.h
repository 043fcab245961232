#pragma once

// A complete made-up cartridge image with the layout of the real game's: a
// 2 MiB LoROM behind a 512-byte copier header, all 46 areas with rooms and
// object maps, graphics blocks, palettes, starting statistics, the door table
// and the dialogue with its pointer table. Built only from generated content,
// and the same bytes every time, so that the whole suite can be tried and
// tested without a real cartridge.

#include <array>
#include <cstdint>
#include <vector>

namespace cli {

inline constexpr std::size_t kSampleRomSize = 0x200000;

// The ROM offsets of the game's compressed graphics blocks, in list order.
extern const std::array<std::uint32_t, 55> kGraphicsBlockOffsets;

// The whole image file: header and ROM.
std::vector<std::uint8_t> BuildSampleImage();

}  // namespace cli
