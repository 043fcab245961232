#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/ImageFile.h"
#include "core/rooms/AreaCatalogue.h"

namespace rooms {

namespace messages {
inline constexpr const char* kFaultyRoom = "Faulty room data.\r\nRoom will not be opened.";
}  // namespace messages

// The 16-byte room header. Bytes without a field are kept as read.
struct RoomHeader {
    std::array<std::uint8_t, kRoomHeaderSize> bytes{};

    static constexpr std::uint8_t kAllowTimeBit = 0x20;

    bool allowTime() const { return (bytes[1] & kAllowTimeBit) != 0; }
    void setAllowTime(bool on);
    std::uint8_t screensWide() const { return bytes[3]; }
    std::uint8_t screensHigh() const { return bytes[4]; }
    void setScreensWide(std::uint8_t value) { bytes[3] = value; }
    void setScreensHigh(std::uint8_t value) { bytes[4] = value; }
    std::uint16_t scrollX() const { return word(10); }
    std::uint16_t scrollY() const { return word(14); }
    void setScrollX(std::uint16_t value) { setWord(10, value); }
    void setScrollY(std::uint16_t value) { setWord(14, value); }

  private:
    std::uint16_t word(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    }
    void setWord(std::size_t at, std::uint16_t value) {
        bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
        bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }
};

using ExitRecord = std::array<std::uint8_t, kExitRecordSize>;

// A link behind the room header: a tag and the ROM offset its long pointer
// names. Tags 0x2000-0x4000 are graphics blocks the game unpacks into video
// memory at that word address; 0x6000 is the tile table.
struct RoomLink {
    std::uint16_t tag = 0;
    std::uint32_t target = 0;
};

// What the image says about one area.
struct RoomDescriptor {
    int area = 0;
    std::uint32_t objectMapOffset = 0;
    std::uint32_t propertyBlockOffset = 0;
    std::uint32_t tileTableOffset = 0;
    std::uint16_t headerPointer = 0;  // v: the header lies at ROM offset v - 0x8000
    std::uint32_t headerOffset = 0;
    RoomHeader header;
    bool compressed = false;
    std::uint16_t sizeWord = 0;  // a compressed room's decompressed size, as its stream says
    AreaKind kind = AreaKind::Other;
    bool kindListed = false;            // the tile table offset is in the kind table
    std::string_view menuSetPrefix;     // the kind table's prefix, when listed
    std::vector<RoomLink> linksBefore;  // the links before the tile table link
};

struct AreaReading {
    // No tile table link among the first seven, or a compressed map whose
    // size disagrees with the header: the room is not opened.
    bool faulty = true;
    std::string sizeProblem;  // why the sizes disagree, when they do
    // The parts of the area's data that lie past the end of the image
    // ("object map at 3FFFFF"): the area can be viewed but not patched.
    std::vector<std::string> pastEnd;
    RoomDescriptor descriptor;
    std::vector<std::uint8_t> propertyBlock;  // the 1024-byte tile property block
};

// The tile table bytes a room's header asks for: screens wide x screens high x 2048.
std::size_t HeaderTableSize(const RoomHeader& header);

// Reads area `area`'s tables, header, links and tile table head.
AreaReading ReadArea(const romimage::ImageFile& image, int area);

// The faulty-room message, with the sizes when they are the fault.
std::string FaultyRoomMessage(const AreaReading& reading);

// What opening the area says when parts of its data lie past the end of the
// image; empty when none do.
std::string PastEndMessage(const AreaReading& reading);

}  // namespace rooms
