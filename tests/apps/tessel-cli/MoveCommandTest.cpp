// tessel-cli's patch --move, and what reads an image with a moved map.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "apps/tessel-cli/CliApp.h"
#include "apps/tessel-cli/CliRun.h"
#include "core/graphics/RoomRenderer.h"
#include "core/graphics/SnesGraphics.h"
#include "core/image/RawFile.h"
#include "core/rooms/WorkingFile.h"
#include "core/sample/SampleImage.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace testsupport;
using clitest::CliRun;
// Each call runs tessel-cli in-process with the given arguments and returns a CliRun holding the
// exit status and the captured standard output and error text.
constexpr auto run = &clitest::Run;

// Built once on first use and shared by every test, so the sample image is generated a single time
// per test run.
const Bytes& sampleImage() {
    static const Bytes image = cli::BuildSampleImage();
    return image;
}

// The line of `area` in the output of "areas".
std::string areaLine(const std::string& listing, int area) {
    // Scans the listing line by line and returns the first line that begins with the area's
    // number.
    std::istringstream lines(listing);
    std::string line;
    // Numbers below 10 get a leading space, so 3 gives " 3 " and 21 gives "21 ". The trailing
    // space keeps area 2 from matching a line that starts "21".
    const std::string number = (area < 10 ? " " : "") + std::to_string(area) + " ";
    while (std::getline(lines, line)) {
        if (line.rfind(number, 0) == 0) {
            return line;
        }
    }
    // No matching line yields an empty string, so a following find returns npos and the calling
    // expectation fails instead of crashing.
    return {};
}

// Each test gets a fresh temporary folder with the sample image written as game.smc. The working
// file game.CMP that load writes lands in the same folder.
class CliMoveTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteBytes(image_, sampleImage()); }
    std::string image() const { return image_.string(); }

    // Area 21's map made random, too large for its place.
    void editSmallHouse() {
        // Loading area 21 creates the working file. Its 2048-byte tile table is then overwritten
        // with random bytes, which compress poorly, so the compressed map no longer fits where the
        // image keeps it.
        ASSERT_EQ(run({"load", image(), "21"}).status, cli::kExitOk);
        ASSERT_TRUE(romimage::WriteFileAt(dir_ / "game.CMP", rooms::kTileTablePosition, table_));
    }

    TempDir dir_;
    std::filesystem::path image_ = dir_ / "game.smc";
    // A fixed seed of 21 makes the random table the same on every run. It is 2048 bytes, the
    // decompressed size that area 21 lists.
    const Bytes table_ = RandomBytes(2048, 21);
};

// Without --move the patch must fail, report how many bytes are free at the map's current place
// (12145C), point to --move, and leave the image byte for byte as it was.
TEST_F(CliMoveTest, PatchRefusesNamingMoveAndWritesNothing) {
    editSmallHouse();
    const CliRun patch = run({"patch", image(), "21"});
    EXPECT_EQ(patch.status, cli::kExitFailure);
    EXPECT_EQ(patch.err.rfind("tessel-cli: Patch refused: the compressed map needs ", 0), 0u)
        << patch.err;
    EXPECT_NE(patch.err.find(" are free at 12145C. Patch with --move to move it to the image's "
                             "expansion area.\n"),
              std::string::npos)
        << patch.err;
    EXPECT_EQ(ReadBytes(image_), sampleImage());
}

TEST_F(CliMoveTest, PatchWithMoveMovesTheMapAndEveryReaderFollows) {
    editSmallHouse();
    const CliRun patch = run({"patch", image(), "21", "--move"});
    ASSERT_EQ(patch.status, cli::kExitOk) << patch.err;
    // The map goes to 200018 in the expansion area. The image grows to 512 header bytes plus
    // 0x400000.
    EXPECT_NE(patch.out.find(", its map moved to 200018."), std::string::npos) << patch.out;
    EXPECT_EQ(ReadBytes(image_).size(), 512u + 0x400000u);

    const CliRun areas = run({"areas", image()});
    ASSERT_EQ(areas.status, cli::kExitOk) << areas.err;
    const std::string line = areaLine(areas.out, 21);
    EXPECT_NE(line.find("Sm. House          Other    House_"), std::string::npos) << line;
    EXPECT_NE(line.find(" 200018 "), std::string::npos) << line;
    EXPECT_NE(line.find("-> 2048 bytes, moved to 200018"), std::string::npos) << line;
    // Area 22 is the neighbouring line, and it must not say "moved": only the patched area's map
    // changes place.
    EXPECT_EQ(areaLine(areas.out, 22).find("moved"), std::string::npos);

    // Drawing reads the moved map.
    const auto graphics = snesgfx::LoadRoomGraphics(image(), 21, snesgfx::DefaultPalette(21));
    ASSERT_TRUE(graphics) << graphics.error();
    EXPECT_EQ(graphics->tileTable, table_);
    const CliRun render = run({"render", image(), "21", (dir_ / "house.png").string()});
    EXPECT_EQ(render.status, cli::kExitOk) << render.err;
    const CliRun menus = run({"menus", image(), (dir_ / "menus").string()});
    EXPECT_EQ(menus.status, cli::kExitOk) << menus.err;

    // Loading it again brings back the edit, for the map editor and the door editor.
    ASSERT_TRUE(
        romimage::WriteFileAt(dir_ / "game.CMP", rooms::kTileTablePosition, Bytes(2048, 0)));
    ASSERT_EQ(run({"load", image(), "21", "--discard"}).status, cli::kExitOk);
    const Bytes file = ReadBytes(dir_ / "game.CMP");
    EXPECT_EQ(Bytes(file.begin() + rooms::kTileTablePosition,
                    file.begin() + rooms::kTileTablePosition + 2048),
              table_);

    // Patching again without a change leaves the image as it is.
    const Bytes moved = ReadBytes(image_);
    ASSERT_EQ(run({"patch", image(), "21"}).status, cli::kExitOk);
    EXPECT_EQ(ReadBytes(image_), moved);
}

}  // namespace
