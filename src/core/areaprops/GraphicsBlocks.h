#pragma once

// The game's compressed graphics blocks: taken out of the image into ".GFX"
// files for a tile editor, and put back.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/image/ImageFile.h"
#include "core/image/Result.h"

namespace areawindow {

inline constexpr std::size_t kGraphicsBlockCount = 55;

// "090000 = Rain", …: the block's ROM offset as six hex digits, then its name.
std::span<const std::string_view> GraphicsList();

// The ROM offset an entry's first six characters give.
std::uint32_t GraphicsOffset(std::string_view entry);

// Decompresses the block at `offset` into base + "_" + six hex digits +
// ".GFX", leaving the file exactly as long as the block; the message saying
// where, or why not.
romimage::Result<std::string> DecompressGraphics(const std::string& imagePath,
                                                 const std::string& basePath, std::uint32_t offset);

// Packs the block's file back into the image at `offset`. Refused, the image
// unchanged, when the file is missing, or the block no longer fits or cannot
// be packed.
romimage::Status RecompressGraphics(const romimage::KnownImage& image, const std::string& basePath,
                                    std::uint32_t offset);

}  // namespace areawindow
