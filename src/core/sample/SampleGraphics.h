#pragma once

// Made-up graphics for the sample image: a set of 4-bit tiles in the SNES
// planar format that every graphics block of the sample shares in its
// layout (so any room can link any full block), and the 117 palettes.

#include <array>
#include <cstdint>
#include <vector>

namespace cli::sample {

// Tile numbers within one graphics block. Rooms link three blocks, at tiles
// 0, 256 and 512 of video memory.
enum Tile : unsigned {
    kBlank,
    kGrass,
    kGrassTufts,
    kFlowersYellow,
    kFlowersRed,
    kSoilTilled,
    kSoil,
    kPath,
    kWater,
    kWaterRipple,
    kRock,
    kCaveFloor,
    kCaveWall,
    kSand,
    kSnow,
    kStonePath,
    kPlanks,
    kCarpet,
    kChecker,
    kBrick,
    kTimberWall,
    kRoof,
    kRoofEdge,
    kWindow,
    kDoorTop,
    kDoorBottom,
    kCounter,
    kFenceRail,
    kFencePost,
    kStairs,
    kShelf,
    kBed,
    kCanopy,
    kTrunk,
    kBush,
    kSprout,
    kTurnip,
    kCorn,
    kFlowerBush,
    kStump,
    kHay,
    kWellStone,
    kFountain,
    kSign,
    kBarrel,
    kFlowerPot,
    kLamp,
    kLog,
    kTileCount
};

// The sub-palette (0-7) a tile is drawn with.
enum SubPalette : unsigned { kGreens, kEarth, kBlues, kGreys, kWood, kWalls, kRoofs, kPlants };
unsigned SubPaletteOf(unsigned tile);

inline constexpr std::size_t kTileBytes = 32;

// `count` tiles of the standard set (all of them when count is kTileCount),
// 32 bytes each; `style` varies the details from block to block.
std::vector<std::uint8_t> MakeTiles(unsigned count, unsigned style);

// 128 colour words of palette k of the palette list (0-116): the same hues
// for every palette, lit by the time of day its name gives.
std::vector<std::uint8_t> MakePalette(unsigned k);

}  // namespace cli::sample
