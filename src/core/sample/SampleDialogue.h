#pragma once

// The dialogue of the sample image: readable farm-life messages in the game's
// stored form (16-bit little-endian words), laid out the way the game keeps
// its dialogue, so that the dialogue editor and its tests have a full-sized
// block to work on without a real cartridge.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cli {

// Where the sample image keeps its dialogue, and how many table entries it has.
constexpr std::uint32_t kSampleDialogueStart = 0x1B0000;
constexpr std::size_t kSampleDialogueEntries = 1176;

struct SampleDialogue {
    std::vector<std::uint8_t> block;          // stored bytes, placed at the block's ROM offset
    std::vector<std::uint32_t> entryOffsets;  // ROM offset of each entry's piece, ascending
};

// entryCount pieces in table order from blockStart: whole messages (ending in
// FFFF), questions (ending in FFFE n) and, after each question, its n answers
// (each ending in FFFF). No piece crosses a 32 KiB bank boundary; one that
// would starts at the boundary, with zero bytes before it. The same bytes
// every time.
SampleDialogue BuildSampleDialogue(std::uint32_t blockStart, std::size_t entryCount);

}  // namespace cli
