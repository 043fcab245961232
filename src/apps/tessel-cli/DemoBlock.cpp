/*
 * Builds a fixed 64 by 64 tile table as little-endian 16-bit entries, row by row: a checkered
 * grass base, flowers from a seeded pseudo-random sequence, then a path, a fenced field and a
 * house painted over it in that order. Each later layer wins where it overlaps an earlier one.
 */
#include "apps/tessel-cli/DemoBlock.h"

namespace cli {

namespace {

constexpr int kTilesPerRow = 64;  // two screens of 32 tiles
constexpr int kRows = 64;

// Tile entries: tile number in bits 0-9, palette in bits 10-12.
constexpr std::uint16_t entry(unsigned tile, unsigned palette) {
    // The shift binds tighter than the bar, so tile 0x018 with palette 3 gives 0x0C18.
    return static_cast<std::uint16_t>(tile | palette << 10);
}

constexpr std::uint16_t kGrass[] = {entry(0x010, 2), entry(0x011, 2), entry(0x012, 2),
                                    entry(0x013, 2)};
constexpr std::uint16_t kFlower = entry(0x018, 3);
constexpr std::uint16_t kPath = entry(0x040, 1);
constexpr std::uint16_t kFence = entry(0x060, 4);
constexpr std::uint16_t kSoil = entry(0x048, 1);
constexpr std::uint16_t kWall = entry(0x080, 5);
constexpr std::uint16_t kRoof = entry(0x0A0, 6);

}  // namespace

std::vector<std::uint8_t> MakeDemoTileTable() {
    std::uint32_t seed = 0x7E55E1u;
    auto next = [&seed] {
        // Called once per tile, whatever is painted over that tile later, so the flower pattern
        // never shifts when a layer changes.
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    std::vector<std::uint8_t> table;
    table.reserve(std::size_t{kTilesPerRow} * kRows * 2);
    for (int y = 0; y < kRows; ++y) {
        for (int x = 0; x < kTilesPerRow; ++x) {
            std::uint16_t tile = kGrass[(x & 1) + 2 * (y & 1)];
            if (next() % 23 == 0) {
                tile = kFlower;
            }
            if (x == 30 || x == 31 || y == 40 || y == 41) {
                tile = kPath;
            }
            if (x >= 4 && x < 24 && y >= 6 && y < 24) {
                const bool edge = x == 4 || x == 23 || y == 6 || y == 23;
                tile = edge ? kFence : kSoil;
            }
            if (x >= 40 && x < 52 && y >= 8 && y < 20) {
                tile = y < 13 ? kRoof : kWall;
            }
            // Low byte first, so 0x0C18 is pushed as 0x18, then 0x0C.
            table.push_back(static_cast<std::uint8_t>(tile & 0xFF));
            table.push_back(static_cast<std::uint8_t>(tile >> 8));
        }
    }
    return table;
}

}  // namespace cli
