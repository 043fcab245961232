#pragma once

// Where the dialogue lies in the image and how it is read and laid out: the
// pointer table, the text block, the free space after it. Pure functions over
// bytes already read, so that they can be tested and fuzzed without files.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/dialogue/TextCodec.h"
#include "core/image/Result.h"

namespace dialogue {

using LongPointer = std::array<std::uint8_t, 3>;  // low byte, high byte, bank

// Fixed places (ROM offsets).
inline constexpr std::uint32_t kTableAddressAt = 0x019399;      // read at open, written at save
inline constexpr std::uint32_t kTableAddressCopyAt = 0x0193A3;  // written at save only
inline constexpr std::uint32_t kOriginalTable = 0x019BF6;
inline constexpr std::size_t kOriginalEntries = 1176;
inline constexpr std::size_t kOriginalTableBytes = 3 * kOriginalEntries;
inline constexpr std::uint32_t kMovedTable = 0x1ACB70;
inline constexpr LongPointer kMovedTableAddress = {0x70, 0xCB, 0xB5};

inline constexpr std::uint32_t kBankSize = 0x8000;  // no message crosses a multiple of this
inline constexpr std::size_t kChunkSize = 1024;     // the block is read in chunks of this
inline constexpr std::size_t kEntrySize = 3;
// Long pointers reach ROM offsets below this.
inline constexpr std::uint32_t kAddressableRom = 0x400000;
// Longest stored message: its length is kept in a signed 16-bit count.
inline constexpr std::size_t kLongestPiece = 32767;

// The map editor's password fields: never written by a save; the text
// block goes on in the zero bytes after them.
struct RomRange {
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::uint32_t end() const { return start + length; }
};
inline constexpr std::array<RomRange, 2> kPasswordFields{{{0x1EECEE, 1}, {0x1FFE00, 10}}};

// A ROM offset as messages give it: "0x1B0000".
std::string RomText(std::uint64_t offset);

// The long pointer written for a ROM offset below 0x400000: bank $80 and up,
// address $8000 and up.
LongPointer OffsetToLoRom(std::uint32_t romOffset);

// `pointer` with bank bit 7 and address bit 15 as `form` has them: the bits
// the game ignores, which a table keeps alike from entry to entry.
LongPointer InFormOf(LongPointer pointer, const LongPointer& form);

// The entries of the pointer table at file position `tableOffset` of `file`:
// each belongs while its bank is the previous entry's or the next one (the
// first always does), and while it lies wholly inside the file.
struct TableEntries {
    std::vector<std::int32_t> offsets;  // ROM offsets of the targets
    std::vector<LongPointer> stored;    // the entries' bytes as found
    // The bytes where the scan stopped; nothing when the file ended there.
    std::optional<LongPointer> stop;
};
TableEntries ScanTable(std::span<const std::uint8_t> file, std::uint64_t tableOffset);

// Why a scanned table looks cut short, fit to show the user: it ended before
// the game's 1176 entries, neither at zero bytes nor where the text begins
// (a damaged entry, not the end of the table). Empty for a table that looks
// whole. `tableOffset` is the table's file position.
std::string TableDamage(const TableEntries& table, std::uint64_t tableOffset,
                        std::int16_t headerSize);

// How many bytes of the block starting at file position `blockStart` are
// read: whole 1024-byte chunks, each while its start plus 1024 is less than
// the file's length.
std::size_t BlockLength(std::uint64_t blockStart, std::uint64_t fileLength);

// The dialogue as read: a piece for every listed entry, read from that entry's
// own place, then the pieces that follow the last listed one.
struct LoadedDialogue {
    std::vector<TextPiece> pieces;
    std::uint32_t blockStart = 0;  // ROM offset of entry 0's piece
    std::uint32_t blockEnd = 0;    // end of the bytes read
    std::uint32_t textEnd = 0;     // end of the furthest listed piece
    std::uint32_t freeEnd = 0;     // end of the zero bytes after it that text may use
};

// Reads the pieces of `entryOffsets` from the image `file` (header of
// `headerSize` bytes). A listed piece runs from its entry's offset to its end
// word (or its question and answer count); what lies between two pieces is
// not text. Fails, with a message for the user, when an entry lies outside
// the block or its piece does not end inside it. `table`: the user's
// characters, read as TextCodec reads them.
romimage::Result<LoadedDialogue> ReadDialogue(std::span<const std::uint8_t> file,
                                              std::int16_t headerSize,
                                              std::span<const std::int32_t> entryOffsets,
                                              const CharacterTable* table = nullptr);

// Where pieces of the given stored lengths go: in order from `blockStart`,
// each at the next bank boundary when it would cross one, and right after a
// password field when it would run into one.
struct Layout {
    std::vector<std::uint32_t> offsets;
    std::uint32_t end = 0;
};
Layout LayOutPieces(std::uint32_t blockStart, std::span<const std::size_t> lengths);

// The parts of the bytes `block`, to be written from ROM offset `from`, that
// lie outside the password fields: each (ROM offset, bytes).
std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> AroundPasswordFields(
    std::uint32_t from, const std::vector<std::uint8_t>& block);

}  // namespace dialogue
