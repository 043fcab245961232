#pragma once

// The game's own way of drawing a room: graphics blocks unpacked into a 64 KiB
// video memory, 4-bit planar 8 x 8 tiles, 16-bit tile map entries and
// 128-colour palettes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/menus/MenuIndex.h"

namespace snesgfx {

inline constexpr std::size_t kVideoMemorySize = 0x10000;
inline constexpr std::uint32_t kTileBase = 0x4000;  // byte address of tile 0
inline constexpr std::size_t kTileBytes = 32;
inline constexpr int kTilePixels = 8;
inline constexpr int kCellPixels = 16;
inline constexpr std::size_t kPaletteColours = 128;
inline constexpr std::size_t kPaletteBytes = 2 * kPaletteColours;
inline constexpr std::uint32_t kPaletteTable = 0x39FD;  // ROM offset: long pointers
inline constexpr int kPaletteCount = 117;

// Pixels are 0xAARRGGBB, opaque.
using Pixel = std::uint32_t;

struct TileEntry {
    unsigned tile = 0;     // bits 0-9
    unsigned palette = 0;  // bits 10-12
    bool priority = false;
    bool flipX = false;
    bool flipY = false;
};

TileEntry DecodeTileEntry(std::uint16_t entry);

class VideoMemory {
  public:
    VideoMemory() : bytes_(kVideoMemorySize, 0) {}
    // Copies a block to a byte address. What would pass the end of video
    // memory is left out; false when anything was.
    bool load(std::uint32_t byteAddress, std::span<const std::uint8_t> block);
    // The colour value (0-15) of pixel (x, y) of tile `tile`.
    unsigned pixel(unsigned tile, int x, int y) const;

  private:
    std::vector<std::uint8_t> bytes_;
};

struct Palette {
    std::array<Pixel, kPaletteColours> colours{};
};

// 128 colour words, little-endian; missing bytes read as black.
Palette PaletteFromWords(std::span<const std::uint8_t> words);

// Draws one 8 x 8 tile map entry at (x, y) of an image `stride` pixels wide.
void DrawTile(const VideoMemory& vram, const Palette& palette, std::uint16_t entry,
              std::span<Pixel> image, int stride, int x, int y);

// Draws a 16 x 16 map cell from its eight tile bytes (upper-left,
// upper-right, lower-left, lower-right entries, low byte first).
void DrawCell(const VideoMemory& vram, const Palette& palette, const menufile::CellBytes& cell,
              std::span<Pixel> image, int stride, int x, int y);

// The palette that suits each area, as an index of the palette list.
int DefaultPalette(int area);

}  // namespace snesgfx
