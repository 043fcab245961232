/*
 * Reads the expansion area that grows a 2 MiB ROM to 4 MiB, and plans moving an area's tile table
 * into it. ReadExpansionArea checks the ROM size and mark, then walks bank by bank from just past
 * the mark. It records tagged blocks (a signature, a 16-bit length and its complement) and merges
 * free space within each bank. PlanTableMove takes the first free space that is large enough and
 * returns writes: the size byte and mark when the area is new, the tagged stream, a free tag over
 * the table's old block, and new pointers for every tile table link. Nothing is written here.
 */
#include "core/rooms/ExpansionArea.h"

#include <algorithm>
#include <optional>

#include "core/image/Addressing.h"
#include "core/image/HexText.h"

namespace rooms {

namespace {

using Bytes = std::vector<std::uint8_t>;
using romimage::kRomBankSize;

constexpr auto kMarkSize = static_cast<std::uint32_t>(kExpansionMark.size());
constexpr auto kTagSize = static_cast<std::uint32_t>(kBlockTagSize);

// Bytes past the end of the ROM read as the zeros the growth brings.
std::uint8_t at(std::span<const std::uint8_t> rom, std::uint32_t offset) {
    // Reading past the end of the data gives 0, so an unexpanded ROM reads like one already grown
    // with zeros.
    return offset < rom.size() ? rom[offset] : 0;
}

std::uint16_t wordAt(std::span<const std::uint8_t> rom, std::uint32_t offset) {
    // Little-endian: the low byte comes first.
    return static_cast<std::uint16_t>(at(rom, offset) | at(rom, offset + 1) << 8);
}

bool matches(std::span<const std::uint8_t> rom, std::uint32_t offset,
             std::span<const std::uint8_t> expected) {
    for (std::size_t k = 0; k < expected.size(); ++k) {
        if (at(rom, offset + static_cast<std::uint32_t>(k)) != expected[k]) {
            return false;
        }
    }
    return true;
}

bool allZero(std::span<const std::uint8_t> rom, std::uint32_t start, std::uint32_t end) {
    // Bytes past the ROM's end count as zero, because the loop stops at rom.size().
    for (std::uint32_t p = start; p < end && p < rom.size(); ++p) {
        if (rom[p] != 0) {
            return false;
        }
    }
    return true;
}

std::uint32_t bankEnd(std::uint32_t offset) {
    // An offset at a bank's start returns the next bank's start, so the result is always greater
    // than the offset.
    return (offset / kRomBankSize + 1) * kRomBankSize;
}

std::string hex6(std::uint32_t offset) {
    return romimage::PadHex(offset, 6);
}

// The block whose tag is at `offset`, when a whole tag of the suite lies
// there and the block ends within the bank.
std::optional<ExpansionBlock> tagAt(std::span<const std::uint8_t> rom, std::uint32_t offset) {
    const std::uint32_t limit = bankEnd(offset);
    if (offset + kTagSize > limit) {
        return std::nullopt;
    }
    const bool used = matches(rom, offset, kUsedBlockSignature);
    if (!used && !matches(rom, offset, kFreeBlockSignature)) {
        return std::nullopt;
    }
    const std::uint16_t length = wordAt(rom, offset + 4);
    const std::uint16_t complement = wordAt(rom, offset + 6);
    // The complement must match: length 0x0010 needs 0xFFEF. A block running past its bank is not
    // a tag, and its bytes are then judged as untagged data.
    if (static_cast<std::uint16_t>(~length) != complement || offset + kTagSize + length > limit) {
        return std::nullopt;
    }
    return ExpansionBlock{offset, length, used};
}

Bytes tagBytes(const std::array<std::uint8_t, 4>& signature, std::uint32_t length) {
    // Tag layout: four signature bytes, the length, then its complement, each low byte first.
    // Length 0x1234 gives 34 12 CB ED.
    const auto complement = static_cast<std::uint16_t>(~length);
    Bytes tag(signature.begin(), signature.end());
    tag.push_back(static_cast<std::uint8_t>(length & 0xFF));
    tag.push_back(static_cast<std::uint8_t>(length >> 8 & 0xFF));
    tag.push_back(static_cast<std::uint8_t>(complement & 0xFF));
    tag.push_back(static_cast<std::uint8_t>(complement >> 8));
    return tag;
}

// Free space joins the free space right before it in the same bank.
void addFree(std::vector<FreeSpace>& free, std::uint32_t start, std::uint32_t end) {
    // Spaces never merge across a bank boundary, so each free space lies within one bank.
    if (!free.empty() && free.back().end == start && start % kRomBankSize != 0) {
        free.back().end = end;
        return;
    }
    free.push_back({start, end});
}

// The blocks and free space behind the mark, bank by bank, up to the first
// byte that is no one's the suite knows.
void walk(std::span<const std::uint8_t> rom, std::uint32_t romEnd, ExpansionLayout& layout) {
    std::uint32_t p = kExpansionStart + kMarkSize;
    // romEnd is the expanded size even for an unexpanded ROM, whose missing bytes read as zero.
    while (p < romEnd) {
        if (const auto block = tagAt(rom, p)) {
            layout.blocks.push_back(*block);
            if (!block->used) {
                addFree(layout.free, block->tag, block->end());
            }
            p = block->end();
            continue;
        }
        // Untagged bytes count as free only if they are zero up to the bank's end. Any other byte
        // ends the walk, so nothing past it is listed as a block or as free.
        const std::uint32_t end = bankEnd(p);
        if (!allZero(rom, p, end)) {
            return;  // someone else's data
        }
        addFree(layout.free, p, end);
        p = end;
    }
}

std::string cannotMove(int area) {
    return "Cannot move the map of " + std::string(AreaName(area)) + ": ";
}

// The writes that put `stream` into `space` behind a used tag, and keep what
// is left of the space findable.
std::vector<RomWrite> placeIn(std::span<const std::uint8_t> rom, const FreeSpace& space,
                              std::span<const std::uint8_t> stream) {
    const auto length = static_cast<std::uint32_t>(stream.size());
    // Needs space.size() >= kTagSize + length, which PlanTableMove's search ensures; a smaller
    // space would wrap this unsigned subtraction.
    const std::uint32_t rest = space.size() - kTagSize - length;
    const std::uint32_t after = space.start + kTagSize + length;
    // A rest too small for a tag of its own belongs to the block.
    const std::uint32_t owned = rest < kTagSize ? length + rest : length;
    std::vector<RomWrite> writes;
    Bytes block = tagBytes(kUsedBlockSignature, owned);
    block.insert(block.end(), stream.begin(), stream.end());
    writes.push_back({space.start, std::move(block)});
    // A rest that is zero up to the bank's end needs no free tag, because the walk finds zeros to
    // a bank's end as free anyway.
    const bool restIsZeroToBankEnd =
        space.end == bankEnd(space.start) && allZero(rom, after, space.end);
    if (rest >= kTagSize && !restIsZeroToBankEnd) {
        // The free tag's length leaves out its own tag bytes.
        writes.push_back({after, tagBytes(kFreeBlockSignature, rest - kTagSize)});
    }
    return writes;
}

std::uint32_t largestFree(const ExpansionLayout& layout) {
    std::uint32_t largest = 0;
    for (const FreeSpace& space : layout.free) {
        largest = std::max(largest, space.size());
    }
    return largest;
}

}  // namespace

// Finds a used block whose data start is `data`, so a table already moved can have its old block
// freed.
const ExpansionBlock* ExpansionLayout::usedBlockAt(std::uint32_t data) const {
    const auto it = std::find_if(blocks.begin(), blocks.end(), [&](const ExpansionBlock& block) {
        return block.used && block.data() == data;
    });
    return it == blocks.end() ? nullptr : &*it;
}

romimage::Result<ExpansionLayout> ReadExpansionArea(std::span<const std::uint8_t> rom) {
    ExpansionLayout layout;
    if (rom.size() == kUnexpandedRomSize) {
        // The whole area will be zeros behind the mark.
        walk(rom, kExpandedRomSize, layout);
        return layout;
    }
    // Any size other than 2 MiB or 4 MiB is refused.
    if (rom.size() != kExpandedRomSize) {
        return romimage::Error{"the image's ROM holds " + std::to_string(rom.size()) +
                                   " bytes: only a 2 MiB ROM (2097152 bytes) is extended, "
                                   "to 4 MiB.",
                               romimage::ErrorCode::Refused};
    }
    if (!matches(rom, kExpansionStart, kExpansionMark)) {
        return romimage::Error{
            "the image was extended past 2 MiB by something else (its "
            "ROM at " +
                hex6(kExpansionStart) + " lacks Tessel's mark), so none of it is known to be free.",
            romimage::ErrorCode::Refused};
    }
    // present tells PlanTableMove that the size byte and the mark are already in place.
    layout.present = true;
    walk(rom, kExpandedRomSize, layout);
    return layout;
}

romimage::Result<TableMove> PlanTableMove(std::span<const std::uint8_t> rom, int area,
                                          std::uint32_t from,
                                          std::span<const std::uint8_t> stream) {
    auto layout = ReadExpansionArea(rom);
    if (!layout) {
        return romimage::Error{cannotMove(area) + layout.error(), layout.code()};
    }
    // The space must hold the tag as well as the stream.
    const std::uint32_t needed = kTagSize + static_cast<std::uint32_t>(stream.size());
    // First fit, in the ascending address order that walk lists spaces in.
    const auto space = std::find_if(layout->free.begin(), layout->free.end(),
                                    [&](const FreeSpace& s) { return s.size() >= needed; });
    if (space == layout->free.end()) {
        return romimage::Error{cannotMove(area) + "it needs " + std::to_string(needed) +
                                   " bytes with its tag, but the largest free space within "
                                   "one bank of the expansion area holds " +
                                   std::to_string(largestFree(*layout)) + ".",
                               romimage::ErrorCode::Refused};
    }
    TableMove move;
    // The table starts right after its tag.
    move.target = space->start + kTagSize;
    move.romSize = kExpandedRomSize;
    if (!layout->present) {
        move.writes.push_back({kRomSizeByteOffset, {kExpandedRomSizeByte}});
        move.writes.push_back(
            {kExpansionStart, Bytes(kExpansionMark.begin(), kExpansionMark.end())});
    }
    for (RomWrite& write : placeIn(rom, *space, stream)) {
        move.writes.push_back(std::move(write));
    }
    if (const ExpansionBlock* previous = layout->usedBlockAt(from)) {
        // Only the signature is overwritten: the length and complement stay, so the old block
        // becomes a free block of the same size. A table outside the expansion area is left where
        // it is.
        move.writes.push_back(
            {previous->tag, Bytes(kFreeBlockSignature.begin(), kFreeBlockSignature.end())});
    }
    const auto pointer = LongPointerTo(move.target);
    for (std::uint32_t link : TileTableLinksTo(rom, from)) {
        move.writes.push_back({link, Bytes(pointer.begin(), pointer.end())});
    }
    return move;
}

std::vector<std::uint32_t> TileTableLinksTo(std::span<const std::uint8_t> rom,
                                            std::uint32_t target) {
    std::vector<std::uint32_t> links;
    for (std::uint32_t area = 0; area < kAreaCount; ++area) {
        // Areas whose header pointer is not a bank $80 address are skipped.
        const std::int32_t header =
            romimage::Bank80ToOffset(wordAt(rom, kHeaderPointerTable + kShortPointerSize * area));
        if (header < 0) {
            continue;
        }
        for (std::uint32_t k = 0; k <= kLastTileTableLink; ++k) {
            const std::uint32_t link =
                static_cast<std::uint32_t>(header) + kFirstLinkOffset + k * kLinkSize;
            if (wordAt(rom, link) != kTileTableTag) {
                continue;
            }
            // The three-byte pointer follows the two-byte tag word.
            const std::uint32_t pointer = link + 2;
            if (romimage::LoRomToOffset(at(rom, pointer), at(rom, pointer + 1),
                                        at(rom, pointer + 2)) == target &&
                std::find(links.begin(), links.end(), pointer) == links.end()) {
                links.push_back(pointer);
            }
            break;  // the game reads the first tile table link only
        }
    }
    return links;
}

std::array<std::uint8_t, 3> LongPointerTo(std::uint32_t romOffset) {
    // Offset 0x208010 lies in bank 0x41 at 0x0010, giving address 0x8010 and the bytes 10 80 C1.
    const std::uint32_t address = (romOffset % kRomBankSize) | kRomBankSize;
    return {static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(0x80 | (romOffset / kRomBankSize))};
}

std::string MovedText(std::uint32_t tileTableOffset) {
    // Tables below the expansion area get no text.
    if (tileTableOffset < kExpansionStart) {
        return {};
    }
    return "moved to " + hex6(tileTableOffset);
}

}  // namespace rooms
