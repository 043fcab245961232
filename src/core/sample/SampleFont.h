#pragma once

// A made-up font for the sample image, at the real font's place and in its
// layout: letters, digits and the punctuation the script uses drawn in a
// hand-made 5 x 7 design over the box's checker, every other code a hollow
// box, the space nothing but checker.

#include <array>
#include <cstdint>
#include <vector>

#include "core/dialogue/GameFont.h"

namespace sample {

// ROM offsets of the font's 10 groups of 64 codes, as in the real image.
inline constexpr std::array<std::uint32_t, dialogue::kFontGroups> kFontGroupsAt = {
    0x0A1843, 0x0A2843, 0x0A3843, 0x0A4843, 0x0A5843,
    0x0A6843, 0x0A8000, 0x0A9000, 0x0AA000, 0x0AB000,
};
inline constexpr std::uint32_t kFontGroupBytes = 0x1000;

// The glyph the sample's font holds for `code`.
dialogue::GlyphPixels SampleGlyph(int code);

// The bytes of group `group` (kFontGroupBytes): every code's cell, its left
// half the glyph, its right half checker.
std::vector<std::uint8_t> SampleFontGroup(std::size_t group);

}  // namespace sample
