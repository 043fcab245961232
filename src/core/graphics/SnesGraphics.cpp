/*
 * Turns the game's graphics data into pixels. Blocks are copied into a VideoMemory and colour
 * words become a Palette. DrawCell then splits a 16 x 16 cell into four tile map entries, and
 * DrawTile decodes each one and paints it from video memory a pixel at a time. The caller owns the
 * pixel buffer and its stride, and no state is kept between calls.
 */
#include "core/graphics/SnesGraphics.h"

#include <algorithm>

#include "core/image/ColourWord.h"

namespace snesgfx {

namespace {

constexpr unsigned kTileMask = 0x3FF;
constexpr unsigned kPaletteShift = 10;
constexpr unsigned kPaletteMask = 0x7;
// Each palette field value stands for a row of 16 colours, so the three palette bits pick one of
// the eight rows of a 128-colour palette.
constexpr unsigned kColoursPerRow = 16;
constexpr Pixel kOpaque = 0xFF000000u;

// Palettes per area, from drawing every area of a real image.
constexpr std::array<int, 46> kAreaPalettes = {
    1,  4,  9,  14, 18, 22, 26, 30, 18, 26, 22, 18, 40, 45, 50, 55, 59, 63, 67, 71, 94, 75, 75,
    75, 77, 77, 77, 78, 79, 79, 80, 80, 81, 81, 82, 82, 83, 84, 85, 86, 86, 87, 87, 88, 89, 18,
};

}  // namespace

// Example: 0xA405 gives tile 5 and palette 1, with priority and vertical flip set and horizontal
// flip clear.
TileEntry DecodeTileEntry(std::uint16_t entry) {
    return {entry & kTileMask, (entry >> kPaletteShift) & kPaletteMask, (entry & 0x2000) != 0,
            (entry & 0x4000) != 0, (entry & 0x8000) != 0};
}

bool VideoMemory::load(std::uint32_t byteAddress, std::span<const std::uint8_t> block) {
    // A start past the end succeeds only for an empty block. A block crossing the end is cut: 32
    // bytes at 0xFFF0 copy 16 and report false.
    if (byteAddress >= kVideoMemorySize) {
        return block.empty();
    }
    const std::size_t room = kVideoMemorySize - byteAddress;
    const std::size_t count = std::min(room, block.size());
    std::copy_n(block.begin(), count, bytes_.begin() + byteAddress);
    return count == block.size();
}

unsigned VideoMemory::pixel(unsigned tile, int x, int y) const {
    const std::size_t base = kTileBase + kTileBytes * tile;
    if (base + kTileBytes > kVideoMemorySize) {
        return 0;  // tile numbers past 0x5FF lie beyond video memory
    }
    // Planes 0 and 1 of row y are the byte pair at 2y, and planes 2 and 3 are the pair 16 bytes
    // on; bit 7 is the leftmost pixel. x and y must be 0-7.
    const std::size_t row = base + 2 * static_cast<std::size_t>(y);
    const unsigned bit = 7u - static_cast<unsigned>(x);
    return ((bytes_[row] >> bit) & 1u) | ((bytes_[row + 1] >> bit) & 1u) << 1 |
           ((bytes_[row + 16] >> bit) & 1u) << 2 | ((bytes_[row + 17] >> bit) & 1u) << 3;
}

Palette PaletteFromWords(std::span<const std::uint8_t> words) {
    Palette palette;
    for (std::size_t i = 0; i < kPaletteColours; ++i) {
        const std::uint8_t low = 2 * i < words.size() ? words[2 * i] : 0;
        const std::uint8_t high = 2 * i + 1 < words.size() ? words[2 * i + 1] : 0;
        const auto rgb = romimage::ChannelsToRgb(
            romimage::SnesToChannels(static_cast<std::uint16_t>(low | high << 8)));
        palette.colours[i] = kOpaque | static_cast<Pixel>(rgb.red) << 16 |
                             static_cast<Pixel>(rgb.green) << 8 | rgb.blue;
    }
    return palette;
}

void DrawTile(const VideoMemory& vram, const Palette& palette, std::uint16_t entry,
              std::span<Pixel> image, int stride, int x, int y) {
    const TileEntry tile = DecodeTileEntry(entry);
    for (int row = 0; row < kTilePixels; ++row) {
        for (int column = 0; column < kTilePixels; ++column) {
            // Flips mirror the source: with flipX, output column 0 shows source column 7.
            const int sourceX = tile.flipX ? kTilePixels - 1 - column : column;
            const int sourceY = tile.flipY ? kTilePixels - 1 - row : row;
            const unsigned value = vram.pixel(tile.tile, sourceX, sourceY);
            const std::size_t at =
                static_cast<std::size_t>(y + row) * static_cast<std::size_t>(stride) +
                static_cast<std::size_t>(x + column);
            if (at < image.size()) {
                // The index is at most 16 x 7 + 15 = 127, always within the palette; pixels past
                // the buffer's end were dropped just above.
                image[at] = palette.colours[kColoursPerRow * tile.palette + value];
            }
        }
    }
}

void DrawCell(const VideoMemory& vram, const Palette& palette, const menufile::CellBytes& cell,
              std::span<Pixel> image, int stride, int x, int y) {
    for (int quarter = 0; quarter < 4; ++quarter) {
        // Quarter q takes bytes 2q and 2q+1 and draws at (x + 8(q mod 2), y + 8(q / 2)).
        const auto entry = static_cast<std::uint16_t>(cell[std::size_t{2} * quarter] |
                                                      cell[std::size_t{2} * quarter + 1] << 8);
        DrawTile(vram, palette, entry, image, stride, x + kTilePixels * (quarter % 2),
                 y + kTilePixels * (quarter / 2));
    }
}

int DefaultPalette(int area) {
    // Areas outside the table get palette 0.
    if (area < 0 || area >= static_cast<int>(kAreaPalettes.size())) {
        return 0;
    }
    return kAreaPalettes[static_cast<std::size_t>(area)];
}

}  // namespace snesgfx
