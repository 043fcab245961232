// The dialogue store's reading of the game's font, for drawing texts as the
// game shows them.

#include "core/dialogue/DialogueStore.h"

namespace dialogue {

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
    return glyphs;
}

}  // namespace dialogue
