/*
 * Draws the sample image's 8x8 background tiles and builds its colour palettes entirely in code,
 * so every run yields the same bytes. MakeTiles asks draw for each tile's pixels, and draw tries
 * the ground, building and plant painters in turn. Each painter returns colour numbers 0–15 built
 * from fill, speckled and disc, and encode packs them into four bit planes. The colour numbers
 * pick entries within one 16-colour row of kHues, and SubPaletteOf names the row a tile uses.
 * MakePalette turns all eight rows into 15-bit colour words, scaled for one of five times of day.
 */
#include "core/sample/SampleGraphics.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace cli::sample {

namespace {

using Pixels = std::array<std::array<std::uint8_t, 8>, 8>;

// A small deterministic mixer, the same on every platform.
std::uint32_t hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0) {
    // Each argument is multiplied by its own odd constant before the XOR, so x and y mix
    // differently. The shift-XOR and multiply steps then spread high bits into low ones, which
    // matters because speckled tests h % every. Unsigned arithmetic wraps modulo 2^32, so the
    // result is the same on every platform. c enters as c + 1, so a zero c still changes h.
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 1) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

Pixels fill(std::uint8_t value) {
    Pixels p{};
    for (auto& row : p) {
        row.fill(value);
    }
    return p;
}

// Speckles of colours `a` and `b` over `base`, one in `every` pixels.
Pixels speckled(std::uint8_t base, std::uint8_t a, std::uint8_t b, unsigned every, unsigned seed) {
    Pixels p = fill(base);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const std::uint32_t h =
                hash(seed, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            // A pixel's hash depends only on seed, x and y, so a tile always redraws identically.
            // A hit picks a or b from bit 8 of the hash, apart from the low bits the modulo used.
            // With every = 5, about one pixel in five (roughly 13 of the 64) is speckled.
            if (h % every == 0) {
                p[y][x] = (h >> 8) % 2 ? a : b;
            }
        }
    }
    return p;
}

void disc(Pixels& p, int cx, int cy, int r, std::uint8_t value) {
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The test uses doubled units so that pixel centres (x + 0.5, y + 0.5) stay integers.
            // A pixel is painted when its centre lies within r of the corner point (cx, cy). For
            // cx = cy = 4 and r = 1, pixel (3, 3) gives 1 + 1 = 2 <= 4, while (2, 3) gives 9 + 1 =
            // 10, so r = 1 paints the 2x2 block around that corner. Pixels outside the tile are
            // never written, so discs near an edge are clipped.
            if ((2 * x + 1 - 2 * cx) * (2 * x + 1 - 2 * cx) +
                    (2 * y + 1 - 2 * cy) * (2 * y + 1 - 2 * cy) <=
                4 * r * r) {
                p[y][x] = value;
            }
        }
    }
}

// The speckles' seed of a tile in a style.
unsigned seed(unsigned tile, unsigned style) {
    // For tile numbers below 131, each (tile, style) pair gets its own seed, so the same tile
    // speckles differently in each style. For example, tile 5 seeds 5 in style 0 and 136 in style
    // 1.
    return style * 131 + tile;
}

// Open ground, water and rock; nothing for any other tile.
std::optional<Pixels> drawGround(unsigned tile, unsigned style) {
    const unsigned s = seed(tile, style);
    switch (tile) {
        case kBlank:
            return fill(0);
        case kGrass:
            return speckled(3, 2, 4, 5, s);
        case kGrassTufts: {
            Pixels p = speckled(3, 2, 4, 7, s);
            for (int x : {1, 5}) {
                // Each tuft is a small caret: row 5 at x and x + 2, and row 4 at x + 1, drawn for
                // x = 1 and x = 5.
                p[5][x] = 5;
                p[4][x + 1] = 5;
                p[5][x + 2] = 5;
            }
            return p;
        }
        case kFlowersYellow:
        case kFlowersRed: {
            Pixels p = speckled(3, 2, 4, 6, s);
            const std::uint8_t petal = tile == kFlowersYellow ? 8 : 9;
            // Two flowers, centred at (2, 2) and (5, 5), each a colour-10 centre with four petals.
            // Every centre is at least one pixel from each edge, so all petals stay inside the
            // tile.
            for (auto [x, y] : {std::pair{2, 2}, std::pair{5, 5}}) {
                p[y][x] = 10;
                p[y - 1][x] = petal;
                p[y + 1][x] = petal;
                p[y][x - 1] = petal;
                p[y][x + 1] = petal;
            }
            return p;
        }
        case kSoilTilled: {
            Pixels p = fill(3);
            // Furrows start at rows 1, 4 and 7, each a row of colour 5 with a row of colour 2
            // beneath. For y = 7 there is no row 8, so the second fill lands on row 7 itself and
            // the last furrow ends as colour 2 alone.
            for (int y = 1; y < 8; y += 3) {
                p[y].fill(5);
                p[y + 1 < 8 ? y + 1 : y].fill(2);
            }
            return p;
        }
        case kSoil:
            return speckled(3, 2, 5, 6, s);
        case kPath:
            return speckled(7, 6, 8, 4, s);
        case kWater:
        case kWaterRipple: {
            Pixels p = fill(3);
            // kWaterRipple shifts both patterns by four columns. Plain water puts its colour-6
            // line in row 2 on columns 0–3 and row 3 on columns 4–7, while the ripple swaps those
            // halves. Row 6 gets a dotted line of colours 2 and 4, rotated by the same shift.
            const int shift = tile == kWater ? 0 : 4;
            for (int x = 0; x < 8; ++x) {
                p[(x + shift) % 8 < 4 ? 2 : 3][x] = 6;
                p[6][(x + shift) % 8] = x % 3 == 0 ? 2 : 4;
            }
            return p;
        }
        case kRock: {
            Pixels p = speckled(3, 2, 4, 6, s);
            disc(p, 4, 4, 3, 6);
            disc(p, 3, 3, 1, 8);
            p[6][5] = 4;
            return p;
        }
        case kCaveFloor:
            return speckled(3, 2, 4, 4, s);
        case kCaveWall: {
            Pixels p = fill(9);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Mortar rows sit at 3 and 7. The vertical joint is column 0 in the top half
                    // and column 4 in the bottom half, because (y / 4) * 4 adds 4 there, which
                    // staggers the blocks.
                    if (y % 4 == 3 || (x + (y / 4) * 4) % 8 == 0) {
                        p[y][x] = 10;
                    }
                }
            }
            return p;
        }
        case kSand:
            return speckled(9, 8, 10, 5, s);
        case kSnow:
            return speckled(12, 11, 13, 7, s);
        case kStonePath: {
            Pixels p = fill(5);
            disc(p, 2, 2, 2, 7);
            disc(p, 6, 5, 2, 7);
            disc(p, 2, 7, 1, 7);
            return p;
        }
        default:
            return std::nullopt;
    }
}

// Floors, walls and the furniture of buildings; nothing for any other tile.
std::optional<Pixels> drawBuilding(unsigned tile, unsigned style) {
    switch (tile) {
        case kPlanks: {
            Pixels p = fill(6);
            for (int x = 0; x < 8; ++x) {
                p[3][x] = 3;
                p[7][x] = 3;
            }
            // This is the only use of style in drawBuilding, and it just moves the two knots along
            // their rows. Style 0 puts them at columns 2 and 6; style 3 puts them at 5 and 1.
            p[1][(style + 2) % 8] = 4;
            p[5][(style + 6) % 8] = 4;
            return p;
        }
        case kCarpet: {
            Pixels p = fill(7);
            for (int i = 0; i < 8; ++i) {
                p[i][i] = 8;
                p[i][7 - i] = 8;
            }
            return p;
        }
        case kChecker: {
            Pixels p{};
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Four 4x4 quarters alternate colours 12 and 13, with the top-left and
                    // bottom-right quarters taking 13.
                    p[y][x] = ((x / 4 + y / 4) % 2) ? 12 : 13;
                }
            }
            return p;
        }
        case kBrick: {
            Pixels p = fill(3);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Same staggered pattern as the cave wall, but the joints fall at column 7 in
                    // the top half and column 3 in the bottom, in colour 1 over 3.
                    if (y % 4 == 3 || (x + (y / 4) * 4) % 8 == 7) {
                        p[y][x] = 1;
                    }
                }
            }
            return p;
        }
        case kTimberWall: {
            Pixels p = fill(5);
            for (int y = 0; y < 8; ++y) {
                p[y][0] = 2;
                p[y][7] = 2;
            }
            p[3].fill(2);
            return p;
        }
        case kRoof:
        case kRoofEdge: {
            Pixels p = fill(4);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Diagonal shingle marks go where x + 2y is a multiple of 4, with full lines
                    // at rows 3 and 7. kRoofEdge then overwrites rows 6 and 7 with colour 1.
                    if ((x + y * 2) % 4 == 0 || y % 4 == 3) {
                        p[y][x] = 2;
                    }
                }
            }
            if (tile == kRoofEdge) {
                p[6].fill(1);
                p[7].fill(1);
            }
            return p;
        }
        case kWindow: {
            Pixels p = fill(3);
            for (int y = 1; y < 7; ++y) {
                for (int x = 1; x < 7; ++x) {
                    p[y][x] = 10;
                }
            }
            for (int i = 1; i < 7; ++i) {
                p[4][i] = 1;
                p[i][4] = 1;
            }
            return p;
        }
        case kDoorTop:
        case kDoorBottom: {
            Pixels p = fill(3);
            // kDoorTop starts the panel at row 2, leaving frame above it. kDoorBottom fills from
            // row 0 so the two tiles stack into one door, and only kDoorBottom gets the handle
            // pixel at row 3, column 5.
            for (int y = tile == kDoorTop ? 2 : 0; y < 8; ++y) {
                for (int x = 1; x < 7; ++x) {
                    p[y][x] = 6;
                }
            }
            if (tile == kDoorBottom) {
                p[3][5] = 9;
            }
            return p;
        }
        case kCounter: {
            Pixels p = fill(7);
            p[0].fill(9);
            p[1].fill(8);
            p[7].fill(3);
            return p;
        }
        case kFenceRail: {
            Pixels p = fill(0);
            p[2].fill(6);
            p[3].fill(4);
            p[5].fill(6);
            p[6].fill(4);
            return p;
        }
        case kFencePost: {
            Pixels p = fill(0);
            for (int y = 0; y < 8; ++y) {
                p[y][3] = 6;
                p[y][4] = 4;
            }
            p[2].fill(6);
            p[5].fill(6);
            return p;
        }
        case kStairs: {
            Pixels p{};
            for (int y = 0; y < 8; ++y) {
                p[y].fill(y % 2 ? 3 : 6);
            }
            return p;
        }
        case kShelf: {
            Pixels p = fill(3);
            for (int y : {3, 7}) {
                p[y].fill(1);
            }
            for (int x = 0; x < 8; ++x) {
                p[1][x] = 8 + x % 3;
                p[5][x] = 9 + x % 2;
            }
            return p;
        }
        case kBed: {
            Pixels p = fill(11);
            for (int x = 0; x < 8; ++x) {
                p[0][x] = 6;
                p[1][x] = 13;
                p[2][x] = 13;
            }
            return p;
        }
        default:
            return std::nullopt;
    }
}

// Plants, crops and the things standing about outside; nothing for any other tile.
std::optional<Pixels> drawPlant(unsigned tile, unsigned style) {
    const unsigned s = seed(tile, style);
    switch (tile) {
        case kCanopy: {
            Pixels p = fill(0);
            disc(p, 4, 4, 4, 3);
            disc(p, 3, 3, 2, 4);
            disc(p, 5, 5, 1, 2);
            return p;
        }
        case kTrunk: {
            Pixels p = speckled(3, 2, 4, 5, s);
            for (int y = 0; y < 7; ++y) {
                p[y][3] = 6;
                p[y][4] = 7;
            }
            return p;
        }
        case kBush: {
            Pixels p = speckled(3, 2, 4, 5, s);
            disc(p, 4, 4, 3, 2);
            disc(p, 3, 3, 1, 4);
            return p;
        }
        case kSprout: {
            Pixels p = fill(8);
            for (int x : {1, 5}) {
                p[5][x] = 3;
                p[4][x + 1] = 3;
                p[5][x + 2] = 3;
            }
            return p;
        }
        case kTurnip: {
            Pixels p = fill(8);
            disc(p, 4, 5, 2, 11);
            p[2][3] = 3;
            p[1][4] = 3;
            p[2][5] = 3;
            return p;
        }
        case kCorn: {
            Pixels p = fill(8);
            for (int y = 0; y < 8; ++y) {
                p[y][2] = 3;
                p[y][5] = 3;
            }
            p[2][3] = 12;
            p[3][3] = 12;
            p[4][6] = 12;
            p[5][6] = 12;
            return p;
        }
        case kFlowerBush: {
            Pixels p = speckled(3, 2, 4, 5, s);
            disc(p, 4, 4, 3, 2);
            p[2][2] = 13;
            p[3][5] = 14;
            p[5][3] = 13;
            p[6][6] = 14;
            return p;
        }
        case kStump: {
            Pixels p = speckled(3, 2, 4, 5, s);
            disc(p, 4, 4, 2, 6);
            disc(p, 4, 4, 1, 7);
            return p;
        }
        case kHay: {
            Pixels p = fill(12);
            for (int y = 0; y < 8; ++y) {
                // Each row gets one colour-11 straw, stepping three columns per row: rows 0–3 use
                // columns 0, 3, 6 and 1.
                p[y][(y * 3) % 8] = 11;
            }
            return p;
        }
        case kWellStone: {
            Pixels p = fill(3);
            disc(p, 4, 4, 3, 5);
            disc(p, 4, 4, 2, 1);
            return p;
        }
        case kFountain: {
            Pixels p = fill(3);
            disc(p, 4, 4, 3, 6);
            disc(p, 4, 4, 2, 3);
            disc(p, 4, 4, 1, 4);
            return p;
        }
        case kSign: {
            Pixels p = speckled(3, 2, 4, 5, s);
            for (int y = 1; y < 4; ++y) {
                for (int x = 1; x < 7; ++x) {
                    p[y][x] = 6;
                }
            }
            for (int y = 4; y < 8; ++y) {
                p[y][4] = 4;
            }
            return p;
        }
        case kBarrel: {
            Pixels p = fill(0);
            for (int y = 1; y < 8; ++y) {
                for (int x = 1; x < 7; ++x) {
                    p[y][x] = y % 3 == 0 ? 2 : 4;
                }
            }
            return p;
        }
        case kFlowerPot: {
            Pixels p = fill(0);
            disc(p, 4, 3, 2, 13);
            for (int y = 5; y < 8; ++y) {
                for (int x = 2; x < 6; ++x) {
                    p[y][x] = 6;
                }
            }
            return p;
        }
        case kLamp: {
            Pixels p = fill(0);
            for (int y = 2; y < 8; ++y) {
                p[y][4] = 1;
            }
            disc(p, 4, 1, 1, 8);
            return p;
        }
        case kLog: {
            Pixels p = speckled(3, 2, 4, 5, s);
            for (int y = 3; y < 6; ++y) {
                for (int x = 0; x < 8; ++x) {
                    p[y][x] = y == 4 ? 7 : 6;
                }
            }
            return p;
        }
        default:
            return std::nullopt;
    }
}

Pixels draw(unsigned tile, unsigned style) {
    // The painters are tried in this order, and the first one that knows the tile wins. A tile
    // none of them draws comes out as colour 0 throughout.
    for (const auto& group : {drawGround, drawBuilding, drawPlant}) {
        if (const std::optional<Pixels> p = group(tile, style)) {
            return *p;
        }
    }
    return fill(0);
}

// Packs one tile into bytes 0–31 of out as four bit planes. Row y's planes 0 and 1 go to bytes 2y
// and 2y + 1, and planes 2 and 3 go to bytes 16 + 2y and 17 + 2y, with the leftmost pixel in bit
// 7. Bits are only ORed in, so out must start zeroed. For example, value 5 at pixel (0, 0) sets
// bit 0x80 in bytes 0 and 16.
void encode(const Pixels& p, std::uint8_t* out) {
    for (std::size_t y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const unsigned value = p[y][x] & 0xF;
            const auto bit = static_cast<std::uint8_t>(0x80 >> x);
            if (value & 1) {
                out[2 * y] |= bit;
            }
            if (value & 2) {
                out[2 * y + 1] |= bit;
            }
            if (value & 4) {
                out[16 + 2 * y] |= bit;
            }
            if (value & 8) {
                out[17 + 2 * y] |= bit;
            }
        }
    }
}

struct Rgb5 {
    int r, g, b;
};

// The sixteen colours of each sub-palette at full daylight (5-bit channels).
// Colour 0 is grass everywhere: it shows around fences, trees and barrels.
constexpr std::array<std::array<Rgb5, 16>, 8> kHues = {{
    // clang-format off
    // greens: 1 dark outline, 2-5 grass, 8-10 flowers
    {{{11, 21, 8}, {4, 8, 3}, {8, 17, 6}, {11, 21, 8},
      {14, 25, 10}, {6, 14, 5}, {0, 0, 0}, {0, 0, 0},
      {31, 27, 6}, {29, 8, 8}, {31, 31, 28}, {0, 0, 0},
      {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    // earth: soil, path, sand
    {{{11, 21, 8}, {8, 5, 2}, {13, 8, 4}, {17, 11, 6},
      {0, 0, 0}, {10, 6, 3}, {20, 17, 12}, {24, 21, 15},
      {27, 25, 19}, {27, 24, 16}, {30, 28, 21}, {0, 0, 0},
      {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    // blues: water, snow
    {{{11, 21, 8}, {2, 6, 14}, {6, 12, 22}, {8, 16, 27},
      {12, 21, 29}, {0, 0, 0}, {24, 28, 31}, {0, 0, 0},
      {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {26, 28, 30},
      {29, 30, 31}, {31, 31, 31}, {0, 0, 0}, {0, 0, 0}}},
    // greys: rock, cave, stone
    {{{11, 21, 8}, {6, 6, 7}, {10, 10, 11}, {14, 14, 15},
      {18, 18, 19}, {12, 11, 10}, {20, 20, 21}, {24, 24, 25},
      {28, 28, 29}, {8, 7, 9}, {4, 4, 5}, {0, 0, 0},
      {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    // wood: planks, fences, shelves
    {{{11, 21, 8}, {6, 3, 1}, {10, 6, 2}, {12, 7, 3},
      {15, 9, 4}, {0, 0, 0}, {20, 13, 6}, {22, 15, 8},
      {26, 10, 8}, {8, 14, 24}, {28, 26, 10}, {0, 0, 0},
      {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    // walls: brick, timber, windows, counters, beds
    {{{11, 21, 8}, {12, 10, 8}, {10, 6, 3}, {24, 20, 15},
      {0, 0, 0}, {27, 24, 19}, {14, 8, 4}, {20, 12, 6},
      {25, 18, 10}, {28, 24, 8}, {16, 24, 30}, {30, 30, 30},
      {22, 22, 24}, {26, 8, 10}, {0, 0, 0}, {0, 0, 0}}},
    // roofs
    {{{11, 21, 8}, {8, 2, 2}, {14, 4, 4}, {0, 0, 0},
      {22, 7, 6}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
      {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
      {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    // plants: trees, crops, hay
    {{{11, 21, 8}, {6, 6, 6}, {4, 11, 4}, {7, 16, 5},
      {10, 21, 7}, {0, 0, 0}, {10, 6, 2}, {14, 9, 4},
      {13, 8, 4}, {0, 0, 0}, {0, 0, 0}, {29, 28, 26},
      {29, 26, 8}, {30, 10, 14}, {31, 26, 30}, {0, 0, 0}}},
    // clang-format on
}};

}  // namespace

unsigned SubPaletteOf(unsigned tile) {
    // The order of these checks decides tiles that could match more than one. kGrass through
    // kFlowersRed is tested as a numeric range, so any tile numbered between them also counts as
    // greens.
    if (tile == kBlank || (tile >= kGrass && tile <= kFlowersRed)) {
        return kGreens;
    }
    if (tile == kSoilTilled || tile == kSoil || tile == kPath || tile == kSand) {
        return kEarth;
    }
    if (tile == kWater || tile == kWaterRipple || tile == kSnow) {
        return kBlues;
    }
    if (tile == kRock || tile == kCaveFloor || tile == kCaveWall || tile == kStonePath ||
        tile == kWellStone || tile == kFountain || tile == kLamp) {
        // kFountain is listed with the stone tiles but takes the blues, where its colours 3, 4 and
        // 6 are water tones.
        return tile == kFountain ? kBlues : kGreys;
    }
    // This check runs before the kCanopy test, so kSign, kBarrel, kLog and kStump take wood
    // wherever they are numbered, just as kLamp above takes greys.
    if (tile == kPlanks || tile == kFenceRail || tile == kFencePost || tile == kStairs ||
        tile == kShelf || tile == kSign || tile == kBarrel || tile == kLog || tile == kStump) {
        return kWood;
    }
    if (tile == kRoof || tile == kRoofEdge) {
        return kRoofs;
    }
    // Remaining tiles numbered kCanopy or higher take plants. Whatever is left below kCanopy falls
    // through to walls.
    if (tile >= kCanopy) {
        return kPlants;
    }
    return kWalls;
}

std::vector<std::uint8_t> MakeTiles(unsigned count, unsigned style) {
    // The buffer is zero-filled because encode only sets bits. Tile t is drawn from t %
    // kTileCount, so a count past kTileCount repeats the set from tile 0. Style changes only the
    // speckle seeds and plank knots, so two styles differ only in those tiles.
    std::vector<std::uint8_t> bytes(kTileBytes * count, 0);
    for (unsigned t = 0; t < count; ++t) {
        encode(draw(t % kTileCount, style), bytes.data() + kTileBytes * t);
    }
    return bytes;
}

std::vector<std::uint8_t> MakePalette(unsigned k) {
    // Palettes come in runs of dawn, day, dusk, evening and night.
    constexpr std::array<int, 5> kLight = {88, 100, 80, 62, 45};
    // k selects the light level by k % 5: k = 0 is dawn at 88 percent, k = 1 is day at 100, and k
    // = 6 is day again.
    const int light = kLight[k % kLight.size()];
    std::vector<std::uint8_t> words;
    words.reserve(256);
    for (const auto& row : kHues) {
        for (const Rgb5& c : row) {
            const int r = std::min(31, c.r * light / 100);
            const int g = std::min(31, c.g * light / 100);
            // Channels scale by light/100 with integer division, and below 70 percent (evening and
            // night) blue gets 3 added. For grass {11, 21, 8} at night (45): r = 495/100 = 4, g =
            // 945/100 = 9, b = 360/100 + 3 = 6.
            const int b = std::min(31, c.b * light / 100 + (light < 70 ? 3 : 0));
            // Colours are packed as 15 bits, red in bits 0–4, green in 5–9 and blue in 10–14, and
            // stored low byte first. The night grass above becomes 4 + 9·32 + 6·1024 = 6436,
            // written as bytes 0x24 then 0x19. Eight rows of 16 colours fill exactly the 256 bytes
            // reserved.
            const int word = r | g << 5 | std::min(31, b) << 10;
            words.push_back(static_cast<std::uint8_t>(word & 0xFF));
            words.push_back(static_cast<std::uint8_t>(word >> 8));
        }
    }
    return words;
}

}  // namespace cli::sample
