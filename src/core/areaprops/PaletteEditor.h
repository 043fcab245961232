#pragma once

// The game's palettes as the palette page edits them: 128 colours of 5-bit
// channels, read from and written to the place the palette table names, and
// exported as a "TPL" file for tile editors.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/ColourWord.h"
#include "core/image/FileGuard.h"
#include "core/image/ImageFile.h"
#include "core/image/Result.h"

namespace areawindow {

inline constexpr int kPaletteCells = 128;
inline constexpr int kPaletteColumns = 16;
inline constexpr std::size_t kTplFileSize = 4 + 3 * kPaletteCells;  // 388
inline constexpr int kChannelTop = 31;  // a 5-bit channel's largest value
inline constexpr int kGradientSize = 96;
inline constexpr int kGradientStep = 3;  // pixels per green or blue step
inline constexpr int kMarkerOffset = 8;  // the marker's corner lies this far up and left

// The 117 names of the palette list, in table order.
std::span<const std::string_view> PaletteNames();

using PaletteCells = std::array<romimage::Channels, kPaletteCells>;

// Palette k of the image: its table entry followed to 128 colour words.
romimage::Result<PaletteCells> ReadPalette(const std::string& imagePath, int k);

// Writes the cells as 128 words (bit 15 clear) where palette k's entry points.
romimage::Status WritePalette(const romimage::KnownImage& image, int k, const PaletteCells& cells);

// "TPL", a zero byte, then red, green and blue (each channel times 8) of every
// cell: 388 bytes.
std::vector<std::uint8_t> TplBytes(const PaletteCells& cells);

// Writes the TPL file, leaving it exactly 388 bytes long; refused, with
// nothing written, when the file is the image `image`, and when `guard` says
// another program changed it since this program last wrote it.
romimage::Status WriteTplFile(const std::filesystem::path& path, const std::filesystem::path& image,
                              const PaletteCells& cells, romimage::FileGuard* guard = nullptr);

// Where a press or drag on the gradient lands: the green and blue it picks
// and the marker's top-left corner. A drag is clamped to the gradient first.
struct GradientPick {
    int green = 0;
    int blue = 0;
    int markerX = 0;
    int markerY = 0;
};
GradientPick PickFromGradient(int x, int y, bool dragging);

}  // namespace areawindow
