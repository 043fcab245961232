// Two commands writing one image at nearly the same moment, as two programs
// of the suite would: neither edit is lost, from the image or its history.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "apps/tessel-cli/CliRun.h"
#include "core/image/ImageFile.h"
#include "core/image/RawFile.h"
#include "core/image/RestorePoints.h"
#include "core/sample/SampleImage.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using clitest::CliRun;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
// Each call runs tessel-cli in-process and returns its exit status and captured output.
constexpr auto run = &clitest::Run;
// Area 21, which the area listing shows as "Sm. House".
constexpr const char* kSmallHouse = "21";

class TwoWritersTest : public ::testing::Test {
  protected:
    // Exports the sample's dialogue, then replaces the text of entry [1] so that a later import
    // changes the image. The +7 skips the marker "\r\n[1]\r\n", which is seven characters long.
    // The text up to the next marker "\r\n[2]\r\n" is replaced.
    void SetUp() override {
        sample_ = cli::BuildSampleImage();
        WriteBytes(image(), sample_);
        ASSERT_EQ(run({"dialogue", "export", image(), script()}).status, cli::kExitOk);
        const Bytes bytes = ReadBytes(script());
        std::string text(bytes.begin(), bytes.end());
        const std::size_t one = text.find("\r\n[1]\r\n") + 7;
        const std::size_t two = text.find("\r\n[2]\r\n");
        text = text.substr(0, one) + "Both~writers~keep~their~edits." + text.substr(two);
        WriteBytes(script(), Bytes(text.begin(), text.end()));
    }
    std::string image() const { return (dir_ / "game.smc").string(); }
    std::string script() const { return (dir_ / "game.txt").string(); }

    // The sample again, the house loaded and one of its cells edited in the
    // working file, no restore points.
    void startOver() {
        // Restores the sample bytes and deletes the history folder, so each round starts with no
        // restore points.
        WriteBytes(image(), sample_);
        std::filesystem::remove_all(romimage::HistoryFolder(image()));
        const CliRun loaded = run({"load", image(), kSmallHouse, "--discard"});
        ASSERT_EQ(loaded.status, cli::kExitOk) << loaded.err;
        const std::filesystem::path cmp = dir_ / "game.CMP";
        // Byte 5 of the working file is raised by one so the patch has something to write. The
        // uint8_t cast wraps 255 to 0, which is still a change.
        Bytes working = ReadBytes(cmp);
        working[5] = static_cast<std::uint8_t>(working[5] + 1);
        WriteBytes(cmp, working);
    }

    TempDir dir_;
    Bytes sample_;
};

TEST_F(TwoWritersTest, APatchAndADialogueImportStartedTogetherBothLand) {
    startOver();
    // Running the two writers one after the other gives the reference result "both". It must
    // differ from the sample, or the later comparisons would prove nothing.
    ASSERT_EQ(run({"patch", image(), kSmallHouse}).status, cli::kExitOk);
    ASSERT_EQ(run({"dialogue", "import", script(), image()}).status, cli::kExitOk);
    const Bytes both = ReadBytes(image());
    ASSERT_NE(both, sample_);

    // A fixed seed makes all 20 rounds repeatable. Each round picks a gap of 0 to 40 ms and which
    // command starts first.
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        startOver();
        const auto apart = std::chrono::milliseconds(random() % 41);
        const bool patchFirst = random() % 2 == 0;
        // Both results are written from the two threads through the lambda's reference capture.
        // They are read only after join, so the reads do not race the writes.
        CliRun patched{};
        CliRun imported{};
        std::thread first([&] {
            if (patchFirst) {
                patched = run({"patch", image(), kSmallHouse});
            } else {
                imported = run({"dialogue", "import", script(), image()});
            }
        });
        std::this_thread::sleep_for(apart);
        if (patchFirst) {
            imported = run({"dialogue", "import", script(), image()});
        } else {
            patched = run({"patch", image(), kSmallHouse});
        }
        first.join();
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(patched.status, cli::kExitOk) << patched.err;
        ASSERT_EQ(imported.status, cli::kExitOk) << imported.err;
        // Whatever the order and gap, the image must match the sequential result, so neither
        // command's edit was overwritten by the other.
        EXPECT_EQ(ReadBytes(image()), both);
        const auto history = romimage::ListRestorePoints(image());
        ASSERT_TRUE(history.ok());
        // One restore point per write: two writers give exactly two points.
        ASSERT_EQ(history->points.size(), 2U);
        // The older point is the sample as it was: the newer holds the first
        // writer's edit, which the second kept.
        EXPECT_EQ(romimage::RestorePointBytes(image(), 2).value(), sample_);
    }
}

// The door editor moved the house door; the working file moved it too:
// the command refuses, naming the exit, unless told --ours.
TEST_F(TwoWritersTest, AnExitBothChangedIsRefusedUnlessOurs) {
    // Loading area 0 creates the working file game.QVR next to the image.
    ASSERT_EQ(run({"load", image(), "0"}).status, cli::kExitOk);
    // Exit 1's offset in the image file: 0x200 header bytes plus 0x373D. kWorkingExit1 is the same
    // exit's offset in game.QVR.
    constexpr std::size_t kExit1 = 0x200 + 0x373D;
    constexpr std::size_t kWorkingExit1 = 37000 + 8;
    const std::filesystem::path qvr = dir_ / "game.QVR";
    Bytes working = ReadBytes(qvr);
    // Bytes 4 and 6 of the exit hold x and y, as the refusal message shows: the working file gets
    // x 168 and y 216.
    working[kWorkingExit1 + 4] = 168;
    working[kWorkingExit1 + 6] = 216;
    WriteBytes(qvr, working);
    {
        auto other = romimage::ImageFile::open(image());
        ASSERT_TRUE(other.ok());
        ASSERT_TRUE(other->write(kExit1 + 4, Bytes{88, 0, 104, 0}, "Dorvane").ok());
    }
    const Bytes theirs = ReadBytes(image());

    const CliRun refused = run({"patch", image(), "0"});
    EXPECT_EQ(refused.status, cli::kExitFailure);
    // The message takes the area from byte 0 of the image's exit and shows both positions, theirs
    // and yours.
    EXPECT_EQ(refused.err,
              "tessel-cli: Patch refused: Exit 1 of the Ranch was changed in the "
              "image by another program (to area " +
                  std::to_string(theirs[kExit1]) +
                  ", x 88, y 104); yours is x 168, y 216. Nothing was written. Give "
                  "--ours to write yours over them.\n");
    // The refusal must leave the other program's edit in place byte for byte.
    EXPECT_EQ(ReadBytes(image()), theirs);

    // With --ours, all 8 bytes of the working exit replace the image's exit.
    const CliRun ours = run({"patch", image(), "0", "--ours"});
    ASSERT_EQ(ours.status, cli::kExitOk) << ours.err;
    const Bytes written = ReadBytes(image());
    EXPECT_EQ(Bytes(written.begin() + kExit1, written.begin() + kExit1 + 8),
              Bytes(working.begin() + kWorkingExit1, working.begin() + kWorkingExit1 + 8));
}

}  // namespace
