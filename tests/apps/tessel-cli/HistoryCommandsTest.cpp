/*
 * Tests the history and restore commands of tessel-cli against a real image file in a temporary
 * folder. SetUp writes a patterned 0x18000-byte image, and writeThree makes three labelled writes
 * through romimage::ImageFile. images_ records the image before those writes and after each one,
 * so images_[k] is the image after k writes. history numbers restore points from 1, newest first.
 * restore N brings back the image from before point N, and the restore adds a point of its own.
 * Each refused command must leave the image, the number of points and any bare file as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "apps/tessel-cli/CliApp.h"
#include "apps/tessel-cli/CliRun.h"
#include "core/image/ImageFile.h"
#include "core/image/RestorePoints.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using clitest::CliRun;
using testsupport::Bytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
constexpr auto run = &clitest::Run;

class HistoryCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        Bytes rom(0x18000);
        for (std::size_t i = 0; i < rom.size(); ++i) {
            // Each byte is (i * 13 + (i >> 9)) mod 256. For example i = 0 gives 0 while i = 512
            // gives 6657 mod 256 = 1, so equal offsets in different 512-byte stretches differ.
            rom[i] = static_cast<std::uint8_t>(i * 13 + (i >> 9));
        }
        testsupport::WriteImage(path_, rom);
        // images_[0] is read back from the disk, so it is the file as WriteImage left it.
        images_.push_back(ReadBytes(path_));
    }

    // Three writes, each through the image class as the editors make them;
    // images_ holds the image before the first and after each.
    void writeThree() {
        const struct {
            std::uint64_t position;
            std::uint8_t value;
            const char* action;
        } writes[] = {{0x300, 0xA1, "Patch to Game, area 21"},
                      {0x9300, 0xB2, "Save Dialogue"},
                      {0x11300, 0xC3, "Set Password"}};
        for (const auto& w : writes) {
            // The image is reopened for each write, so each write is its own restore point.
            auto image = romimage::ImageFile::open(path_);
            ASSERT_TRUE(image.ok()) << image.error();
            // The third argument of write is the label that history shows and that the restore
            // messages repeat.
            ASSERT_TRUE(image->write(w.position, Bytes{w.value}, w.action).ok());
            images_.push_back(ReadBytes(path_));
        }
    }

    std::size_t pointCount() const {
        const auto history = romimage::ListRestorePoints(path_);
        EXPECT_TRUE(history.ok());
        // When listing fails, the EXPECT records the failure and 0 is returned.
        return history ? history->points.size() : 0;
    }

    std::string image() const { return path_.string(); }

    TempDir dir_;
    // path_ is declared after dir_, so dir_ already exists when path_ is built from it.
    fs::path path_ = dir_ / "game.smc";
    std::vector<Bytes> images_;
};

TEST_F(HistoryCommands, AnImageWithoutRestorePointsSaysSo) {
    const CliRun listed = run({"history", image()});
    EXPECT_EQ(listed.status, cli::kExitOk) << listed.err;
    EXPECT_EQ(listed.out, image() + " has no restore points.\n");
    EXPECT_EQ(listed.err, "");
}

TEST_F(HistoryCommands, HistoryListsTheWritesNewestFirst) {
    writeThree();
    const CliRun listed = run({"history", image()});
    ASSERT_EQ(listed.status, cli::kExitOk) << listed.err;
    // The time is a four-digit year with dashes, a space, then three two-digit fields separated by
    // dots.
    const std::string time = R"(\d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d)";
    const std::regex expected("  1  " + time + "  Set Password\n" + "  2  " + time +
                              "  Save Dialogue\n" + "  3  " + time + "  Patch to Game, area 21\n");
    EXPECT_TRUE(std::regex_match(listed.out, expected)) << listed.out;
    EXPECT_EQ(listed.err, "");
}

// Point 2 is Save Dialogue, so restoring it gives images_[1]. The restore adds a fourth point.
// Restoring that new point 1 takes the restore back to images_[3]. With five points by then, point
// 5 is the oldest write, Patch to Game, giving images_[0].
TEST_F(HistoryCommands, RestoreBringsBackTheImageBeforeTheNthWriteAndCanBeTakenBack) {
    writeThree();
    const auto points = romimage::ListRestorePoints(path_)->points;
    const CliRun restored = run({"restore", image(), "2"});
    ASSERT_EQ(restored.status, cli::kExitOk) << restored.err;
    // Before "Save Dialogue": as the first write left it, byte for byte.
    EXPECT_EQ(ReadBytes(path_), images_[1]);
    EXPECT_EQ(restored.out,
              "Restored " + image() + " to before " + points[1].time + " Save Dialogue.\n");

    const CliRun listed = run({"history", image()});
    ASSERT_EQ(listed.status, cli::kExitOk);
    EXPECT_NE(listed.out.find("  1  "), std::string::npos);
    EXPECT_NE(listed.out.find("  Restore to before " + points[1].time + " Save Dialogue\n"),
              std::string::npos)
        << listed.out;
    EXPECT_EQ(pointCount(), 4u);

    ASSERT_EQ(run({"restore", image(), "1"}).status, cli::kExitOk);
    EXPECT_EQ(ReadBytes(path_), images_[3]);
    ASSERT_EQ(run({"restore", image(), "5"}).status, cli::kExitOk);
    EXPECT_EQ(ReadBytes(path_), images_[0]);
}

TEST_F(HistoryCommands, ARestoreThatCannotBeMadeWritesNothing) {
    TempDir other;
    const fs::path bare = other / "bare.sfc";
    WriteBytes(bare, Bytes(0x8000, 0x5A));
    // With three points, 0, 4 and -2 are out of range. The bare file has no points, and a word
    // instead of a number is a usage error, not a failure.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"restore", image(), "0"}, cli::kExitFailure, "There is no restore point 0"},
        {{"restore", image(), "4"}, cli::kExitFailure, "There is no restore point 4"},
        {{"restore", image(), "-2"}, cli::kExitFailure, "There is no restore point -2"},
        {{"restore", bare.string(), "1"}, cli::kExitFailure, "it has 0."},
        {{"restore", (dir_ / "none.smc").string(), "1"}, cli::kExitFailure, "no such file"},
        {{"restore", image(), "two"}, cli::kExitUsage, "not a restore point number"},
        {{"restore", image()}, cli::kExitUsage, "restore takes IMAGE N"},
        {{"history"}, cli::kExitUsage, "history takes IMAGE"},
    };
    writeThree();
    for (const auto& c : cases) {
        const CliRun refused = run(c.args);
        EXPECT_EQ(refused.status, c.status) << c.message;
        EXPECT_NE(refused.err.find(c.message), std::string::npos) << refused.err;
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(ReadBytes(path_), images_[3]) << c.message;
        EXPECT_EQ(ReadBytes(bare), Bytes(0x8000, 0x5A));
        EXPECT_EQ(pointCount(), 3u);
    }
    // A refused restore on the bare file must not create a history folder for it.
    EXPECT_FALSE(fs::exists(romimage::HistoryFolder(bare)));
}

TEST_F(HistoryCommands, ADamagedRestorePointIsNamedAndNeverUsed) {
    writeThree();
    const fs::path folder = romimage::HistoryFolder(path_);
    const auto points = romimage::ListRestorePoints(path_)->points;
    // The newest restore point's own file damaged: it is left out of the list.
    const fs::path newest = folder / (points[0].time + " Set Password");
    Bytes text = ReadBytes(newest);
    // One bit of the newest point's file is flipped, so only that point is damaged. The listing
    // still succeeds, the damaged point is named on err, and Save Dialogue moves up to number 1.
    text[40] ^= 0x04;
    WriteBytes(newest, text);
    const CliRun listed = run({"history", image()});
    EXPECT_EQ(listed.status, cli::kExitOk);
    EXPECT_EQ(listed.out.find("Set Password"), std::string::npos) << listed.out;
    EXPECT_NE(listed.out.find("  1  " + points[1].time + "  Save Dialogue\n"), std::string::npos);
    EXPECT_NE(listed.err.find("tessel-cli: The restore point " + newest.string() + " is damaged"),
              std::string::npos)
        << listed.err;

    // Every block changed under the rest: restoring any of them is refused.
    for (const auto& entry : fs::directory_iterator(folder / "blocks")) {
        Bytes block = ReadBytes(entry.path());
        // Byte 7 of every block is inverted, so each remaining point is damaged and restoring it
        // must fail without touching the image.
        block[7] ^= 0xFF;
        WriteBytes(entry.path(), block);
    }
    for (const std::string n : {"1", "2"}) {
        const CliRun refused = run({"restore", image(), n});
        EXPECT_EQ(refused.status, cli::kExitFailure);
        EXPECT_NE(refused.err.find("is damaged"), std::string::npos) << refused.err;
        EXPECT_EQ(ReadBytes(path_), images_[3]);
    }
}

TEST_F(HistoryCommands, AHistoryThatCannotBeReadFails) {
    // A plain file sits where the history folder belongs. Both commands fail, and the image stays
    // images_[0].
    WriteBytes(romimage::HistoryFolder(path_), Bytes{1, 2, 3});
    const CliRun listed = run({"history", image()});
    EXPECT_EQ(listed.status, cli::kExitFailure);
    EXPECT_NE(listed.err.find("Cannot read the history folder"), std::string::npos) << listed.err;
    const CliRun restored = run({"restore", image(), "1"});
    EXPECT_EQ(restored.status, cli::kExitFailure);
    EXPECT_EQ(ReadBytes(path_), images_[0]);
}

}  // namespace
