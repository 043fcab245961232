#pragma once

// One entry of an area's tile property block: four bytes a tile type.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/image/Result.h"

namespace areawindow {

inline constexpr int kTileListEntries = 128;  // "00" to "7F"; the rest is kept but not shown
inline constexpr int kTilePropertyBytes = 4;

// The entry's four bytes as two-digit hex texts.
std::array<std::string, kTilePropertyBytes> TilePropertyTexts(std::span<const std::uint8_t> block,
                                                              int tile);

// Stores the four texts (empty reads 0) as the entry's bytes; refused, the
// block unchanged, when a text is not hex or the block has no such entry.
romimage::Status RememberTileProperties(std::span<std::uint8_t> block, int tile,
                                        const std::array<std::string, kTilePropertyBytes>& texts);

}  // namespace areawindow
