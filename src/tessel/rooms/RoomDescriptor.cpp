/*
 * Reads one area's room description out of the image. Pointer tables indexed by area number give
 * the object map, the property block and the header. The header's links are then scanned for the
 * tile table link. ReadArea fills an AreaReading step by step and returns early whenever a pointer
 * or link leads nowhere further. reading.faulty is cleared only when a tile table link is found in
 * an allowed slot.
 */
#include "tessel/rooms/RoomDescriptor.h"

#include "romimage/Addressing.h"

namespace rooms {

void RoomHeader::setAllowTime(bool on) {
    // Sets or clears only kAllowTimeBit in the second header byte and keeps the other bits.
    bytes[1] = static_cast<std::uint8_t>(on ? bytes[1] | kAllowTimeBit : bytes[1] & ~kAllowTimeBit);
}

namespace {

std::uint32_t readLongPointer(const romimage::ImageFile& image, std::uint32_t romOffset) {
    const auto p = image.read(image.filePosition(romOffset), kLongPointerSize);
    // The three pointer bytes go to LoRomToOffset in the order they are stored.
    return romimage::LoRomToOffset(p[0], p[1], p[2]);
}

}  // namespace

AreaReading ReadArea(const romimage::ImageFile& image, int area) {
    AreaReading reading;
    RoomDescriptor& room = reading.descriptor;
    const auto i = static_cast<std::uint32_t>(area);
    room.area = area;
    // Each table holds one entry per area, so area 3 is read at the table start plus 3 *
    // kLongPointerSize.
    room.objectMapOffset = readLongPointer(image, kObjectPointerTable + kLongPointerSize * i);
    room.propertyBlockOffset = readLongPointer(image, kPropertyPointerTable + kLongPointerSize * i);
    reading.propertyBlock =
        image.read(image.filePosition(room.propertyBlockOffset), kTilePropertyBlockSize);

    room.headerPointer =
        image.readWord(image.filePosition(kHeaderPointerTable + kShortPointerSize * i));
    const std::int32_t headerOffset = romimage::Bank80ToOffset(room.headerPointer);
    if (headerOffset < 0) {
        return reading;  // not a bank $80 pointer: nothing there is a room
    }
    room.headerOffset = static_cast<std::uint32_t>(headerOffset);
    const auto header = image.read(image.filePosition(room.headerOffset), kRoomHeaderSize);
    std::copy(header.begin(), header.end(), room.header.bytes.begin());

    const auto links =
        image.read(image.filePosition(room.headerOffset + kFirstLinkOffset), kMaxLinks * kLinkSize);
    for (std::size_t k = 0; k < kMaxLinks; ++k) {
        const std::uint8_t* link = links.data() + k * kLinkSize;
        // The tag is the little-endian word in the link's first two bytes; bytes 2 to 4 are a long
        // pointer.
        const auto tag = static_cast<std::uint16_t>(link[0] | link[1] << 8);
        if (tag != kTileTableTag) {
            // Every link before the tile table link is kept in order, together with the offset it
            // points to.
            room.linksBefore.push_back({tag, romimage::LoRomToOffset(link[2], link[3], link[4])});
            continue;
        }
        // A tile table link found after slot kLastTileTableLink ends the reading with faulty not
        // cleared.
        if (k > kLastTileTableLink) {
            return reading;
        }
        room.tileTableOffset = romimage::LoRomToOffset(link[2], link[3], link[4]);
        const auto head = image.read(image.filePosition(room.tileTableOffset), kTileTableHeadSize);
        // The stream counts as compressed when the head's bytes 2 and 3 form a zero word.
        room.compressed = (head[2] | head[3] << 8) == 0;
        // Kind and menu set prefix are filled only when the tile table offset is listed; otherwise
        // kindListed keeps its default.
        if (const auto row = LookUpKind(room.tileTableOffset)) {
            room.kind = row->kind;
            room.kindListed = true;
            room.menuSetPrefix = row->menuSetPrefix;
        }
        reading.faulty = false;
        return reading;
    }
    // Reached when none of the kMaxLinks slots holds the tile table tag.
    return reading;
}

}  // namespace rooms
