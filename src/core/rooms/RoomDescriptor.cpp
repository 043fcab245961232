/*
 * Reads one area's room out of the image into a RoomDescriptor and builds the messages shown when
 * it cannot be opened or patched. ReadArea follows the area's pointer-table entries to the object
 * map, the tile property block and the header. It then walks the links behind the header to the
 * tile table link and decides from the table's head whether it is compressed. A reading stays
 * faulty unless that link is found early enough and a compressed size word matches the header.
 * Parts reaching past the image's end are listed but do not make it faulty.
 */
#include "core/rooms/RoomDescriptor.h"

#include "core/image/Addressing.h"
#include "core/image/HexText.h"
#include "core/rooms/WorkingFile.h"

namespace rooms {

// Only the allow-time bit of byte 1 changes; every other bit is kept.
void RoomHeader::setAllowTime(bool on) {
    bytes[1] = static_cast<std::uint8_t>(on ? bytes[1] | kAllowTimeBit : bytes[1] & ~kAllowTimeBit);
}

namespace {

constexpr std::size_t kStreamHeadSize = 4;  // size word and the zero word
constexpr std::size_t kTableBytesPerScreen = 2048;

std::string hex6(std::uint32_t offset) {
    return romimage::PadHex(offset, 6);
}

// A long pointer's three bytes are turned into a ROM offset.
std::uint32_t readLongPointer(const romimage::ImageFile& image, std::uint32_t romOffset) {
    const auto p = image.read(image.filePosition(romOffset), kLongPointerSize);
    return romimage::LoRomToOffset(p[0], p[1], p[2]);
}

}  // namespace

AreaReading ReadArea(const romimage::ImageFile& image, int area) {
    AreaReading reading;
    const std::uint64_t romSize = image.romSize();
    RoomDescriptor& room = reading.descriptor;
    const auto i = static_cast<std::uint32_t>(area);
    room.area = area;
    room.objectMapOffset = readLongPointer(image, kObjectPointerTable + kLongPointerSize * i);
    room.propertyBlockOffset = readLongPointer(image, kPropertyPointerTable + kLongPointerSize * i);
    reading.propertyBlock =
        image.read(image.filePosition(room.propertyBlockOffset), kTilePropertyBlockSize);

    room.headerPointer =
        image.readWord(image.filePosition(kHeaderPointerTable + kShortPointerSize * i));
    // A negative result means the pointer is not in bank $80. The reading is then returned faulty,
    // with only the object map and property block offsets filled.
    const std::int32_t headerOffset = romimage::Bank80ToOffset(room.headerPointer);
    if (headerOffset < 0) {
        return reading;  // not a bank $80 pointer: nothing there is a room
    }
    room.headerOffset = static_cast<std::uint32_t>(headerOffset);
    const auto header = image.read(image.filePosition(room.headerOffset), kRoomHeaderSize);
    std::copy(header.begin(), header.end(), room.header.bytes.begin());

    // All kMaxLinks links are read at once; each is a two-byte tag followed by a pointer in bytes
    // 2 to 4.
    const auto links =
        image.read(image.filePosition(room.headerOffset + kFirstLinkOffset), kMaxLinks * kLinkSize);
    for (std::size_t k = 0; k < kMaxLinks; ++k) {
        const std::uint8_t* link = links.data() + k * kLinkSize;
        const auto tag = static_cast<std::uint16_t>(link[0] | link[1] << 8);
        if (tag != kTileTableTag) {
            room.linksBefore.push_back({tag, romimage::LoRomToOffset(link[2], link[3], link[4])});
            continue;
        }
        // A tile table link past kLastTileTableLink leaves the reading faulty, and so does having
        // no link with the tag at all.
        if (k > kLastTileTableLink) {
            return reading;
        }
        room.tileTableOffset = romimage::LoRomToOffset(link[2], link[3], link[4]);
        const auto head = image.read(image.filePosition(room.tileTableOffset), kTileTableHeadSize);
        // Zeros read past the end would pass for a compressed head.
        const bool headInside = room.tileTableOffset + kStreamHeadSize <= romSize;
        // The table is compressed only when its head lies inside the image and head bytes 2-3 are
        // zero. The size word from bytes 0-1 is kept only in that case.
        room.compressed = headInside && (head[2] | head[3] << 8) == 0;
        room.sizeWord = room.compressed ? static_cast<std::uint16_t>(head[0] | head[1] << 8) : 0;
        // Unlisted table offsets keep kind Other, kindListed false and an empty prefix.
        if (const auto row = LookUpKind(area, room.tileTableOffset)) {
            room.kind = row->kind;
            room.kindListed = true;
            room.menuSetPrefix = row->menuSetPrefix;
        }
        // A 2 x 1 room needs 4096 bytes, so a size word of 8192 sets sizeProblem and leaves the
        // reading faulty.
        if (room.compressed && room.sizeWord != HeaderTableSize(room.header)) {
            reading.sizeProblem = "The compressed map at " + hex6(room.tileTableOffset) +
                                  " holds " + std::to_string(room.sizeWord) + " bytes, but " +
                                  std::to_string(room.header.screensWide()) + " x " +
                                  std::to_string(room.header.screensHigh()) + " screens need " +
                                  std::to_string(HeaderTableSize(room.header)) + ".";
            return reading;
        }
        // From here on the room opens; parts past the end are only listed.
        reading.faulty = false;

        // For a compressed table only the four-byte stream head is checked against the image size,
        // since the stream's length is not known here.
        const std::size_t objectLength =
            room.compressed ? ObjectMapLength(room.sizeWord) : kPlainObjectMapLength;
        const struct {
            const char* what;
            std::uint32_t offset;
            std::size_t length;
        } parts[] = {
            {"object map", room.objectMapOffset, objectLength},
            {"tile properties", room.propertyBlockOffset, kTilePropertyBlockSize},
            {"tile table", room.tileTableOffset,
             room.compressed ? kStreamHeadSize : kPlainTileTableLength},
        };
        for (const auto& part : parts) {
            // The sum is widened to 64 bits so that offset plus length cannot wrap around.
            if (part.offset + static_cast<std::uint64_t>(part.length) > romSize) {
                reading.pastEnd.push_back(std::string(part.what) + " at " + hex6(part.offset));
            }
        }
        return reading;
    }
    return reading;
}

// Widening before the multiply keeps the product in size_t; 3 x 2 screens give 3 × 2 × 2048 =
// 12288 bytes.
std::size_t HeaderTableSize(const RoomHeader& header) {
    return static_cast<std::size_t>(header.screensWide()) * header.screensHigh() *
           kTableBytesPerScreen;
}

std::string FaultyRoomMessage(const AreaReading& reading) {
    std::string message = messages::kFaultyRoom;
    if (!reading.sizeProblem.empty()) {
        message += "\r\n" + reading.sizeProblem;
    }
    return message;
}

std::string PastEndMessage(const AreaReading& reading) {
    if (reading.pastEnd.empty()) {
        return {};
    }
    const int area = reading.descriptor.area;
    std::string message = "Area " + std::to_string(area) + " (" + std::string(AreaName(area)) +
                          ") lies past the end of the image: it can be viewed but not patched. " +
                          "Past the end: ";
    // Parts are joined with commas, and the message ends with a period: "Past the end: object map
    // at 3FFFFF, tile table at 3FFFF0."
    for (std::size_t k = 0; k < reading.pastEnd.size(); ++k) {
        message += (k == 0 ? "" : ", ") + reading.pastEnd[k];
    }
    return message + ".";
}

}  // namespace rooms
