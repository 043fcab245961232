#pragma once

// One door's record: where the player appears after walking through it.

#include <array>
#include <cstdint>
#include <string>

#include "core/doors/DoorTable.h"

namespace dorvane {

// 8 bytes: the destination area code, three bytes the editor never changes,
// then the destination X and Y in pixels within the area, little-endian.
struct DoorRecord {
    std::array<std::uint8_t, kDoorRecordSize> bytes{};

    std::uint8_t areaCode() const { return bytes[0]; }
    std::uint16_t x() const { return static_cast<std::uint16_t>(bytes[4] | bytes[5] << 8); }
    std::uint16_t y() const { return static_cast<std::uint16_t>(bytes[6] | bytes[7] << 8); }
    // Bytes 1-3 keep their value.
    void setDestination(std::uint8_t areaCode, std::uint16_t x, std::uint16_t y);

    friend bool operator==(const DoorRecord&, const DoorRecord&) = default;
};

// The two "1/2 a tile" choices: each moves the destination by half a tile.
struct HalfTileOffsets {
    bool right = false;
    bool down = false;
    friend bool operator==(const HalfTileOffsets&, const HalfTileOffsets&) = default;
};

inline constexpr int kTilePixels = 16;
inline constexpr int kHalfTilePixels = 8;

struct Destination {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
};

// Where a door placed on the tile in column tx, row ty (both from 0) puts
// the player: the tile's centre, or with an offset the edge it shares with
// the next tile to the right or below.
Destination DestinationOf(int tx, int ty, HalfTileOffsets offsets);

// "Coming OUT OF the TOWN's Bar: area 00, X 0058, Y 0088": a door and where
// its record leads, for the status line.
std::string DoorSummary(int door, const DoorRecord& record);

}  // namespace dorvane
