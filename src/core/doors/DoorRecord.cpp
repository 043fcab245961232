/*
 * Writes a door record's destination, works out the pixel position a tile placement gives, and
 * summarises a record in hexadecimal for the status line.
 */
#include "core/doors/DoorRecord.h"

#include "core/image/HexText.h"

namespace dorvane {

// X and Y are stored low byte first, the order x() and y() read them back.
void DoorRecord::setDestination(std::uint8_t code, std::uint16_t toX, std::uint16_t toY) {
    bytes[0] = code;
    bytes[4] = static_cast<std::uint8_t>(toX & 0xFF);
    bytes[5] = static_cast<std::uint8_t>(toX >> 8);
    bytes[6] = static_cast<std::uint8_t>(toY & 0xFF);
    bytes[7] = static_cast<std::uint8_t>(toY >> 8);
}

Destination DestinationOf(int tx, int ty, HalfTileOffsets offsets) {
    // Tile 5 with no offset gives 16 * 5 + 8 = 88, its centre; with the right offset it gives 96,
    // the edge shared with tile 6. TileOfPosition maps both back to 5.
    const int x = kTilePixels * tx + kHalfTilePixels + (offsets.right ? kHalfTilePixels : 0);
    const int y = kTilePixels * ty + kHalfTilePixels + (offsets.down ? kHalfTilePixels : 0);
    // Masking to 16 bits makes positions beyond 0xFFFF wrap instead of failing.
    return {static_cast<std::uint16_t>(x & 0xFFFF), static_cast<std::uint16_t>(y & 0xFFFF)};
}

std::string DoorSummary(int door, const DoorRecord& record) {
    const auto found = DoorAt(door);
    if (!found) {
        return {};
    }
    std::string where;
    for (const DoorList& list : DoorLists()) {
        // There is no break; the lists' ranges do not overlap, so at most one list matches.
        if (door >= list.firstDoor && door < list.firstDoor + list.doorCount) {
            where =
                std::string(list.page == DoorPage::ComingOutOf ? "Coming OUT OF " : "ENTERING ") +
                std::string(list.label) + " " + std::string(found->name);
        }
    }
    return where + ": area " + romimage::PadHex(record.areaCode(), 2) + ", X " +
           romimage::PadHex(record.x(), 4) + ", Y " + romimage::PadHex(record.y(), 4);
}

}  // namespace dorvane
