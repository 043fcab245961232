#pragma once

// The game's door table and the fixed lists the door editor shows: the 58
// doors (where each record lies and what it is called), the eight door
// lists, the areas a door can lead to and the three maps a door is placed on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/rooms/AreaCatalogue.h"

namespace dorvane {

inline constexpr int kDoorCount = 58;
inline constexpr std::size_t kDoorRecordSize = 8;
// The table's 58 records fill these ROM offsets, in an order of their own.
inline constexpr std::uint32_t kDoorTableStart = 0x36F5;
inline constexpr std::uint32_t kDoorTableEnd = 0x38C4;  // last byte

enum class DoorPage { ComingOutOf, Entering };

struct Door {
    std::uint32_t romOffset;
    std::string_view name;
};

// Door i, 0-57, in the editor's own order; nothing past the end.
std::optional<Door> DoorAt(int door);
std::span<const Door, kDoorCount> Doors();

// A door list: one of the four of each door page, its doors consecutive
// from `firstDoor`.
struct DoorList {
    DoorPage page;
    std::string_view label;
    int firstDoor;
    int doorCount;
};

inline constexpr int kDoorListCount = 8;
inline constexpr int kListsPerPage = 4;
std::span<const DoorList, kDoorListCount> DoorLists();

// The door that entry `position` of list `list` stands for; nothing when the
// list or the position is out of range.
std::optional<int> DoorOfListEntry(int list, int position);

inline constexpr std::string_view kComingOutOfTitle = "DOORS  -  Coming OUT OF";
inline constexpr std::string_view kEnteringTitle = "DOORS  -  ENTERING";

// The areas a door can lead to: "00 = RANCH" ... "31 = Mountain Top".
inline constexpr int kAvailableAreaCount = 28;
std::span<const std::string_view, kAvailableAreaCount> AvailableAreas();
// The entry's code: its first two characters read as hexadecimal.
std::uint8_t AvailableAreaCode(std::string_view entry);
// The name the caption shows: the entry from its sixth character on, in upper case.
std::string AvailableAreaName(std::string_view entry);

// The three maps a door can be placed on.
enum class MapKind { Ranch, Mountain, Town };

struct MapKindInfo {
    std::string_view item;     // its "&Open Area" menu item
    rooms::AreaKind areaKind;  // names the working file it is drawn from
    std::uint8_t areaCode;
    std::string_view areaName;
    int verticalMaximum;    // in steps of six rows
    int horizontalMaximum;  // in columns
};

const MapKindInfo& MapKindOf(MapKind kind);
inline constexpr std::array<MapKind, 3> kMapKinds = {MapKind::Ranch, MapKind::Mountain,
                                                     MapKind::Town};

}  // namespace dorvane
