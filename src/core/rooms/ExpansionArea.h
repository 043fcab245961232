#pragma once

// The expansion area: the ROM from 2 MiB to 4 MiB, where the suite moves a
// compressed map that outgrew its place. The image grows at the first move;
// a mark at the area's start says the suite made it, and a tag before each
// block it placed there (a signature, the block's length and the length's
// complement) says which parts are used, so that every later run of any of
// the programs knows the free space without a side file.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/Result.h"
#include "core/rooms/AreaCatalogue.h"

namespace rooms {

inline constexpr std::uint32_t kUnexpandedRomSize = kExpansionStart;
inline constexpr std::uint32_t kExpandedRomSize = 0x400000;
// The cartridge header's ROM size byte: 0x0B for 2 MiB, 0x0C for 4 MiB.
inline constexpr std::uint32_t kRomSizeByteOffset = 0x7FD7;
inline constexpr std::uint8_t kExpandedRomSizeByte = 0x0C;

// The suite's mark at the start of the expansion area.
inline constexpr std::array<std::uint8_t, 16> kExpansionMark = {
    'T', 'E', 'S', 'S', 'E', 'L', ' ', 'E', 'X', 'P', 'A', 'N', 'S', 'I', 'O', 'N'};
// A block tag: 4 signature bytes, the length and its complement (words).
inline constexpr std::size_t kBlockTagSize = 8;
inline constexpr std::array<std::uint8_t, 4> kUsedBlockSignature = {'T', 'B', 'L', 'K'};
inline constexpr std::array<std::uint8_t, 4> kFreeBlockSignature = {'T', 'F', 'R', 'E'};

// A block the suite placed in the expansion area, found by its tag.
struct ExpansionBlock {
    std::uint32_t tag = 0;     // ROM offset of its tag
    std::uint32_t length = 0;  // bytes the block owns behind its tag
    bool used = true;          // false once its data moved on
    std::uint32_t data() const { return tag + static_cast<std::uint32_t>(kBlockTagSize); }
    std::uint32_t end() const { return data() + length; }
};

// ROM offsets [start, end) free for a new block, within one bank.
struct FreeSpace {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    std::uint32_t size() const { return end - start; }
};

struct ExpansionLayout {
    bool present = false;                // false: a 2 MiB image, which grows at the first move
    std::vector<ExpansionBlock> blocks;  // used and freed, in ROM order
    std::vector<FreeSpace> free;         // in ROM order
    // The used block whose data start at `data`; nothing for any other offset.
    const ExpansionBlock* usedBlockAt(std::uint32_t data) const;
};

// What the ROM (no copier header) says of its expansion area. Refused,
// saying why, for a ROM of another size than 2 or 4 MiB and for one past
// 2 MiB without the suite's mark. Bytes that neither a tag covers nor zeros
// fill to their bank's end are someone else's: they and all after them are
// never free.
romimage::Result<ExpansionLayout> ReadExpansionArea(std::span<const std::uint8_t> rom);

struct RomWrite {
    std::uint32_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

struct TableMove {
    std::uint32_t target = 0;   // ROM offset of the stream in its new block
    std::uint32_t romSize = 0;  // the ROM's size after the move
    // The mark and size byte (first move), the block's tag and stream, a free
    // tag after it, the freed previous block and every link to the table.
    std::vector<RomWrite> writes;
};

// Plans moving the tile table at `from` (area `area`'s, for the messages)
// into a new block holding `stream`: the first free space of one bank that
// takes the tag and the stream. A table already in a block of the area
// frees that block. Every tile table link of the 46 areas that points to
// `from` points to the new place; the old stream stays as it is. Refused,
// saying why, when the area cannot be read or has no room.
romimage::Result<TableMove> PlanTableMove(std::span<const std::uint8_t> rom, int area,
                                          std::uint32_t from, std::span<const std::uint8_t> stream);

// ROM offsets of the pointers of the tile table links of all areas that
// point to `target`, each once.
std::vector<std::uint32_t> TileTableLinksTo(std::span<const std::uint8_t> rom,
                                            std::uint32_t target);

// A long pointer as the game's own: address 0x8000 and up, bank bit 7 set
// (0xC0-0xFF for the expansion area).
std::array<std::uint8_t, 3> LongPointerTo(std::uint32_t romOffset);

// "moved to XXXXXX", for a table in the expansion area; empty otherwise.
std::string MovedText(std::uint32_t tileTableOffset);

}  // namespace rooms
