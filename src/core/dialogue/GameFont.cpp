/*
 * Reads where the dialogue font lies in the image, and converts glyphs between the image's 2-bit
 * planar tiles and per-pixel colour indices. ReadFontPlace reads the ten group pointers and
 * refuses any group whose cells would run past the file. GlyphTop finds a code's cell from those
 * groups, and ReadGlyph copies its two tiles without further bounds checks. It therefore relies on
 * a place read from the same file and header size. EncodeGlyph and DecodeGlyph are exact inverses
 * over the left half of a cell.
 */
#include "core/dialogue/GameFont.h"

#include <algorithm>

#include "core/dialogue/DialogueLayout.h"
#include "core/image/Addressing.h"
#include "core/image/HexText.h"

namespace dialogue {

namespace {

constexpr std::uint32_t kRowBytes = 0x200;  // a row of the sheet: 16 tiles of 8 x 8, two rows
constexpr std::uint32_t kCellBytes = 0x20;  // two tiles side by side
constexpr int kCodesPerRow = 8;             // 16 tiles a row, two a cell
// The last byte a group's cells reach, from its start.
constexpr std::uint32_t kGroupReach = (kCodesPerGroup / kCodesPerRow - 1) * kRowBytes +
                                      (kCodesPerRow - 1) * kCellBytes + kLowerHalf + kCellBytes;

// A tile's 8 rows: plane 0 and plane 1 of each row, one byte each.
constexpr std::size_t kTileRows = 8;

// Each tile row is two bytes: plane 0 gives a pixel's low bit and plane 1 its high bit, with bit 7
// as the leftmost pixel. If both bytes are 0x80, pixel 0 gets colour 3 and the rest get 0.
// firstRow is 0 for the top tile and 8 for the lower one.
void decodeTile(std::span<const std::uint8_t> tile, GlyphPixels& pixels, int firstRow) {
    for (std::size_t row = 0; row < kTileRows; ++row) {
        const std::uint8_t plane0 = tile[2 * row];
        const std::uint8_t plane1 = tile[2 * row + 1];
        for (int x = 0; x < kGlyphWidth; ++x) {
            const int bit = 7 - x;
            pixels[PixelAt(x, firstRow + static_cast<int>(row))] =
                static_cast<std::uint8_t>(((plane0 >> bit) & 1) | (((plane1 >> bit) & 1) << 1));
        }
    }
}

// Only the two low bits of each colour index are stored, bit 0 into plane 0 and bit 1 into plane
// 1.
void encodeTile(const GlyphPixels& pixels, int firstRow, std::span<std::uint8_t> tile) {
    for (std::size_t row = 0; row < kTileRows; ++row) {
        std::uint8_t plane0 = 0;
        std::uint8_t plane1 = 0;
        for (int x = 0; x < kGlyphWidth; ++x) {
            const std::uint8_t colour = pixels[PixelAt(x, firstRow + static_cast<int>(row))];
            plane0 = static_cast<std::uint8_t>(plane0 | ((colour & 1) << (7 - x)));
            plane1 = static_cast<std::uint8_t>(plane1 | (((colour >> 1) & 1) << (7 - x)));
        }
        tile[2 * row] = plane0;
        tile[2 * row + 1] = plane1;
    }
}

}  // namespace

romimage::Result<FontPlace> ReadFontPlace(std::span<const std::uint8_t> file,
                                          std::uint32_t headerSize) {
    const std::uint64_t table = romimage::FilePosition(kFontTableAt, headerSize);
    // The table holds ten 3-byte long pointers, so all 30 bytes must lie in the file.
    if (table + 3 * kFontGroups > file.size()) {
        return romimage::Error{"The font's pointer table at ROM " + RomText(kFontTableAt) +
                               " lies outside the image."};
    }
    FontPlace place;
    for (std::size_t k = 0; k < kFontGroups; ++k) {
        const std::uint64_t at = table + 3 * k;
        // The three pointer bytes go to LoRomToOffset in file order, giving a ROM offset.
        const std::uint32_t group = romimage::LoRomToOffset(file[at], file[at + 1], file[at + 2]);
        // kGroupReach works out to 7*0x200 + 7*0x20 + 0x100 + 0x20 = 0x1000, so each group's start
        // plus 0x1000 bytes must fit in the file.
        if (romimage::FilePosition(group, headerSize) + kGroupReach > file.size()) {
            return romimage::Error{
                "The font's group " + std::to_string(k) + " (codes " +
                romimage::PadHex(static_cast<std::uint32_t>(k) * kCodesPerGroup, 3) +
                " on) points at ROM " + RomText(group) + ", outside the image."};
        }
        place.groups[k] = group;
    }
    return place;
}

std::uint32_t GlyphTop(const FontPlace& place, int code) {
    // Out-of-range codes are clamped to 0 through 0x27F. Then c>>6 picks the group of 64, (c>>3)&7
    // its sheet row, and c&7 the cell. The space, 0xB1, lies in group 2 at row 6, cell 1:
    // groups[2] + 0xC20.
    const auto c = static_cast<std::uint32_t>(std::clamp(code, 0, kFontCodes - 1));
    return place.groups[c >> 6] + ((c >> 3) & 7) * kRowBytes + (c & 7) * kCellBytes;
}

GlyphPixels ReadGlyph(std::span<const std::uint8_t> file, std::uint32_t headerSize,
                      const FontPlace& place, int code) {
    const std::uint64_t top = romimage::FilePosition(GlyphTop(place, code), headerSize);
    std::array<std::uint8_t, 2 * kTileBytes> tiles{};
    // The top tile's 16 bytes start at the cell, and the lower tile's start 0x100 further on. Both
    // lie within the range ReadFontPlace checked.
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(top), kTileBytes, tiles.begin());
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(top + kLowerHalf), kTileBytes,
                tiles.begin() + kTileBytes);
    return DecodeGlyph(tiles);
}

std::array<std::uint8_t, 2 * kTileBytes> EncodeGlyph(const GlyphPixels& pixels) {
    std::array<std::uint8_t, 2 * kTileBytes> tiles{};
    // Pixel rows 0 to 7 fill the first 16 bytes, and rows 8 to 15 the next 16, in the same order
    // DecodeGlyph reads them.
    encodeTile(pixels, 0, std::span(tiles).first(kTileBytes));
    encodeTile(pixels, 8, std::span(tiles).subspan(kTileBytes));
    return tiles;
}

GlyphPixels DecodeGlyph(std::span<const std::uint8_t, 2 * kTileBytes> tiles) {
    GlyphPixels pixels{};
    decodeTile(tiles.first(kTileBytes), pixels, 0);
    decodeTile(tiles.subspan(kTileBytes), pixels, 8);
    return pixels;
}

}  // namespace dialogue
