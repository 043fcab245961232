/*
 * Checks the expansion area that holds moved tile tables from 0x200000 onward: LoROM long pointers
 * into it, reading its layout of tagged blocks and per-bank free space, and planning table moves.
 * Each move test builds an image and asks PlanTableMove for a TableMove. It writes the move with
 * apply, then reads the image back with ReadExpansionArea or TileTableLinksTo, so planning and
 * reading are checked against each other. A block is an 8-byte tag followed by its data, and the
 * tests expect no block to span two banks.
 */
#include "core/rooms/ExpansionArea.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/image/Addressing.h"
#include "support/SampleData.h"
#include "support/TestRom.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace rooms;
using testsupport::AreaLayout;
using testsupport::TestRom;

// One LoROM bank maps 0x8000 bytes of the image, so blocks and free ranges are counted in these
// steps.
constexpr std::uint32_t kBank = 0x8000;
// The first tag sits 16 bytes past kExpansionStart, after the room kept for kExpansionMark; with
// the area at 0x200000 (the C0:8018 pointer below) that is 0x200010.
constexpr std::uint32_t kFirstTag = kExpansionStart + 16;

// Writes a planned move the way a caller would: first resize to romSize with zero fill, then copy
// each write. The ASSERT stops on a write that would run past the end, though it returns only from
// this helper.
void apply(Bytes& rom, const TableMove& move) {
    rom.resize(move.romSize, 0);
    for (const RomWrite& write : move.writes) {
        ASSERT_LE(write.offset + write.bytes.size(), rom.size());
        std::copy(write.bytes.begin(), write.bytes.end(), rom.begin() + write.offset);
    }
}

// Reads the three-byte little-endian LoROM pointer stored at pointer and turns it back into an
// image offset.
std::uint32_t linkTarget(const Bytes& rom, std::uint32_t pointer) {
    return romimage::LoRomToOffset(rom[pointer], rom[pointer + 1], rom[pointer + 2]);
}

// Three areas: two sharing one table, a third with its own.
TestRom sharedTables() {
    TestRom rom;
    rom.setArea(12, {0x138000, 0x130000, 0x124FAB, 0xA000, 2, 2});
    rom.setArea(13, {0x139000, 0x130000, 0x124FAB, 0xA040, 2, 2});
    rom.setArea(21, {0x13A000, 0x130400, 0x12145C, 0xA080, 1, 1});
    return rom;
}

// Each case is checked both ways. For 0x12145C, bank 0x24 gets bit seven set to give 0xA4, and the
// address is 0x8000 + 0x145C = 0x945C, stored low byte first as 5C 94 A4. 0x3FFFFF becomes FF FF
// FF. MovedText is empty for an offset below the area.
TEST(ExpansionArea, LongPointersKeepBankBitSeven) {
    const struct {
        std::uint32_t offset;
        std::array<std::uint8_t, 3> pointer;
    } cases[] = {
        {0x12145C, {0x5C, 0x94, 0xA4}}, {0x200000, {0x00, 0x80, 0xC0}},
        {0x200010, {0x10, 0x80, 0xC0}}, {0x3F0000, {0x00, 0x80, 0xFE}},
        {0x3FFFFF, {0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LongPointerTo(c.offset), c.pointer) << c.offset;
        EXPECT_EQ(romimage::LoRomToOffset(c.pointer[0], c.pointer[1], c.pointer[2]), c.offset);
    }
    EXPECT_EQ(MovedText(0x200018), "moved to 200018");
    EXPECT_EQ(MovedText(0x12145C), "");
}

TEST(ExpansionArea, A2MiBRomIsFreeBehindTheMarkInEveryBank) {
    // A zero-filled 2 MiB image has no mark yet, yet each of the 64 banks the expansion would add
    // is already reported free. The first starts at kFirstTag, leaving room for the mark, and the
    // last ends at 0x400000.
    const auto layout = ReadExpansionArea(Bytes(0x200000, 0));
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->present);
    ASSERT_EQ(layout->free.size(), 64u);
    EXPECT_EQ(layout->free[0].start, kFirstTag);
    EXPECT_EQ(layout->free[0].end, kExpansionStart + kBank);
    EXPECT_EQ(layout->free[63].start, 0x3F8000u);
    EXPECT_EQ(layout->free[63].end, 0x400000u);
}

TEST(ExpansionArea, OtherSizesAndForeignExtensionsAreRefused) {
    // Only 2 MiB and 4 MiB images are accepted. A 4 MiB image without kExpansionMark is refused
    // with an error saying it was extended by something else.
    EXPECT_FALSE(ReadExpansionArea(Bytes(0x300000, 0)));
    EXPECT_FALSE(ReadExpansionArea(Bytes(0x100000, 0)));
    const auto foreign = ReadExpansionArea(Bytes(0x400000, 0));
    ASSERT_FALSE(foreign);
    EXPECT_NE(foreign.error().find("by something else"), std::string::npos);
}

TEST(ExpansionArea, TheFirstMoveGrowsTheRomAndRepointsEverySharedLink) {
    // Areas 12 and 13 both link to 0x124FAB, so moving area 12's table must repoint both links and
    // leave area 21's link alone.
    const TestRom test = sharedTables();
    Bytes rom = test.bytes;
    const auto shared = TileTableLinksTo(rom, 0x124FAB);
    ASSERT_EQ(shared.size(), 2u);
    const auto own = TileTableLinksTo(rom, 0x12145C);
    ASSERT_EQ(own.size(), 1u);

    const Bytes stream = testsupport::RandomBytes(3000, 1);
    // The first move grows the image to kExpandedRomSize, sets the header's size byte and writes
    // the mark, all in the same TableMove as the block itself.
    const auto move = PlanTableMove(rom, 12, 0x124FAB, stream);
    ASSERT_TRUE(move) << move.error();
    EXPECT_EQ(move->target, kFirstTag + kBlockTagSize);
    EXPECT_EQ(move->romSize, kExpandedRomSize);
    Bytes expected = rom;
    expected.resize(kExpandedRomSize, 0);
    expected[kRomSizeByteOffset] = 0x0C;
    std::copy(kExpansionMark.begin(), kExpansionMark.end(), expected.begin() + kExpansionStart);
    const Bytes tag = {'T', 'B', 'L', 'K', 0xB8, 0x0B, 0x47, 0xF4};  // 3000 and its complement
    // The length 3000 is 0x0BB8, stored as B8 0B, and its complement 0xF447 is stored as 47 F4.
    std::copy(tag.begin(), tag.end(), expected.begin() + kFirstTag);
    std::copy(stream.begin(), stream.end(), expected.begin() + kFirstTag + kBlockTagSize);
    for (std::uint32_t link : shared) {
        // C0:8018 is the LoROM pointer to 0x200018, where the stream starts, 8 bytes after the
        // first tag.
        const Bytes pointer = {0x18, 0x80, 0xC0};
        std::copy(pointer.begin(), pointer.end(), expected.begin() + link);
    }
    apply(rom, *move);
    EXPECT_EQ(rom, expected);
    EXPECT_EQ(linkTarget(rom, own[0]), 0x12145Cu);

    const auto layout = ReadExpansionArea(rom);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->present);
    ASSERT_EQ(layout->blocks.size(), 1u);
    // usedBlockAt finds a block by its data offset, the value the links now hold.
    EXPECT_EQ(layout->usedBlockAt(move->target)->length, 3000u);
}

TEST(ExpansionArea, BlocksFillABankThenStartAtTheNext) {
    Bytes rom(0x200000, 0);
    std::vector<ExpansionBlock> placed;
    const Bytes stream = testsupport::RandomBytes(11000, 2);
    // Two blocks of 11008 bytes fit a bank, a third does not.
    for (int k = 0; k < 20; ++k) {
        // Each call names a different old offset that no link points to, so nothing is freed or
        // repointed and all 20 blocks stay, filling ten banks.
        const auto move = PlanTableMove(rom, 21, 0x100000 + static_cast<std::uint32_t>(k), stream);
        ASSERT_TRUE(move) << move.error();
        apply(rom, *move);
        // k / 2 picks the bank and k % 2 the first or second block in it; only the first bank
        // starts 16 bytes in. For k = 1 the target is 0x200010 + 8 + 11008 = 0x202B18.
        const std::uint32_t bank = kExpansionStart + static_cast<std::uint32_t>(k / 2) * kBank;
        const std::uint32_t start = k / 2 == 0 ? kFirstTag : bank;
        EXPECT_EQ(move->target, start + kBlockTagSize + (k % 2) * (11000 + kBlockTagSize)) << k;
        // The tag and the block's last data byte must lie in the same bank.
        EXPECT_EQ((move->target - kBlockTagSize) / kBank, (move->target + 10999) / kBank) << k;
    }
    const auto layout = ReadExpansionArea(rom);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->blocks.size(), 20u);
    for (std::size_t k = 1; k < layout->blocks.size(); ++k) {
        // Blocks come back in image order, without overlap.
        EXPECT_LE(layout->blocks[k - 1].end(), layout->blocks[k].tag);
    }
}

TEST(ExpansionArea, ARestTooSmallForATagBelongsToTheBlock) {
    Bytes rom(0x200000, 0);
    // 32740 bytes: after the 16-byte mark and the 8-byte tag, 4 bytes of the bank remain. That is
    // too few for another tag, so they are counted into the block's length.
    const Bytes stream = testsupport::RandomBytes(kBank - 16 - 8 - 4, 3);
    const auto move = PlanTableMove(rom, 21, 0x12145C, stream);
    ASSERT_TRUE(move);
    apply(rom, *move);
    const auto layout = ReadExpansionArea(rom);
    ASSERT_EQ(layout->blocks.size(), 1u);
    EXPECT_EQ(layout->blocks[0].length, stream.size() + 4);
    EXPECT_EQ(layout->blocks[0].end(), kExpansionStart + kBank);
}

TEST(ExpansionArea, MovingAgainFreesTheBlockAndLeavesTheRestFindable) {
    TestRom test = sharedTables();
    Bytes rom = test.bytes;
    // Area 21's table goes to a 2000-byte block, then moves from that block to a 3000-byte one,
    // which frees the first.
    const auto first = PlanTableMove(rom, 21, 0x12145C, testsupport::RandomBytes(2000, 4));
    apply(rom, *first);
    const auto second = PlanTableMove(rom, 21, first->target, testsupport::RandomBytes(3000, 5));
    ASSERT_TRUE(second);
    apply(rom, *second);
    EXPECT_EQ(linkTarget(rom, TileTableLinksTo(rom, second->target).at(0)), second->target);
    // No link points at the old block any more.
    EXPECT_TRUE(TileTableLinksTo(rom, first->target).empty());

    // A smaller table takes the freed block; the rest of it stays a free block.
    const auto third = PlanTableMove(rom, 12, 0x124FAB, testsupport::RandomBytes(1000, 6));
    ASSERT_TRUE(third);
    // The freed block at the area's start is reused rather than space further on.
    EXPECT_EQ(third->target, first->target);
    apply(rom, *third);
    const auto layout = ReadExpansionArea(rom);
    ASSERT_TRUE(layout);
    // There are three blocks: area 12's 1000 bytes, a free block made of the remaining 1000 bytes
    // with its own tag, and area 21's 3000-byte block.
    ASSERT_EQ(layout->blocks.size(), 3u);
    EXPECT_TRUE(layout->blocks[0].used);
    EXPECT_EQ(layout->blocks[0].length, 1000u);
    EXPECT_FALSE(layout->blocks[1].used);
    EXPECT_EQ(layout->blocks[1].end(), layout->blocks[2].tag);
    EXPECT_EQ(layout->blocks[2].data(), second->target);
    ASSERT_FALSE(layout->free.empty());
    // A free range starts at the free block's tag, so the tag's 8 bytes count as free space.
    EXPECT_EQ(layout->free[0].start, layout->blocks[1].tag);
}

TEST(ExpansionArea, DataWithoutTheSuitesTagIsNeverFree) {
    // A 4 MiB image that already has the mark counts as expanded.
    Bytes rom(0x400000, 0);
    std::copy(kExpansionMark.begin(), kExpansionMark.end(), rom.begin() + kExpansionStart);
    // A block, then bytes nobody tagged (a tag with a wrong complement).
    const Bytes tag = {'T', 'B', 'L', 'K', 0x10, 0x00, 0xEF, 0xFF};
    std::copy(tag.begin(), tag.end(), rom.begin() + kFirstTag);
    const Bytes bad = {'T', 'F', 'R', 'E', 0x10, 0x00, 0x00, 0x00};
    std::copy(bad.begin(), bad.end(), rom.begin() + kFirstTag + 8 + 0x10);
    const auto layout = ReadExpansionArea(rom);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->blocks.size(), 1u);
    EXPECT_TRUE(layout->free.empty());
    // With no tagged free space, even 100 bytes (108 with the tag) find no room, and the message
    // names the area.
    const auto move = PlanTableMove(rom, 21, 0x12145C, Bytes(100, 1));
    ASSERT_FALSE(move);
    EXPECT_EQ(move.error(),
              "Cannot move the map of Sm. House: it needs 108 bytes with its tag, but the largest "
              "free space within one bank of the expansion area holds 0.");
}

TEST(ExpansionArea, AStreamLargerThanABankIsRefused) {
    // A 0x8000-byte stream plus its 8-byte tag needs 32776 bytes. That is more than a whole bank
    // of 32768, so no bank can take it.
    const auto move = PlanTableMove(Bytes(0x200000, 0), 11, 0x125C7E, Bytes(0x8000, 1));
    ASSERT_FALSE(move);
    EXPECT_EQ(move.error(),
              "Cannot move the map of Egg Festival: it needs 32776 bytes with its tag, but the "
              "largest free space within one bank of the expansion area holds 32768.");
}

}  // namespace
