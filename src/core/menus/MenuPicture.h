#pragma once

// The picture part of a menu is a Windows bitmap (BMP). Picture loaders take
// a bitmap cut short without a word and fill what is missing with whatever
// memory held, so every menu picture is checked here first: its headers must
// be sound and all its pixel rows inside the bytes.

#include <cstdint>
#include <span>

#include "core/image/Result.h"

namespace menufile {

struct BitmapFacts {
    std::int64_t width = 0;
    std::int64_t height = 0;        // rows, whichever way they are stored
    std::uint64_t neededBytes = 0;  // where its last pixel byte ends
};

// What a complete bitmap's headers say; otherwise why the bytes are not a
// complete bitmap, as words that follow a name ("is cut short: ...").
romimage::Result<BitmapFacts> ReadBitmap(std::span<const std::uint8_t> bytes);

// Whether the bytes begin as a bitmap does ("BM"), complete or not.
bool LooksLikeBitmap(std::span<const std::uint8_t> bytes);

}  // namespace menufile
