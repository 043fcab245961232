#pragma once

// Where the doors lead, for the map and the door list: which doors of an open
// patch lead into the area in view and where on the view they put the
// player, and each door's destination in words.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/doors/DoorRecord.h"
#include "core/doors/PointerPatch.h"

namespace dorvane {

// The map tile in the view's top-left cell.
struct ViewOrigin {
    int column = 0;
    int row = 0;
};

// A door that leads into the area in view, onto a tile the view shows.
struct DoorMarker {
    int door = 0;
    std::string label;  // the door's name, as its door list shows it
    int column = 0;     // the tile it was placed on
    int row = 0;
    int cell = 0;  // the view cell showing that tile
    // Where the player appears, in view pixels (16 to a tile) from the
    // view's top-left corner: the tile's centre or one of its edges.
    int x = 0;
    int y = 0;
    friend bool operator==(const DoorMarker&, const DoorMarker&) = default;
};

// The tile a door placed at pixel `position` of its area was placed on: the
// one whose centre it is, or whose right or lower edge with a half-tile
// offset.
int TileOfPosition(std::uint16_t position);

// The doors whose record leads into `areaCode` and whose tile lies in the
// 16 x 14 tiles from `origin`, in door order.
std::vector<DoorMarker> MarkersInView(const PatchSlots& slots, std::uint8_t areaCode,
                                      ViewOrigin origin);

// "Small House" for 0x15, "RANCH" for 0x00: the name of the available areas'
// entry; "area 3F" for a code none of them has.
std::string AreaNameOfCode(std::uint8_t code);

// "OUT OF the TOWN's Bar": the door's page, list and name.
std::string DoorTitle(int door);

// "to RANCH, x 88, y 136": where a record leads, the position in pixels.
std::string DestinationText(const DoorRecord& record);

// "OUT OF the TOWN's Bar: to RANCH, x 88, y 136": the door and where
// its record leads, the position in pixels.
std::string DoorListText(int door, const DoorRecord& record);

// The door list and the position in it that stand for the door.
std::optional<std::pair<int, int>> ListEntryOfDoor(int door);

}  // namespace dorvane
