#pragma once

// The game's dialogue font as the image holds it: uncompressed 2-bit tiles
// on a sheet 16 tiles wide, each code owning a 16 x 16 cell of which
// dialogue shows only the left 8 x 16. A table of 10 long pointers gives the
// start of each group of 64 codes. Pure functions over the image's bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/image/Result.h"

namespace dialogue {

inline constexpr std::uint32_t kFontTableAt = 0x0198AE;  // ROM: the groups' long pointers
inline constexpr std::size_t kFontGroups = 10;
inline constexpr int kCodesPerGroup = 64;
inline constexpr int kFontCodes = kCodesPerGroup * static_cast<int>(kFontGroups);  // 0x280
inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
inline constexpr std::size_t kTileBytes = 16;       // an 8 x 8 tile, 2 bits a pixel
inline constexpr std::uint32_t kLowerHalf = 0x100;  // the cell's lower tile, after the top one
// The space: its glyph is the box's checker and nothing else.
inline constexpr int kSpaceCode = 0x00B1;

// Colour indices 0-3 of a glyph's left 8 x 16, row by row. The checker is
// colours 0 and 1, ink 3, an edge shade 2.
using GlyphPixels = std::array<std::uint8_t, static_cast<std::size_t>(kGlyphWidth) * kGlyphHeight>;

// The index of pixel (x, y) in GlyphPixels.
inline std::size_t PixelAt(int x, int y) {
    return static_cast<std::size_t>(y) * kGlyphWidth + static_cast<std::size_t>(x);
}

// ROM offsets of the 10 groups, as the image's pointer table gives them.
struct FontPlace {
    std::array<std::uint32_t, kFontGroups> groups{};
};

// The font's place in `file` (copier header of `headerSize` bytes); refused,
// with a message for the user, when the table or a glyph of any group lies
// outside the image.
romimage::Result<FontPlace> ReadFontPlace(std::span<const std::uint8_t> file,
                                          std::uint32_t headerSize);

// ROM offset of the top-left tile of `code`'s cell; its lower tile lies
// kLowerHalf further on.
std::uint32_t GlyphTop(const FontPlace& place, int code);

// The left 8 x 16 of `code` (0 to 0x27F) from a file whose place was read.
GlyphPixels ReadGlyph(std::span<const std::uint8_t> file, std::uint32_t headerSize,
                      const FontPlace& place, int code);

// The two tiles of a glyph's left half: the top one, then the lower one.
std::array<std::uint8_t, 2 * kTileBytes> EncodeGlyph(const GlyphPixels& pixels);
GlyphPixels DecodeGlyph(std::span<const std::uint8_t, 2 * kTileBytes> tiles);

}  // namespace dialogue
