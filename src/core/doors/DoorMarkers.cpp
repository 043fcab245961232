/*
 * Turns the door records of an open patch into map markers and into text for the door list.
 * MarkersInView maps each record's pixel destination back to a tile with TileOfPosition and keeps
 * only the tiles inside the view. The text functions build titles from the door table's lists and
 * names, and area names from the available areas.
 */
#include "core/doors/DoorMarkers.h"

#include "core/doors/DoorTable.h"
#include "core/image/HexText.h"
#include "core/rooms/ViewWindow.h"

namespace dorvane {

int TileOfPosition(std::uint16_t position) {
    // Centre 16 tx + 8, right or lower edge 16 tx + 16: both belong to tx.
    const int fromFirstCentre = static_cast<int>(position) - kHalfTilePixels;
    // Subtracting half a tile first puts a centre and its edge in the same tile: for tile 5,
    // centre 88 gives 80 / 16 = 5 and edge 96 gives 88 / 16 = 5. Positions below 8 give -1.
    return fromFirstCentre < 0 ? -1 : fromFirstCentre / kTilePixels;
}

std::vector<DoorMarker> MarkersInView(const PatchSlots& slots, std::uint8_t areaCode,
                                      ViewOrigin origin) {
    std::vector<DoorMarker> markers;
    for (int door = 0; door < kDoorCount; ++door) {
        const DoorRecord& record = slots[static_cast<std::size_t>(door)];
        if (record.areaCode() != areaCode) {
            continue;
        }
        // Converts the tile to view coordinates; the test below keeps it only if it falls within
        // the 16 x 14 cells.
        const int column = TileOfPosition(record.x()) - origin.column;
        const int row = TileOfPosition(record.y()) - origin.row;
        if (column < 0 || column >= rooms::kViewColumns || row < 0 || row >= rooms::kViewRows) {
            continue;
        }
        // `cell` is the row-major view index. x and y are the record's pixels less the origin's
        // pixel offset; for example origin column 10 and record x 168 give x 8.
        markers.push_back({door, std::string(DoorAt(door)->name), column + origin.column,
                           row + origin.row, row * rooms::kViewColumns + column,
                           record.x() - kTilePixels * origin.column,
                           record.y() - kTilePixels * origin.row});
    }
    return markers;
}

std::string AreaNameOfCode(std::uint8_t code) {
    for (const std::string_view entry : AvailableAreas()) {
        if (AvailableAreaCode(entry) == code) {
            // The name starts two characters past '=', skipping "= "; "15 = Small House" gives
            // "Small House".
            return std::string(entry.substr(entry.find('=') + 2));
        }
    }
    return "area " + romimage::PadHex(code, 2);
}

std::string DoorTitle(int door) {
    const auto found = DoorAt(door);
    if (!found) {
        return {};
    }
    for (const DoorList& list : DoorLists()) {
        // Lists hold consecutive door ranges, so the first range containing the door names its
        // page and list.
        if (door >= list.firstDoor && door < list.firstDoor + list.doorCount) {
            return std::string(list.page == DoorPage::ComingOutOf ? "OUT OF " : "ENTERING ") +
                   std::string(list.label) + " " + std::string(found->name);
        }
    }
    return std::string(found->name);
}

std::string DestinationText(const DoorRecord& record) {
    return "to " + AreaNameOfCode(record.areaCode()) + ", x " + std::to_string(record.x()) +
           ", y " + std::to_string(record.y());
}

std::string DoorListText(int door, const DoorRecord& record) {
    return DoorTitle(door) + ": " + DestinationText(record);
}

std::optional<std::pair<int, int>> ListEntryOfDoor(int door) {
    for (int list = 0; list < kDoorListCount; ++list) {
        const DoorList& l = DoorLists()[static_cast<std::size_t>(list)];
        if (door >= l.firstDoor && door < l.firstDoor + l.doorCount) {
            // The list index and the position in it; for example door 30 falls in list 4 (doors
            // 27-35) at position 3.
            return std::pair{list, door - l.firstDoor};
        }
    }
    return std::nullopt;
}

}  // namespace dorvane
