#pragma once

// Made-up maps for the sample image's areas: tile tables (2 bytes an 8 x 8
// tile, as the game stores them) and object maps (a byte a 16 x 16 cell).

#include <cstdint>
#include <vector>

namespace cli::sample {

enum class Design { Ranch, Town, Mountain, Road, Festival, House, Shop, Barn, Cave, Spa, Flat };

struct SampleRoom {
    unsigned screensWide = 1;
    unsigned screensHigh = 1;
    std::vector<std::uint8_t> tileTable;  // screens wide x high x 2048 bytes
    std::vector<std::uint8_t> objects;    // screens wide x high x 256 bytes
};

// `detail` 0 (plainest) to 3 (most scattered decoration): the image builder
// lowers it until a compressed room fits its place. `variant` changes
// details (a season, a second floor) while keeping the design.
SampleRoom MakeRoom(Design design, unsigned screensWide, unsigned screensHigh, unsigned detail,
                    unsigned variant);

// The object values the maps use for doors: 192 to 201 lead out of an area.
inline constexpr std::uint8_t kFirstDoorValue = 192;

}  // namespace cli::sample
