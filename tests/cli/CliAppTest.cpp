/*
 * Exercises the tessel-cli entry point through clitest::Run. It checks help and usage errors, the
 * demo round trip, compressing a file and decompressing it back out of an image, and one-line
 * failures. CliAreaTest builds a small image with TestRom: area 0 has a plain map, areas 21 and 22
 * have compressed maps, and every other area has empty tables. The area tests run areas, load,
 * patch and render against that image. The last test checks that sample writes an image and its
 * menu files.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <sstream>

#include "CliRun.h"
#include "cli/CliApp.h"
#include "lzss/Lzss.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace testsupport;

using clitest::CliRun;
constexpr auto run = &clitest::Run;

TEST(CliApp, HelpAndUsage) {
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.status, cli::kExitOk);
    EXPECT_NE(help.out.find("decompress IMAGE OFFSET OUT"), std::string::npos);

    // The cases are: no arguments, an unknown command, missing operands for decompress and
    // compress, an extra operand for demo, and an offset "xyz" that is not hex. Each must exit
    // with the usage status and print the usage text.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{},
                                               {"frobnicate"},
                                               {"decompress", "a"},
                                               {"compress", "a"},
                                               {"demo", "x"},
                                               {"decompress", "img", "xyz", "out"}}) {
        const CliRun wrong = run(args);
        EXPECT_EQ(wrong.status, cli::kExitUsage);
        EXPECT_NE(wrong.err.find("Usage:"), std::string::npos);
    }
}

TEST(CliApp, DemoRoundTrips) {
    const CliRun demo = run({"demo"});
    EXPECT_EQ(demo.status, cli::kExitOk) << demo.err;
    EXPECT_NE(demo.out.find("Round trip: OK"), std::string::npos);
}

TEST(CliApp, CompressThenDecompressFromAnImage) {
    TempDir dir;
    const Bytes data = TileTableLike(5000, 11);
    WriteBytes(dir / "room.bin", data);
    const CliRun compress =
        run({"compress", (dir / "room.bin").string(), (dir / "room.lz").string()});
    ASSERT_EQ(compress.status, cli::kExitOk) << compress.err;
    const Bytes stream = ReadBytes(dir / "room.lz");
    // The command's output must equal lzss::encode of the same input byte for byte.
    EXPECT_EQ(stream, lzss::encode(data));

    // The stream is placed at 0x1234 in a 32 KiB image filled with 0xFF. The offset argument
    // "0x1234" shows that a 0x prefix is accepted.
    Bytes rom(0x8000, 0xFF);
    std::copy(stream.begin(), stream.end(), rom.begin() + 0x1234);
    WriteImage(dir / "game.smc", rom);
    // The output is replaced whole, as a command-line user expects.
    WriteBytes(dir / "out.bin", Bytes(9000, 1));
    const CliRun decompress =
        run({"decompress", (dir / "game.smc").string(), "0x1234", (dir / "out.bin").string()});
    ASSERT_EQ(decompress.status, cli::kExitOk) << decompress.err;
    // out.bin held 9000 bytes before and must now hold exactly the 5000 decompressed ones, with no
    // leftover tail.
    EXPECT_EQ(ReadBytes(dir / "out.bin"), data);
    EXPECT_NE(decompress.out.find("5000 bytes"), std::string::npos);
    // The report gives the offset as six hex digits, here 001234.
    EXPECT_NE(
        decompress.out.find(std::to_string(stream.size()) + "-byte stream at ROM offset 001234"),
        std::string::npos);
}

TEST(CliApp, FailuresAreOneLineAndExitOne) {
    TempDir dir;
    WriteImage(dir / "game.smc", Bytes(0x8000, 0x11));
    WriteBytes(dir / "empty.bin", Bytes{});
    WriteBytes(dir / "huge.bin", Bytes(65536, 0));
    // Offset 10 of a 0x11-filled image is not a stream. 3FFFFF lies past a 32 KiB image. A missing
    // image must be named in the message. A missing input cannot be read. An empty input and one
    // of 65536 bytes fall outside 1 to 65535.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"decompress", (dir / "game.smc").string(), "10", (dir / "o").string()},
         "not a compressed stream"},
        {{"decompress", (dir / "game.smc").string(), "3FFFFF", (dir / "o").string()},
         "ROM offset 3FFFFF lies past the end of the image."},
        {{"decompress", (dir / "none.smc").string(), "0", (dir / "o").string()}, "none.smc"},
        {{"compress", (dir / "none.bin").string(), (dir / "o").string()}, "cannot read"},
        {{"compress", (dir / "empty.bin").string(), (dir / "o").string()}, "1 to 65535"},
        {{"compress", (dir / "huge.bin").string(), (dir / "o").string()}, "65536 bytes"},
    };
    for (const auto& c : cases) {
        const CliRun failed = run(c.args);
        EXPECT_EQ(failed.status, cli::kExitFailure) << c.message;
        EXPECT_NE(failed.err.find(c.message), std::string::npos) << failed.err;
        EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
    }
    // No failing case may create the output file.
    EXPECT_FALSE(std::filesystem::exists(dir / "o"));
}

// An image with a plain ranch and a compressed house; every other area's
// tables are empty, so its room is faulty.
class CliAreaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The six values show up in this order on the area's listing line, the last two as the
        // size "4x4".
        rom_.setArea(0, {0x138000, 0x130000, 0x108000, 0xA000, 4, 4});
        rom_.put(0x108000, TileTableLike(32768, 1));
        rom_.putWord(0x108002, 0x0811);
        // Areas 21 and 22 share their first two values and store their maps compressed. Area 22's
        // map at 12F000 is the one the listing shows as "(unlisted)".
        rom_.setArea(21, {0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1});
        rom_.put(0x12145C, lzss::encode(TileTableLike(2048, 2)));
        rom_.setArea(22, {0x13B000, 0x130400, 0x12F000, 0xA400, 1, 1});
        rom_.put(0x12F000, lzss::encode(TileTableLike(2048, 3)));
        rom_.write(image());
    }
    std::string image() const { return (dir_ / "game.smc").string(); }

    TempDir dir_;
    TestRom rom_;
};

TEST_F(CliAreaTest, ListsEveryArea) {
    const CliRun areas = run({"areas", image()});
    ASSERT_EQ(areas.status, cli::kExitOk) << areas.err;
    // One line of output per area plus the rest of the listing: 47 newlines in all.
    EXPECT_EQ(std::count(areas.out.begin(), areas.out.end(), '\n'), 47);
    EXPECT_NE(areas.out.find(" 0 Ranch              Ranch    Ranch_             138000  130000 "
                             "108000 A000   4x4  plain"),
              std::string::npos)
        << areas.out;
    EXPECT_NE(areas.out.find("21 Sm. House          Other    House_"), std::string::npos);
    EXPECT_NE(areas.out.find("-> 2048 bytes"), std::string::npos);
    EXPECT_NE(areas.out.find("22 Med. House         Other    (unlisted)"), std::string::npos);
    // Area 1's tables are empty, so its line carries the faulty-room message instead of its
    // values.
    EXPECT_NE(areas.out.find(" 1 Ranch              Faulty room data. Room will not be opened."),
              std::string::npos);
}

// Loading and patching with no edit in between must leave the image unchanged for both the plain
// and the compressed map. The working files game.QVR and game.CMP are left next to the image.
TEST_F(CliAreaTest, LoadThenPatchLeavesTheImageAsItWas) {
    const Bytes before = ReadBytes(image());
    for (const char* area : {"0", "21"}) {
        const CliRun load = run({"load", image(), area});
        ASSERT_EQ(load.status, cli::kExitOk) << load.err;
        EXPECT_NE(load.out.find("Loaded area"), std::string::npos);
        const CliRun patch = run({"patch", image(), area});
        ASSERT_EQ(patch.status, cli::kExitOk) << patch.err;
    }
    EXPECT_EQ(ReadBytes(image()), before);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "game.QVR"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "game.CMP"));
}

TEST_F(CliAreaTest, RefusalsExitOne) {
    const CliRun faulty = run({"load", image(), "1"});
    EXPECT_EQ(faulty.status, cli::kExitFailure);
    EXPECT_EQ(faulty.err, "tessel-cli: Faulty room data. Room will not be opened.\n");

    // A patch that would not fit is refused and changes nothing.
    ASSERT_EQ(run({"load", image(), "21"}).status, cli::kExitOk);
    // 40000 random bytes in the working file make the compressed map far too large for its place.
    WriteBytes(dir_ / "game.CMP", RandomBytes(40000, 5));
    const Bytes before = ReadBytes(image());
    const CliRun patch = run({"patch", image(), "21"});
    EXPECT_EQ(patch.status, cli::kExitFailure);
    EXPECT_NE(patch.err.find("Patch refused: the compressed map needs"), std::string::npos);
    EXPECT_EQ(ReadBytes(image()), before);

    // Area 46 and the area "x" are rejected as usage errors, not as failures.
    EXPECT_EQ(run({"load", image(), "46"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"patch", image(), "x"}).status, cli::kExitUsage);
}

// Loading area 22 succeeds. Its unlisted map offset is only reported as a message naming 12F000.
TEST_F(CliAreaTest, AnUnlistedOffsetIsANote) {
    const CliRun load = run({"load", image(), "22"});
    ASSERT_EQ(load.status, cli::kExitOk) << load.err;
    EXPECT_NE(load.out.find("Message: 12F000"), std::string::npos);
}

TEST_F(CliAreaTest, RendersAnAreaToAPicture) {
    const std::string png = (dir_ / "house.png").string();
    // Palette 75 is accepted and palette 117 is not. The test image has no graphics, yet a 1x1
    // area still renders to a 256 × 256 picture.
    const CliRun render = run({"render", image(), "21", png, "--palette", "75"});
    ASSERT_EQ(render.status, cli::kExitOk) << render.err;
    // The test image has no graphics blocks: each link is reported.
    EXPECT_NE(render.out.find("Problem: graphics block 090000 (tag 2000) cannot be decompressed."),
              std::string::npos)
        << render.out;
    EXPECT_NE(render.out.find("256 x 256 pixels"), std::string::npos);
    const QImage picture(QString::fromStdString(png));
    EXPECT_EQ(picture.width(), 256);
    EXPECT_EQ(picture.height(), 256);

    EXPECT_EQ(run({"render", image(), "21", png, "--palette", "117"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"render", image(), "21"}).status, cli::kExitUsage);
    // Rendering the faulty area 1 is a failure, not a usage error.
    EXPECT_EQ(run({"render", image(), "1", png}).status, cli::kExitFailure);
}

TEST(CliApp, SampleWritesTheImageAndItsMenus) {
    TempDir dir;
    const CliRun sample =
        run({"sample", (dir / "out").string(), "--menus", (dir / "menus").string()});
    ASSERT_EQ(sample.status, cli::kExitOk) << sample.err;
    // sample.smc is 512 header bytes plus 0x200000. Four menu files appear in the menus folder,
    // and sample without a folder is a usage error.
    EXPECT_EQ(std::filesystem::file_size(dir / "out" / "sample.smc"), 512u + 0x200000);
    for (const char* menu :
         {"Ranch_Auto 01", "Town_Auto 01", "Mountain_Auto 01", "House_Auto 01"}) {
        EXPECT_TRUE(std::filesystem::exists(dir / "menus" / menu)) << menu;
    }
    EXPECT_EQ(run({"sample"}).status, cli::kExitUsage);
}

}  // namespace
