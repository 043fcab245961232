/*
 * Tests the restore points kept beside an image file. Each write through ImageFile saves the image
 * as it was before; ListRestorePoints lists them newest first, numbered from 1; RestorePointBytes
 * returns one; RestoreImage writes one back as a write of its own. Before each test the fixture
 * writes a patterned 0x18000-byte image into a temporary folder. writeByte opens the image anew
 * for every one-byte write and returns the bytes from before it, so a test can compare them with
 * what a restore point holds. The tests also cover pruning to kRestorePointsKept, sharing of
 * blocks, damaged records and blocks, and numbers out of range.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/image/ImageFile.h"
#include "core/image/RestorePoints.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using romimage::ErrorCode;
using romimage::ImageFile;
using romimage::KnownImage;
using testsupport::Bytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

class RestorePoints : public ::testing::Test {
  protected:
    void SetUp() override {
        for (std::size_t i = 0; i < original_.size(); ++i) {
            // Adding i >> 11 changes the pattern every 0x800 bytes, so the three 0x8000 banks
            // differ from one another and no block of one repeats another.
            original_[i] = static_cast<std::uint8_t>(i * 29 + (i >> 11));
        }
        WriteBytes(path_, original_);
    }

    // One write of one byte at `position`; the image as it was before it.
    Bytes writeByte(std::uint64_t position, std::uint8_t value, const std::string& action) {
        // The file is read before it is opened, so the bytes returned are exactly the image this
        // write replaces. EXPECT is used rather than ASSERT because gtest's ASSERT macros can only
        // return from void functions.
        const Bytes before = ReadBytes(path_);
        auto image = ImageFile::open(path_);
        EXPECT_TRUE(image.ok());
        EXPECT_TRUE(image->write(position, Bytes{value}, action).ok());
        return before;
    }

    std::vector<romimage::RestorePoint> points() {
        // Returns an empty list rather than failing when no write has happened yet, as
        // AMissingRestorePointIsRefused relies on.
        auto history = romimage::ListRestorePoints(path_);
        EXPECT_TRUE(history.ok()) << history.error();
        return history->points;
    }

    TempDir dir_;
    // dir_ is declared before path_, and members are initialised in declaration order, so the
    // folder exists when path_ is built from it.
    fs::path path_ = dir_ / "game.sfc";
    // 0x18000 bytes are three 0x8000 banks, so writes at 0x200, 0x8200 and 0x10200 each land in a
    // different bank.
    Bytes original_ = Bytes(0x18000);
};

TEST_F(RestorePoints, EachWriteKeepsTheImageBeforeItAndARestoreBringsItBack) {
    std::vector<Bytes> before;
    before.push_back(writeByte(0x100, 1, "Patch to Game, area 21"));
    before.push_back(writeByte(0x9100, 2, "Save Dialogue"));
    before.push_back(writeByte(0x11100, 3, "Set Password"));
    const auto listed = points();
    ASSERT_EQ(listed.size(), 3u);
    // Number 1 is the newest point, the one taken before "Set Password", the last write.
    EXPECT_EQ(listed[0].number, 1);
    EXPECT_EQ(listed[0].action, "Set Password");
    EXPECT_EQ(listed[2].action, "Patch to Game, area 21");
    EXPECT_EQ(listed[0].time.size(), std::string("2026-12-12 15.04.11").size());
    EXPECT_TRUE(
        fs::exists(romimage::HistoryFolder(path_) / (listed[2].time + " Patch to Game, area 21")));
    // Point n holds the image from before the nth-newest write. n = 1 gives before[2] (before "Set
    // Password"); n = 3 gives before[0], the untouched image.
    for (int n = 1; n <= 3; ++n) {
        const auto bytes = romimage::RestorePointBytes(path_, n);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        EXPECT_EQ(bytes.value(), before[3 - static_cast<std::size_t>(n)]) << n;
    }
    EXPECT_EQ(before[0], original_);

    const Bytes latest = ReadBytes(path_);
    // Point 3 is the oldest, so restoring it brings back the image from SetUp.
    const auto restored = romimage::RestoreImage(KnownImage(path_), 3);
    ASSERT_TRUE(restored.ok()) << restored.error();
    EXPECT_EQ(ReadBytes(path_), original_);
    // The restore is a write of its own: it can be taken back.
    const auto after = points();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(after[0].action, "Restore to before " + listed[2].time + " Patch to Game, area 21");
    // The restore itself made a new point 1, holding the image from before the restore, so
    // restoring it returns to latest.
    ASSERT_TRUE(romimage::RestoreImage(KnownImage(path_), 1).ok());
    EXPECT_EQ(ReadBytes(path_), latest);
}

TEST_F(RestorePoints, ARestoreGivesBackAnImageOfAnotherSize) {
    writeByte(0x10, 1, "Edit");
    const Bytes small = ReadBytes(path_);
    Bytes larger = small;
    // 0x8000 more bytes makes the image a fourth bank larger, so the restore must shrink the file
    // and not only overwrite bytes.
    larger.resize(small.size() + 0x8000, 0);
    auto image = ImageFile::open(path_);
    ASSERT_TRUE(image->replace(larger, "Expand").ok());
    EXPECT_EQ(ReadBytes(path_), larger);
    // Point 1 was taken before "Expand", so it holds the smaller image.
    ASSERT_TRUE(romimage::RestoreImage(KnownImage(path_), 1).ok());
    EXPECT_EQ(ReadBytes(path_), small);
}

TEST_F(RestorePoints, TheNewestHundredAreKeptAndUnusedBlocksGo) {
    // 103 writes cycle over three banks (k % 3). The three oldest, "Edit 0" to "Edit 2", must be
    // pruned once kRestorePointsKept points exist.
    for (int k = 0; k < 103; ++k) {
        writeByte(0x200 + static_cast<std::uint64_t>(k % 3) * 0x8000, static_cast<std::uint8_t>(k),
                  "Edit " + std::to_string(k));
    }
    const auto listed = points();
    ASSERT_EQ(listed.size(), romimage::kRestorePointsKept);
    EXPECT_EQ(listed.front().action, "Edit 102");
    EXPECT_EQ(listed.back().action, "Edit 3");
    std::size_t blocks = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator(romimage::HistoryFolder(path_) / "blocks")) {
        ++blocks;
    }
    // Each write changed one data block and the checksum's block: far fewer
    // blocks than restore points times three.
    EXPECT_LT(blocks, 2 * romimage::kRestorePointsKept + 4);
    const auto oldest = romimage::RestorePointBytes(path_, 100);
    ASSERT_TRUE(oldest.ok()) << oldest.error();
}

TEST_F(RestorePoints, ADamagedRestorePointIsReportedAndNeverUsed) {
    writeByte(0x100, 1, "First");
    writeByte(0x9100, 2, "Second");
    const fs::path folder = romimage::HistoryFolder(path_);
    const auto listed = points();
    const fs::path second = folder / (listed[0].time + " Second");
    Bytes text = ReadBytes(second);
    // Flipping one bit of the record's byte 30 is enough to make it count as damaged.
    text[30] ^= 0x01;
    WriteBytes(second, text);
    auto history = romimage::ListRestorePoints(path_);
    ASSERT_TRUE(history.ok());
    // The damaged point is left out of points and named in damaged instead, so "First" is now
    // number 1.
    ASSERT_EQ(history->points.size(), 1u);
    EXPECT_EQ(history->points[0].action, "First");
    ASSERT_EQ(history->damaged.size(), 1u);
    EXPECT_NE(history->damaged[0].find("damaged"), std::string::npos);

    // A block changed under a restore point: restoring it is refused.
    for (const auto& entry : fs::directory_iterator(folder / "blocks")) {
        Bytes block = ReadBytes(entry.path());
        // Every block is changed, so whichever blocks point 1 uses no longer match its record.
        block[5] ^= 0xFF;
        WriteBytes(entry.path(), block);
    }
    const Bytes now = ReadBytes(path_);
    const auto restored = romimage::RestoreImage(KnownImage(path_), 1);
    ASSERT_FALSE(restored.ok());
    EXPECT_EQ(restored.code(), ErrorCode::Damaged);
    // A refused restore writes nothing to the image.
    EXPECT_EQ(ReadBytes(path_), now);
}

TEST_F(RestorePoints, AMissingRestorePointIsRefused) {
    // No write has happened yet, so there is no history and the list is empty.
    EXPECT_TRUE(points().empty());
    writeByte(0x100, 1, "Only");
    // Only number 1 exists after one write: 0 and -1 lie below the range and 2 above it.
    for (const int n : {0, 2, -1}) {
        const auto bytes = romimage::RestorePointBytes(path_, n);
        ASSERT_FALSE(bytes.ok());
        EXPECT_EQ(bytes.code(), ErrorCode::OutOfRange) << n;
    }
}

}  // namespace
