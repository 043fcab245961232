/*
 * Builds made-up area maps for the sample image. A design function paints a Grid of Cells, where
 * each cell is a 16 x 16 pixel square, and then Grid::room turns every cell into four 2-byte 8 x 8
 * tile entries and copies the per-cell object bytes beside them. Order matters while painting:
 * each set overwrites both the cell and its object value, so later calls win, and a door's
 * setObject must follow the set that places its cell. Decoration is picked by hashing a seed with
 * the position, so equal arguments always give equal bytes.
 */
#include "core/sample/SampleRooms.h"

#include <array>
#include <functional>

#include "core/sample/SampleGraphics.h"

namespace cli::sample {

namespace {

// The kinds of 16 x 16 cell a map is painted with: quartersOf gives each kind its four tiles and
// objectOf gives its default object byte.
enum class Cell {
    Grass,
    Tufts,
    FlowersYellow,
    FlowersRed,
    Tilled,
    Soil,
    Path,
    Water,
    Rock,
    CaveFloor,
    CaveWall,
    Sand,
    Snow,
    StonePath,
    Planks,
    Carpet,
    Checker,
    Brick,
    Timber,
    Roof,
    RoofEdge,
    Window,
    Door,
    Counter,
    Fence,
    Post,
    Stairs,
    Shelf,
    Bed,
    Tree,
    Bush,
    Sprout,
    Turnip,
    Corn,
    FlowerBush,
    Stump,
    Hay,
    Well,
    Fountain,
    Sign,
    Barrel,
    Pot,
    Lamp,
    Log,
};

// Attribute bits of a tile entry: bit 14 mirrors the 8 x 8 tile left to right and bit 15 top to
// bottom. They are ORed into an entry, never added.
constexpr std::uint16_t kFlipX = 0x4000;
constexpr std::uint16_t kFlipY = 0x8000;

// Terrain tiles come from the block linked at video word 0x2000 (tiles from 0),
// building tiles from the one at 0x3000 (from 256), plants from 0x4000 (512).
std::uint16_t entry(unsigned tile, std::uint16_t flips = 0) {
    // The tile index alone picks the block: indices below kPlanks add nothing, indices from
    // kPlanks up to kCanopy add 256, and kCanopy and above add 512.
    unsigned base = 0;
    if (tile >= kPlanks && tile < kCanopy) {
        base = 256;
    } else if (tile >= kCanopy) {
        base = 512;
    }
    // Shift binds tighter than OR, so the entry is (base + tile) | (sub-palette << 10) | flips.
    // Example: tile 5 with base 0, sub-palette 2 and kFlipX gives 5 | 0x800 | 0x4000 = 0x4805.
    return static_cast<std::uint16_t>((base + tile) | SubPaletteOf(tile) << 10 | flips);
}

using Quarters = std::array<std::uint16_t, 4>;  // upper-left, upper-right, lower-left, lower-right

// All four quarters are the same unflipped tile, for textures that repeat without a seam.
Quarters same(unsigned tile) {
    return {entry(tile), entry(tile), entry(tile), entry(tile)};
}
// One tile reflected into the four quarters, so the cell is symmetric about both of its middle
// lines.
Quarters mirrored(unsigned tile) {
    return {entry(tile), entry(tile, kFlipX), entry(tile, kFlipY), entry(tile, kFlipX | kFlipY)};
}
// The top tile over the bottom tile, with the right half mirrored from the left: one 8 x 8 drawing
// per row makes a two-row cell that is symmetric left to right.
Quarters stacked(unsigned top, unsigned bottom) {
    return {entry(top), entry(top, kFlipX), entry(bottom), entry(bottom, kFlipX)};
}

// Quarters come in the order room() places them: upper-left, upper-right, lower-left, lower-right.
// Some cells (Tufts, FlowersRed, Sign, Log) mix grass into part of the cell, so the feature covers
// only some quarters.
Quarters quartersOf(Cell cell) {
    switch (cell) {
        case Cell::Grass:
            return mirrored(kGrass);
        case Cell::Tufts:
            return {entry(kGrass), entry(kGrassTufts), entry(kGrassTufts, kFlipX), entry(kGrass)};
        case Cell::FlowersYellow:
            return mirrored(kFlowersYellow);
        case Cell::FlowersRed:
            return {entry(kFlowersRed), entry(kGrass), entry(kGrass), entry(kFlowersRed)};
        case Cell::Tilled:
            return same(kSoilTilled);
        case Cell::Soil:
            return mirrored(kSoil);
        case Cell::Path:
            return mirrored(kPath);
        case Cell::Water:
            // Plain water and rippled water sit on opposite diagonals, so neighbouring water cells
            // form a checker of ripples.
            return {entry(kWater), entry(kWaterRipple), entry(kWaterRipple), entry(kWater)};
        case Cell::Rock:
            return {entry(kRock), entry(kRock, kFlipX), entry(kRock, kFlipY),
                    entry(kRock, kFlipX | kFlipY)};
        case Cell::CaveFloor:
            return mirrored(kCaveFloor);
        case Cell::CaveWall:
            return same(kCaveWall);
        case Cell::Sand:
            return mirrored(kSand);
        case Cell::Snow:
            return mirrored(kSnow);
        case Cell::StonePath:
            return {entry(kStonePath), entry(kStonePath, kFlipX), entry(kStonePath, kFlipX),
                    entry(kStonePath)};
        case Cell::Planks:
            return same(kPlanks);
        case Cell::Carpet:
            return mirrored(kCarpet);
        case Cell::Checker:
            return same(kChecker);
        case Cell::Brick:
            return same(kBrick);
        case Cell::Timber:
            return same(kTimberWall);
        case Cell::Roof:
            return same(kRoof);
        case Cell::RoofEdge:
            return stacked(kRoof, kRoofEdge);
        case Cell::Window:
            return same(kWindow);
        case Cell::Door:
            return stacked(kDoorTop, kDoorBottom);
        case Cell::Counter:
            return same(kCounter);
        case Cell::Fence:
            return same(kFenceRail);
        case Cell::Post:
            return {entry(kFencePost), entry(kFenceRail), entry(kFencePost), entry(kFenceRail)};
        case Cell::Stairs:
            return same(kStairs);
        case Cell::Shelf:
            return same(kShelf);
        case Cell::Bed:
            return stacked(kBed, kBed);
        case Cell::Tree:
            return stacked(kCanopy, kTrunk);
        case Cell::Bush:
            return mirrored(kBush);
        case Cell::Sprout:
            return same(kSprout);
        case Cell::Turnip:
            return same(kTurnip);
        case Cell::Corn:
            return same(kCorn);
        case Cell::FlowerBush:
            return mirrored(kFlowerBush);
        case Cell::Stump:
            return mirrored(kStump);
        case Cell::Hay:
            return same(kHay);
        case Cell::Well:
            return mirrored(kWellStone);
        case Cell::Fountain:
            return mirrored(kFountain);
        case Cell::Sign:
            return {entry(kGrass), entry(kGrass), entry(kSign), entry(kSign, kFlipX)};
        case Cell::Barrel:
            return same(kBarrel);
        case Cell::Pot:
            return same(kFlowerPot);
        case Cell::Lamp:
            return stacked(kLamp, kLamp);
        case Cell::Log:
            return {entry(kLog), entry(kLog, kFlipX), entry(kGrass), entry(kGrass)};
    }
    // Fallback for a value outside the enumerators; every named Cell returns inside the switch.
    return same(kGrass);
}

// Object values: what the game does when the player meets the cell.
std::uint8_t objectOf(Cell cell) {
    // Crops get base values here (0x70, 0x74, 0x78). ranch overwrites them per cell. Door cells
    // fall to the blocking default until a setObject gives them a door value.
    switch (cell) {
        case Cell::Grass:
        case Cell::Tufts:
        case Cell::Path:
        case Cell::StonePath:
        case Cell::Sand:
        case Cell::Snow:
        case Cell::CaveFloor:
            return 0x00;
        case Cell::FlowersYellow:
        case Cell::FlowersRed:
            return 0x01;
        case Cell::Tilled:
        case Cell::Soil:
            return 0x02;
        case Cell::Stairs:
            return 0x10;
        case Cell::Sign:
            return 0x20;
        case Cell::Hay:
            return 0x30;
        case Cell::Planks:
        case Cell::Checker:
            return 0xA0;
        case Cell::Carpet:
            return 0xA8;
        case Cell::Sprout:
            return 0x70;
        case Cell::Turnip:
            return 0x74;
        case Cell::Corn:
            return 0x78;
        default:
            return 0xA1;  // walls, water, trees and furniture block the way
    }
}

// Hashes three words into 32 bits. Each input is multiplied by its own constant and the products
// are XORed. The xor-shift and multiply steps then fold high bits into low ones, which matters
// because scatter takes the result modulo small numbers.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ b * 0x85EBCA77u ^ (c + 0x27D4EB2Fu) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 13;
    return h;
}

// Row-major cells and their object bytes, two equal-sized vectors that set keeps in step. Writes
// outside the grid are dropped, so design code can paint rectangles that run past the edges. at()
// does no bounds check.
class Grid {
  public:
    // The size is computed in int before the cast. Every object starts as the base cell's default
    // value.
    Grid(int wide, int high, Cell base)
        : wide_(wide),
          high_(high),
          cells_(static_cast<std::size_t>(wide * high), base),
          objects_(static_cast<std::size_t>(wide * high), objectOf(base)) {}

    int wide() const { return wide_; }
    int high() const { return high_; }
    Cell at(int x, int y) const { return cells_[index(x, y)]; }

    // Replacing a cell also resets its object to that cell's default, so any special value set
    // earlier on that cell is lost.
    void set(int x, int y, Cell cell) {
        if (x < 0 || y < 0 || x >= wide_ || y >= high_) {
            return;
        }
        cells_[index(x, y)] = cell;
        objects_[index(x, y)] = objectOf(cell);
    }
    // Changes only the object byte and leaves the cell's look alone; this is how doors, exits and
    // crop values are placed.
    void setObject(int x, int y, std::uint8_t value) {
        if (x >= 0 && y >= 0 && x < wide_ && y < high_) {
            objects_[index(x, y)] = value;
        }
    }
    // A width or height of zero or less draws nothing. Parts outside the grid are clipped by set.
    void rect(int x, int y, int w, int h, Cell cell) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                set(i, j, cell);
            }
        }
    }
    // Ring t is inset by t on every side. Example: border(0, 0, 10, 10, c, 2) paints the outer 10
    // x 10 ring and then the 8 x 8 ring starting at (1, 1).
    void border(int x, int y, int w, int h, Cell cell, int thickness = 1) {
        for (int t = 0; t < thickness; ++t) {
            rect(x + t, y + t, w - 2 * t, 1, cell);
            rect(x + t, y + h - 1 - t, w - 2 * t, 1, cell);
            rect(x + t, y + t, 1, h - 2 * t, cell);
            rect(x + w - 1 - t, y + t, 1, h - 2 * t, cell);
        }
    }
    // A building seen from the front: roof rows, then a wall with windows and a door.
    void building(int x, int y, int w, int h, Cell wall, std::uint8_t door) {
        // Example with h = 8: roofRows is 4, so rows y to y+2 are Roof, row y+3 is RoofEdge and
        // rows y+4 to y+7 are wall. With h = 9 the wall gets 5 rows. Windows go on the first wall
        // row in every third column from x+1, stopping before the last column.
        const int roofRows = h / 2;
        rect(x, y, w, roofRows - 1, Cell::Roof);
        rect(x, y + roofRows - 1, w, 1, Cell::RoofEdge);
        rect(x, y + roofRows, w, h - roofRows, wall);
        for (int i = x + 1; i < x + w - 1; i += 3) {
            set(i, y + roofRows, Cell::Window);
        }
        // The door value is set after set() because set would reset the door cell to its blocking
        // default.
        const int doorX = x + w / 2;
        set(doorX, y + h - 1, Cell::Door);
        setObject(doorX, y + h - 1, door);
    }
    // Scatters `cell` over cells that hold `on`, about one in `every`.
    void scatter(Cell cell, Cell on, unsigned every, unsigned seed) {
        // Only cells holding `on` at the moment of the call change, so scatters see the results of
        // earlier ones. The hash of (seed, x, y) decides each cell, so the pattern is fixed for a
        // given seed.
        for (int y = 0; y < high_; ++y) {
            for (int x = 0; x < wide_; ++x) {
                if (at(x, y) == on &&
                    mix(seed, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) %
                            every ==
                        0) {
                    set(x, y, cell);
                }
            }
        }
    }

    // Each cell row becomes two rows of 8 x 8 tiles. rowBytes is wide * 2 tiles * 2 bytes. Example
    // for one screen: 16 cells wide gives rowBytes 64, and the table is 64 * 2 * 16 = 2048 bytes.
    SampleRoom room(unsigned screensWide, unsigned screensHigh) const {
        SampleRoom out;
        out.screensWide = screensWide;
        out.screensHigh = screensHigh;
        const std::size_t rowBytes = static_cast<std::size_t>(wide_) * 4;  // one row of 8 x 8 tiles
        out.tileTable.assign(rowBytes * 2 * static_cast<std::size_t>(high_), 0);
        // One object byte per cell, row-major, exactly as painted.
        out.objects = objects_;
        for (int y = 0; y < high_; ++y) {
            for (int x = 0; x < wide_; ++x) {
                const Quarters q = quartersOf(at(x, y));
                // Byte position of the cell's upper-left entry: cell row y starts at tile row 2y,
                // and cell column x is 2 tiles, or 4 bytes, in.
                const std::size_t top =
                    2 * static_cast<std::size_t>(y) * rowBytes + 4 * static_cast<std::size_t>(x);
                for (int k = 0; k < 4; ++k) {
                    // Quarters 0 and 1 go in the upper tile row and 2 and 3 one tile row
                    // (rowBytes) lower; odd k moves 2 bytes right. Example: cell (1, 0) of a
                    // one-screen map has top 4, so quarter 3 lands at 4 + 64 + 2 = 70. Entries are
                    // written low byte first.
                    const std::size_t at =
                        top + (k >= 2 ? rowBytes : 0) + 2 * static_cast<std::size_t>(k % 2);
                    out.tileTable[at] = static_cast<std::uint8_t>(q[k] & 0xFF);
                    out.tileTable[at + 1] = static_cast<std::uint8_t>(q[k] >> 8);
                }
            }
        }
        return out;
    }

  private:
    // Row-major position: y full rows of wide_ cells, then x.
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * wide_ + x; }
    int wide_;
    int high_;
    std::vector<Cell> cells_;
    std::vector<std::uint8_t> objects_;
};

// Levels add up: detail 3 does all four scatters. Each scatter has its own seed offset, so the
// patterns differ. Every scatter lands only on cells still Grass, so tufts placed first shrink the
// ground left for flowers and bushes.
void decorate(Grid& g, unsigned detail, unsigned seed) {
    if (detail >= 1) {
        g.scatter(Cell::Tufts, Cell::Grass, 9, seed);
    }
    if (detail >= 2) {
        g.scatter(Cell::FlowersYellow, Cell::Grass, 23, seed + 1);
        g.scatter(Cell::FlowersRed, Cell::Grass, 29, seed + 2);
    }
    if (detail >= 3) {
        g.scatter(Cell::Bush, Cell::Grass, 41, seed + 3);
    }
}

// Door values: kFirstDoorValue is the exit to the road, +1 to +4 are the four buildings and +5 is
// the well. The positions are fixed, so on a small grid parts fall outside it and are dropped.
void ranch(Grid& g, unsigned detail, unsigned variant) {
    const int w = g.wide(), h = g.high();
    g.border(0, 0, w, h, Cell::Tree, 2);
    g.rect(w / 2 - 1, h / 2, 2, h / 2, Cell::Path);  // the lane to the road
    g.rect(6, h / 2 + 2, w - 12, 2, Cell::Path);
    g.building(6, 4, 10, 8, Cell::Timber, kFirstDoorValue + 1);  // house
    g.building(22, 3, 12, 9, Cell::Brick, kFirstDoorValue + 2);  // cow barn
    g.building(38, 4, 9, 8, Cell::Timber, kFirstDoorValue + 3);  // chicken coop
    g.building(50, 5, 7, 7, Cell::Timber, kFirstDoorValue + 4);  // tool shed
    g.rect(w / 2 - 1, h - 2, 2, 2, Cell::Path);
    // Both lane cells on the bottom row carry the road value, so either column of the two-wide
    // lane leads out.
    g.setObject(w / 2 - 1, h - 1, kFirstDoorValue);  // out to the road
    g.setObject(w / 2, h - 1, kFirstDoorValue);
    // The field: fenced, tilled, crops by season.
    const int fx = 6, fy = h / 2 + 6, fw = 24, fh = 18;
    g.border(fx, fy, fw, fh, Cell::Fence);
    for (int c : {fx, fx + fw - 1}) {
        g.set(c, fy, Cell::Post);
        g.set(c, fy + fh - 1, Cell::Post);
    }
    g.rect(fx + 1, fy + 1, fw - 2, fh - 2, Cell::Tilled);
    const std::array<Cell, 3> crops = {Cell::Sprout, Cell::Turnip, Cell::Corn};
    // Crop rows run every other row from fy+2. The crop kind changes every 4 columns and shifts
    // with variant. Example: x = 8 and variant 1 give (2 + 1) % 3 = 0, so Sprout. Each crop's
    // object becomes 0x70 + (x + y + variant) % 11, which is 0x70 to 0x7A, replacing the crop's
    // default.
    for (int y = fy + 2; y < fy + fh - 2; y += 2) {
        for (int x = fx + 2; x < fx + fw - 2; ++x) {
            const Cell crop = crops[(static_cast<unsigned>(x / 4) + variant) % crops.size()];
            g.set(x, y, crop);
            g.setObject(x, y,
                        static_cast<std::uint8_t>(0x70 + (x + y + static_cast<int>(variant)) % 11));
        }
    }
    g.rect(w - 22, h / 2 + 8, 12, 8, Cell::Water);  // pond
    g.set(w - 25, h / 2 + 4, Cell::Well);
    g.setObject(w - 25, h / 2 + 4, kFirstDoorValue + 5);  // the spooky well
    for (int i = 0; i < 6; ++i) {
        g.set(40 + i, h - 10, Cell::Hay);
    }
    // Decoration runs last so it only touches grass the layout left uncovered.
    decorate(g, detail, 11 + variant);
}

// A stone-path crossroads with a square and fountain at the centre, nine buildings with door
// values +1 to +9 (timber and brick in turn), and the road exit on the left edge at
// kFirstDoorValue.
void town(Grid& g, unsigned detail, unsigned variant) {
    const int w = g.wide(), h = g.high();
    g.border(0, 0, w, h, Cell::Tree, 1);
    g.rect(0, h / 2 - 1, w, 3, Cell::StonePath);
    g.rect(w / 2 - 1, 0, 3, h, Cell::StonePath);
    g.rect(w / 2 - 4, h / 2 - 4, 9, 9, Cell::StonePath);
    g.rect(w / 2 - 2, h / 2 - 2, 5, 5, Cell::Fountain);
    g.setObject(0, h / 2, kFirstDoorValue);  // the road
    const std::array<std::pair<int, int>, 9> spots = {
        {{4, 4}, {16, 3}, {38, 4}, {50, 3}, {4, 38}, {16, 39}, {38, 38}, {50, 39}, {26, 50}}};
    for (std::size_t k = 0; k < spots.size(); ++k) {
        const auto [x, y] = spots[k];
        g.building(x, y, 10, 9, k % 2 ? Cell::Brick : Cell::Timber,
                   static_cast<std::uint8_t>(kFirstDoorValue + 1 + k));
        // Buildings are 9 rows high and 10 wide, so y+9 is the row just under the building and x+5
        // is its door column (x + 10 / 2).
        g.rect(x + 5, y + 9, 1, 3, Cell::Path);
    }
    // The street covers rows h/2-1 to h/2+1, so the lamps at h/2-2 and h/2+2 line it just outside.
    for (int x = 3; x < w - 3; x += 6) {
        g.set(x, h / 2 - 2, Cell::Lamp);
        g.set(x, h / 2 + 2, Cell::Lamp);
    }
    g.rect(w / 2 + 4, h / 2 + 6, 6, 3, variant % 2 ? Cell::FlowerBush : Cell::FlowersRed);
    decorate(g, detail, 23 + variant);
}

void mountain(Grid& g, unsigned detail, unsigned variant) {
    const int w = g.wide(), h = g.high();
    g.border(0, 0, w, h, Cell::Tree, 3);
    for (int y = 0; y < h; ++y) {
        // The river's left edge moves among columns 20, 21 and 22, changing every 6 rows, giving a
        // 3-wide band that winds.
        const int x = 20 + (y / 6) % 3;  // a river winding down
        g.rect(x, y, 3, 1, Cell::Water);
    }
    g.rect(20, 30, 4, 2, Cell::Planks);  // the bridge
    g.rect(3, 31, w - 6, 2, Cell::Path);
    // The door at (50, 12) sits on the last row of the cave wall block (6 + 7 - 1), and its value
    // leads to the cave.
    g.rect(44, 6, 12, 7, Cell::CaveWall);
    g.set(50, 12, Cell::Door);
    g.setObject(50, 12, kFirstDoorValue + 2);                   // the cave
    g.building(8, 8, 9, 8, Cell::Timber, kFirstDoorValue + 1);  // the carpenter
    g.rect(w / 2, 3, 2, 4, Cell::Path);
    g.setObject(w / 2, 3, kFirstDoorValue + 3);  // to the top
    g.setObject(3, 32, kFirstDoorValue);         // the road
    // These scatters run after the layout, so only leftover grass gets rocks and trees. The stump
    // and log seeds do not include variant, so those stay put across variants.
    g.scatter(Cell::Rock, Cell::Grass, 17, 31 + variant);
    g.scatter(Cell::Tree, Cell::Grass, 13, 37 + variant);
    g.scatter(Cell::Stump, Cell::Grass, 61, 41);
    g.scatter(Cell::Log, Cell::Grass, 67, 43);
    decorate(g, detail, 47 + variant);
}

void road(Grid& g, unsigned detail, unsigned variant) {
    const int w = g.wide(), h = g.high();
    // The paths are drawn before the tree border, so the border cuts them at the edges. The loop
    // below reopens the four exits as Path, with values +0 on the left, +1 on the right, +2 at the
    // top and +3 at the bottom.
    g.rect(0, h / 2 - 1, w, 2, Cell::Path);
    g.rect(w / 2 - 1, 0, 2, h, Cell::Path);
    g.border(0, 0, w, h, Cell::Tree, 1);
    for (auto [x, y, door] : {std::tuple{0, h / 2 - 1, 0}, std::tuple{w - 1, h / 2 - 1, 1},
                              std::tuple{w / 2 - 1, 0, 2}, std::tuple{w / 2 - 1, h - 1, 3}}) {
        g.set(x, y, Cell::Path);
        g.setObject(x, y, static_cast<std::uint8_t>(kFirstDoorValue + door));
    }
    g.set(w / 2 + 2, h / 2 + 2, Cell::Sign);
    g.rect(3, 3, 8, 1, Cell::Fence);
    if (detail >= 1) {
        g.scatter(Cell::Tree, Cell::Grass, 11, 53 + variant);
    }
    decorate(g, detail, 59 + variant);
}

void festival(Grid& g, unsigned detail, unsigned variant) {
    const int w = g.wide(), h = g.high();
    g.border(0, 0, w, h, Cell::Tree, 1);
    g.rect(3, 3, w - 6, h - 6, Cell::StonePath);
    g.rect(w / 2 - 3, h / 2 - 3, 6, 6, Cell::Checker);
    // Stalls every 7 columns: a 4-cell counter on row 6 with a barrel above its first cell.
    for (int x = 5; x < w - 5; x += 7) {
        g.rect(x, 6, 4, 1, Cell::Counter);  // stalls
        g.set(x, 5, Cell::Barrel);
    }
    for (int x = 4; x < w - 4; x += 5) {
        g.set(x, h - 5, Cell::Lamp);
    }
    g.rect(4, h / 2, 3, 3, variant % 2 ? Cell::FlowersYellow : Cell::FlowerBush);
    g.setObject(w / 2, h - 1, kFirstDoorValue);
    g.set(w / 2, h - 1, Cell::Path);
    decorate(g, detail, 61 + variant);
}

// The floor fills everything, then the walls are drawn: 3 rows at the top and one cell thick on
// the other sides. The door at the bottom centre is the only exit and carries kFirstDoorValue. A
// shop gets a counter on row 6 and shelves every other column on the back wall; otherwise a bed, a
// shelf and a carpet. An odd variant adds stairs.
void interior(Grid& g, Cell floor, Cell wall, unsigned detail, unsigned variant, bool shop) {
    const int w = g.wide(), h = g.high();
    g.rect(0, 0, w, h, floor);
    g.rect(0, 0, w, 3, wall);
    g.rect(0, 0, 1, h, wall);
    g.rect(w - 1, 0, 1, h, wall);
    g.rect(0, h - 1, w, 1, wall);
    for (int x = 2; x < w - 2; x += 4) {
        g.set(x, 1, Cell::Window);
    }
    g.set(w / 2, h - 1, Cell::Door);
    g.setObject(w / 2, h - 1, kFirstDoorValue);
    if (shop) {
        g.rect(3, 6, w - 6, 1, Cell::Counter);
        for (int x = 2; x < w - 2; x += 2) {
            g.set(x, 3, Cell::Shelf);
        }
    } else {
        g.set(2, 4, Cell::Bed);
        g.set(w - 3, 4, Cell::Shelf);
        g.rect(w / 2 - 2, h / 2, 4, 3, Cell::Carpet);
    }
    if (detail >= 1) {
        g.set(w - 3, h - 3, Cell::Pot);
    }
    if (detail >= 2) {
        g.set(2, h - 3, Cell::Barrel);
    }
    if (variant % 2) {
        g.set(w - 2, 4, Cell::Stairs);
    }
}

void barn(Grid& g, unsigned detail, unsigned variant) {
    const int w = g.wide(), h = g.high();
    g.rect(0, 0, w, h, Cell::Soil);
    g.border(0, 0, w, h, Cell::Timber);
    g.rect(1, 1, w - 2, 2, Cell::Timber);
    for (int x = 2; x < w - 2; x += 3) {
        g.set(x, 4, Cell::Hay);
    }
    g.rect(2, 6, w - 4, 1, Cell::Fence);
    g.set(w / 2, h - 1, Cell::Door);
    g.setObject(w / 2, h - 1, kFirstDoorValue);
    // The barrel appears only when detail is at least 1 and variant is odd.
    if (detail >= 1 && variant % 2) {
        g.set(w - 3, h - 3, Cell::Barrel);
    }
}

// The stairs are the exit, with their door value set after the cell. Rocks cover about one floor
// cell in 9 at detail 2 and above and one in 23 otherwise. They are scattered last, so the pool
// and stairs stay clear.
void cave(Grid& g, unsigned detail, unsigned variant) {
    const int w = g.wide(), h = g.high();
    g.rect(0, 0, w, h, Cell::CaveFloor);
    g.border(0, 0, w, h, Cell::CaveWall, 2);
    g.rect(w / 2 - 3, h / 2 - 2, 6, 4, Cell::Water);
    g.set(w / 2, h - 2, Cell::Stairs);
    g.setObject(w / 2, h - 2, kFirstDoorValue);
    g.scatter(Cell::Rock, Cell::CaveFloor, detail >= 2 ? 9 : 23, 71 + variant);
}

void spa(Grid& g, unsigned detail, unsigned variant) {
    const int w = g.wide(), h = g.high();
    g.rect(0, 0, w, h, Cell::Snow);
    g.border(0, 0, w, h, Cell::Rock, 1);
    g.rect(w / 2 - 5, h / 2 - 4, 10, 8, Cell::Water);
    g.rect(w / 2 - 1, h / 2 + 4, 2, h / 2 - 4, Cell::StonePath);
    // The exit value is set on the bottom-centre border cell without changing the cell, which
    // stays Rock in looks.
    g.setObject(w / 2, h - 1, kFirstDoorValue);
    // Trees are denser at detail 1 and above (one snow cell in 13) than at detail 0 (one in 31).
    g.scatter(Cell::Tree, Cell::Snow, detail >= 1 ? 13 : 31, 83 + variant);
}

}  // namespace

SampleRoom MakeRoom(Design design, unsigned screensWide, unsigned screensHigh, unsigned detail,
                    unsigned variant) {
    // Each screen is 16 x 16 cells, or 32 x 32 tiles. Every map starts as grass, so the room is
    // 2048 tile bytes and 256 object bytes per screen. Flat gets only scattered decoration, seeded
    // with variant.
    Grid grid(static_cast<int>(screensWide) * 16, static_cast<int>(screensHigh) * 16, Cell::Grass);
    switch (design) {
        case Design::Ranch:
            ranch(grid, detail, variant);
            break;
        case Design::Town:
            town(grid, detail, variant);
            break;
        case Design::Mountain:
            mountain(grid, detail, variant);
            break;
        case Design::Road:
            road(grid, detail, variant);
            break;
        case Design::Festival:
            festival(grid, detail, variant);
            break;
        case Design::House:
            interior(grid, Cell::Planks, Cell::Timber, detail, variant, false);
            break;
        case Design::Shop:
            interior(grid, Cell::Checker, Cell::Brick, detail, variant, true);
            break;
        case Design::Barn:
            barn(grid, detail, variant);
            break;
        case Design::Cave:
            cave(grid, detail, variant);
            break;
        case Design::Spa:
            spa(grid, detail, variant);
            break;
        case Design::Flat:
            decorate(grid, detail, variant);
            break;
    }
    return grid.room(screensWide, screensHigh);
}

}  // namespace cli::sample
