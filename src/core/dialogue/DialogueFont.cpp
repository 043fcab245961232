// The dialogue store's reading of the game's font, for drawing texts as the
// game shows them.

#include <algorithm>

#include "core/dialogue/DialogueStore.h"

namespace dialogue {

namespace {

constexpr int kLetterA = 0x0000;

// The space's glyph is nothing but the box's checker: two colours that
// alternate along every row and column.
bool isChecker(const GlyphPixels& glyph) {
    for (int y = 0; y < kGlyphHeight; ++y) {
        for (int x = 0; x < kGlyphWidth; ++x) {
            const auto colour = glyph[PixelAt(x, y)];
            if (colour > 1 || (x > 0 && colour == glyph[PixelAt(x - 1, y)]) ||
                (y > 0 && colour == glyph[PixelAt(x, y - 1)])) {
                return false;
            }
        }
    }
    return true;
}

bool hasInk(const GlyphPixels& glyph) {
    return std::find(glyph.begin(), glyph.end(), std::uint8_t{3}) != glyph.end();
}

}  // namespace

romimage::Result<std::vector<GlyphPixels>> DialogueStore::ReadFont() const {
    auto image = image_.open();
    if (!image) {
        return image.failure();
    }
    const auto bytes = image.value().bytes();
    const auto header = image.value().headerSize();
    const auto place = ReadFontPlace(bytes, header);
    if (!place) {
        return place.failure();
    }
    std::vector<GlyphPixels> glyphs;
    glyphs.reserve(kFontCodes);
    for (int code = 0; code < kFontCodes; ++code) {
        glyphs.push_back(ReadGlyph(bytes, header, place.value(), code));
    }
    // A table that points elsewhere (an image without the font, or one that
    // moved it) reads as no font at all: drawn, every letter would vanish.
    if (!isChecker(glyphs[kSpaceCode]) || !hasInk(glyphs[kLetterA])) {
        return romimage::Error{"The font's pointer table at ROM " + RomText(kFontTableAt) +
                               " does not point at the game's font: its space is not the box's "
                               "checker, or its \"a\" has no ink."};
    }
    return glyphs;
}

}  // namespace dialogue
