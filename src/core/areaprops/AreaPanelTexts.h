#pragma once

// The fixed texts of the area properties window: page captions, help texts,
// tooltips and the lists it offers.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/image/Addressing.h"

namespace areawindow {

inline constexpr const char* kWindowCaption = "Building to edit";
inline constexpr int kPageCount = 5;
inline constexpr std::array<std::string_view, kPageCount> kPageCaptions = {
    "Area Properties 1", "Area Tile Properties (not understood)", "Compressed Graphics",
    "Game Palettes", "Starting Statistics"};

inline constexpr int kPropertiesPage = 0;
inline constexpr int kTilePage = 1;
inline constexpr int kGraphicsPage = 2;
inline constexpr int kPalettePage = 3;
inline constexpr int kStatisticsPage = 4;

inline constexpr const char* kScrollTooltip =
    "High byte is screen, Low byte is tile (0000 for no scroll)";
inline constexpr const char* kScreensTooltip = "Screens of data (starts at 01 screens)";
inline constexpr const char* kPropertyPointerTooltip =
    "Properties of tiles and what they do when you interact with them.";

// Shown when the window opens, bold on light red.
std::string WarningText();

// The help text of page `page` (0-4), shown on light yellow. The palette
// page names the palette table's file position in an image whose copier
// header is `headerSize` bytes (512 or 0).
std::string PageHelpText(int page, std::uint32_t headerSize = romimage::kCopierHeaderSize);

}  // namespace areawindow
