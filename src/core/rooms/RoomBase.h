#pragma once

// What a room's working file was loaded from: the bytes of the image that
// decide where and how the room is stored, a hash of the room's stored data
// and the exit records, as the load saw them. A patch is planned from them:
// when the image no longer holds them, the map would be written by a plan
// made for another image, so the patch is refused; an exit the user left as
// loaded is not written, so that another program's change to it stays.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/ImageFile.h"
#include "core/rooms/RoomDescriptor.h"

namespace rooms {

// A run of bytes that decides where or how the room is stored.
struct StoredPiece {
    std::string name;  // "tile table head"
    std::uint32_t offset = 0;
    std::vector<std::uint8_t> bytes;
    friend bool operator==(const StoredPiece&, const StoredPiece&) = default;
};

struct RoomBase {
    std::vector<StoredPiece> placement;
    std::size_t objectMapLength = 0;
    std::size_t tileTableLength = 0;  // decompressed, or plain
    std::size_t storedLength = 0;     // bytes the tile table takes in the image
    bool compressed = false;
    bool decompressionFailed = false;
    std::uint64_t roomHash = 0;       // the object map and the stored tile table
    std::vector<std::uint8_t> exits;  // 8 bytes a slot, slot 0 first
    friend bool operator==(const RoomBase&, const RoomBase&) = default;
};

// How the load took the room's map: its lengths and how it is stored.
struct LoadedLengths {
    std::size_t objectMapLength = 0;
    std::size_t tileTableLength = 0;
    std::size_t storedLength = 0;
    bool decompressionFailed = false;
};

// The bytes the tile table of `room` takes in the image: its stream's for a
// compressed room that decodes, else the plain table's `tileTableLength`.
std::size_t StoredLength(const romimage::ImageFile& image, const RoomDescriptor& room,
                         std::size_t tileTableLength, bool decompressionFailed = false);

// The base of `room` as `image` holds it now.
RoomBase ReadRoomBase(const romimage::ImageFile& image, const RoomDescriptor& room,
                      const LoadedLengths& lengths, std::span<const ExitRecord> exits);

// What of the room's storage the image no longer holds as `base` says
// ("its tile table head at 121B84"); empty when all of it is as loaded.
// `room` is the area as read from `image` now.
std::string StorageChange(const romimage::ImageFile& image, const RoomBase& base,
                          const RoomDescriptor& room);

// "The room data of area 21 (Sm. House) changed in the image after it was
// loaded (its tile table head at 121B84). Load it again."
std::string RoomDataChangedMessage(int area, const std::string& change);

// The record lines that hold a base, and back; nothing for lines that do
// not make a whole base.
std::string FormatRoomBase(const RoomBase& base);
std::optional<RoomBase> ParseRoomBase(const std::vector<std::string_view>& lines);

}  // namespace rooms
