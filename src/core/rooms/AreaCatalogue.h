#pragma once

// Where the image keeps each area's data, and the fixed lists that name and
// classify the areas.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rooms {

inline constexpr int kAreaCount = 46;

// The area list, indexed by area number.
std::string_view AreaName(int area);

// The three area tables (ROM offsets of entry 0) and their entry sizes.
inline constexpr std::uint32_t kObjectPointerTable = 0x13174;    // long pointers
inline constexpr std::uint32_t kPropertyPointerTable = 0x13294;  // long pointers
inline constexpr std::uint32_t kHeaderPointerTable = 0x2A7C;     // bank $80 words
inline constexpr std::uint32_t kLongPointerSize = 3;
inline constexpr std::uint32_t kShortPointerSize = 2;

inline constexpr std::size_t kRoomHeaderSize = 16;
// The first link starts one byte before the header's end: header byte 15 is
// also the low byte of the first link's tag.
inline constexpr std::size_t kFirstLinkOffset = 15;
inline constexpr std::size_t kLinkSize = 5;
inline constexpr std::size_t kMaxLinks = 8;
inline constexpr std::size_t kLastTileTableLink = 6;  // the tag must be among the first 7
inline constexpr std::uint16_t kTileTableTag = 0x6000;
inline constexpr std::size_t kTileTableHeadSize = 5;

inline constexpr std::size_t kTilePropertyBlockSize = 1024;
inline constexpr std::size_t kExitRecordSize = 8;

// Where "Patch to Game" writes the ranch's object count, and the bytes that
// real images keep there instead (program code).
inline constexpr std::uint32_t kRanchCountOffset = 0x1AB8E;
inline constexpr std::array<std::uint8_t, 2> kRanchCountCode = {0xE2, 0x20};
inline constexpr std::uint8_t kRanchCountLowest = 0x70;
inline constexpr std::uint8_t kRanchCountHighest = 0x7A;

// The order indexes the kind tables of the catalogue.
enum class AreaKind { Ranch, Mountain, Town, Other };

std::string_view KindName(AreaKind kind);
// The working file's extension: ".QVR", ".QVM", ".QVT" or ".CMP".
std::string_view WorkingFileExtension(AreaKind kind);
// ROM offsets of the kind's exit record slots, slot 0 first; Other has one
// slot that no ROM offset belongs to (an empty list here).
std::span<const std::uint32_t> ExitSlotOffsets(AreaKind kind);
// 6, 4, 10 or 1.
std::size_t ExitSlotCount(AreaKind kind);

// The menu-set prefixes, in the order the menu-set list shows them.
std::span<const std::string_view> MenuSetPrefixes();

struct KindRow {
    std::uint32_t tileTableOffset;
    std::string_view menuSetPrefix;
    AreaKind kind;
};

// The kind table's row for a tile table ROM offset; nothing for an offset it
// does not list.
std::optional<KindRow> LookUpKind(std::uint32_t tileTableOffset);

// The ROM past the game's 2 MiB: where the suite moves maps that outgrew
// their place.
inline constexpr std::uint32_t kExpansionStart = 0x200000;

// Where area `area`'s tile table lies in the game as shipped. A table moved
// into the expansion area keeps the kind that place gives it.
std::uint32_t UnmovedTileTable(int area);

// The kind row of a tile table at `tileTableOffset` for area `area`: its
// own row, or for a table moved into the expansion area the row of the
// area's unmoved table.
std::optional<KindRow> LookUpKind(int area, std::uint32_t tileTableOffset);

}  // namespace rooms
