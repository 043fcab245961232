/*
 * Drives the command-line tool inside the test process through clitest::Run, which passes an
 * argument list to cli::RunCli and returns the exit status with everything written to standard
 * output and standard error. Each test builds its inputs in a fresh temporary folder: raw bytes, a
 * TestRom whose area table entries are set by hand, or the sample image. It then runs commands in
 * the order a user would, such as load before patch or compress before decompress. The checks look
 * for fragments of the printed text and for exact one-line error messages. After a refused command
 * they also check that the image and its folder are byte for byte as they were.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <map>
#include <sstream>

#include "apps/tessel-cli/CliApp.h"
#include "apps/tessel-cli/CliRun.h"
#include "core/image/Addressing.h"
#include "core/image/Checksum.h"
#include "core/image/RawFile.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/WorkingFileRecord.h"
#include "core/sample/SampleImage.h"
#include "support/RecordWithoutBase.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace testsupport;

using clitest::CliRun;
// Each call runs one command in this process, passing the system temporary folder as the last
// argument, and returns the exit status with the text written to each stream.
constexpr auto run = &clitest::Run;

TEST(CliApp, HelpAndUsage) {
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.status, cli::kExitOk);
    // Help goes to standard output and exits OK. Each command line below is instead refused, with
    // the usage text on standard error.
    EXPECT_NE(help.out.find("decompress IMAGE OFFSET OUT"), std::string::npos);

    // The lists cover no command, an unknown command, too few operands, an extra operand to demo,
    // and an offset that is not hexadecimal. That is why "xyz" is refused while "0x1234" and
    // "12145C" are accepted elsewhere.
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
    // demo takes no operands; an extra one is a usage error in HelpAndUsage.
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
    // The compress command writes exactly the lzss::encode output for the input bytes, with
    // nothing added around the stream.
    EXPECT_EQ(stream, lzss::encode(data));

    // A 32 KiB image of 0xFF bytes with the stream copied in at ROM offset 0x1234, so decompress
    // finds the stream only at that offset.
    Bytes rom(0x8000, 0xFF);
    std::copy(stream.begin(), stream.end(), rom.begin() + 0x1234);
    WriteImage(dir / "game.smc", rom);
    // The output is replaced whole, as a command-line user expects.
    WriteBytes(dir / "out.bin", Bytes(9000, 1));
    const CliRun decompress =
        run({"decompress", (dir / "game.smc").string(), "0x1234", (dir / "out.bin").string()});
    ASSERT_EQ(decompress.status, cli::kExitOk) << decompress.err;
    EXPECT_EQ(ReadBytes(dir / "out.bin"), data);
    // The report gives the decompressed length. The next check looks for the stream's length and
    // the offset as six zero-padded hex digits: 0x1234 prints as 001234.
    EXPECT_NE(decompress.out.find("5000 bytes"), std::string::npos);
    EXPECT_NE(
        decompress.out.find(std::to_string(stream.size()) + "-byte stream at ROM offset 001234"),
        std::string::npos);
}

TEST(CliApp, FailuresAreOneLineAndExitOne) {
    TempDir dir;
    WriteImage(dir / "game.smc", Bytes(0x8000, 0x11));
    WriteBytes(dir / "empty.bin", Bytes{});
    WriteBytes(dir / "huge.bin", Bytes(65536, 0));
    // Each case pairs a command with a fragment its error must contain. The 0x11 bytes at offset
    // 10 are not a compressed stream, and 3FFFFF lies past a 32 KiB image. A missing image is
    // named, and a missing input cannot be read. compress takes only 1 to 65535 input bytes, so
    // the empty file and the 65536-byte file both fail.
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
        // Every failure is exactly one line on standard error.
        EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
    }
    // Every case writes to the same output path o, and none of them creates it.
    EXPECT_FALSE(std::filesystem::exists(dir / "o"));
}

// An image with a plain ranch and a compressed house; every other area's
// tables are empty, so its room is faulty.
class CliAreaTest : public ::testing::Test {
  protected:
    // Judging by the messages checked below, each setArea entry holds the object map, tile
    // properties, tile table, a fourth value, then width and height in screens. A screen's tile
    // table is 2048 bytes, so the 4 x 4 ranch gets 16 x 2048 = 32768 plain bytes and each 1 x 1
    // house gets one compressed 2048-byte table.
    void SetUp() override {
        rom_.setArea(0, {0x138000, 0x130000, 0x108000, 0xA000, 4, 4});
        rom_.put(0x108000, TileTableLike(32768, 1));
        rom_.putWord(0x108002, 0x0811);
        // Areas 21 and 22 share their object map and tile properties and differ only in where
        // their compressed tile table sits. Area 22's offset 12F000 is the one the tool reports as
        // unlisted.
        rom_.setArea(21, {0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1});
        rom_.put(0x12145C, lzss::encode(TileTableLike(2048, 2)));
        rom_.setArea(22, {0x13B000, 0x130400, 0x12F000, 0xA400, 1, 1});
        rom_.put(0x12F000, lzss::encode(TileTableLike(2048, 3)));
        // Written after every put, so the file holds all the areas set above.
        rom_.write(image());
    }
    // The image lives in this fixture's own temporary folder; working files such as game.CMP and
    // game.QVR appear beside it.
    std::string image() const { return (dir_ / "game.smc").string(); }

    TempDir dir_;
    TestRom rom_;
};

TEST_F(CliAreaTest, ListsEveryArea) {
    const CliRun areas = run({"areas", image()});
    ASSERT_EQ(areas.status, cli::kExitOk) << areas.err;
    // Areas run from 0 to 45 (46 is refused as a usage error), so the 47 lines are one per area
    // plus one more.
    EXPECT_EQ(std::count(areas.out.begin(), areas.out.end(), '\n'), 47);
    // The columns are number, name, kind, menu name prefix, the three table addresses, the fourth
    // value, the screens as WxH, and whether the tile table is plain or compressed.
    EXPECT_NE(areas.out.find(" 0 Ranch              Ranch    Ranch_             138000  130000 "
                             "108000 A000   4x4  plain"),
              std::string::npos)
        << areas.out;
    EXPECT_NE(areas.out.find("21 Sm. House          Other    House_"), std::string::npos);
    // Area 21's compressed table is listed with its decompressed size.
    EXPECT_NE(areas.out.find("-> 2048 bytes"), std::string::npos);
    EXPECT_NE(areas.out.find("22 Med. House         Other    (unlisted)"), std::string::npos);
    // Area 1's tables were never set, so the listing prints the faulty-room refusal in place of
    // its columns.
    EXPECT_NE(areas.out.find(" 1 Ranch              Faulty room data. Room will not be opened."),
              std::string::npos);
}

// Area 0 goes through game.QVR and area 21 through game.CMP. An unedited load followed by patch
// writes back exactly the bytes that were read, so the image compares equal and both working files
// remain.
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
    // A faulty room is refused with the same text the listing shows for it, prefixed with the
    // tool's name.
    EXPECT_EQ(faulty.status, cli::kExitFailure);
    EXPECT_EQ(faulty.err, "tessel-cli: Faulty room data. Room will not be opened.\n");

    // A patch that would not fit is refused and changes nothing.
    ASSERT_EQ(run({"load", image(), "21"}).status, cli::kExitOk);
    // The working file becomes 40000 random bytes. These compress poorly, so the new compressed
    // map needs more room than the house's stream has and the whole patch is refused.
    WriteBytes(dir_ / "game.CMP", RandomBytes(40000, 5));
    const Bytes before = ReadBytes(image());
    const CliRun patch = run({"patch", image(), "21"});
    EXPECT_EQ(patch.status, cli::kExitFailure);
    EXPECT_NE(patch.err.find("Patch refused: the compressed map needs"), std::string::npos);
    EXPECT_EQ(ReadBytes(image()), before);

    // Area 46 is out of range and "x" is not a number; both are usage errors, not failures.
    EXPECT_EQ(run({"load", image(), "46"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"patch", image(), "x"}).status, cli::kExitUsage);
}

TEST_F(CliAreaTest, AnUnlistedOffsetIsANote) {
    // Area 22 still loads, and its unlisted tile table offset is only reported as a message.
    const CliRun load = run({"load", image(), "22"});
    ASSERT_EQ(load.status, cli::kExitOk) << load.err;
    EXPECT_NE(load.out.find("Message: 12F000"), std::string::npos);
}

TEST_F(CliAreaTest, AnAreaIsNotPatchedFromAnotherAreasWorkingFile) {
    ASSERT_EQ(run({"load", image(), "21"}).status, cli::kExitOk);
    const Bytes before = ReadBytes(image());
    // game.CMP was last loaded for area 21 and its record names that area, so patching area 22 is
    // refused and the image is not touched.
    const CliRun patch = run({"patch", image(), "22"});
    EXPECT_EQ(patch.status, cli::kExitFailure);
    EXPECT_EQ(patch.err,
              "tessel-cli: The working file game.CMP holds area 21 (Sm. House), not area 22 "
              "(Med. House). Load area 22 first.\n");
    EXPECT_EQ(ReadBytes(image()), before);
}

TEST_F(CliAreaTest, LoadKeepsUnpatchedEditsUnlessToldToDiscardThem) {
    ASSERT_EQ(run({"load", image(), "21"}).status, cli::kExitOk);
    const std::string cmp = (dir_ / "game.CMP").string();
    // The editor's first edit marks the record before it writes the map.
    rooms::WorkingFileRecord record = rooms::ReadRecord(cmp).record;
    record.state = rooms::RecordState::Edited;
    ASSERT_TRUE(rooms::WriteRecord(cmp, record));
    // One map byte is changed after the record is written, so the working file now differs from
    // what loading wrote.
    romimage::WriteFileAt(cmp, 3, Bytes{0x42});
    const Bytes edited = ReadBytes(cmp);

    // Both the edited area and another area that uses game.CMP are refused, and the file keeps the
    // edit. The message names the edited area and gives the patch command for it.
    for (const char* area : {"21", "22"}) {
        const CliRun load = run({"load", image(), area});
        EXPECT_EQ(load.status, cli::kExitFailure) << area;
        EXPECT_EQ(load.err,
                  "tessel-cli: the working file game.CMP holds edits of area 21 (Sm. "
                  "House) that were not patched. Patch them first (tessel-cli patch " +
                      image() + " 21), or load area " + area +
                      " again with --discard to throw them away.\n");
        EXPECT_EQ(ReadBytes(cmp), edited);
    }
    // Another kind's working file is another file.
    EXPECT_EQ(run({"load", image(), "0"}).status, cli::kExitOk);

    // --discard lets load overwrite the edits. The record then names the canonical image path,
    // area 22 and the Clean state.
    const CliRun discard = run({"load", image(), "22", "--discard"});
    ASSERT_EQ(discard.status, cli::kExitOk) << discard.err;
    EXPECT_EQ(rooms::RecordName(rooms::ReadRecord(cmp).record),
              rooms::RecordName(rooms::CanonicalImagePath(image()), 22, rooms::RecordState::Clean));
    // --discard belongs to load only, and help lists it there.
    EXPECT_EQ(run({"patch", image(), "22", "--discard"}).status, cli::kExitUsage);
    EXPECT_NE(run({"--help"}).out.find("load IMAGE AREA [--discard]"), std::string::npos);
}

TEST_F(CliAreaTest, RendersAnAreaToAPicture) {
    const std::string png = (dir_ / "house.png").string();
    // Palette 75 is accepted and 117 is refused as a usage error. The 1 x 1-screen house is drawn
    // as 256 x 256 pixels.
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
    // Render needs an output path, and a faulty area fails instead of drawing.
    EXPECT_EQ(run({"render", image(), "21"}).status, cli::kExitUsage);
    EXPECT_EQ(run({"render", image(), "1", png}).status, cli::kExitFailure);
}

// ---- refusals that keep the image --------------------------------------------------

// Every file in a folder, by name.
std::map<std::string, Bytes> folderContents(const std::filesystem::path& folder) {
    // Keys are paths relative to the folder. Two snapshots of one folder compare equal only if no
    // file was added, removed or changed at any depth.
    std::map<std::string, Bytes> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (item.is_regular_file()) {
            files[std::filesystem::relative(item.path(), folder).string()] = ReadBytes(item.path());
        }
    }
    return files;
}

TEST(CliApp, AFileThatIsNotAnImageIsNamedAsSuch) {
    TempDir dir;
    WriteBytes(dir / "notes.smc", Bytes(1000, 'x'));
    WriteImage(dir / "blank.smc", Bytes(0x8000, 0));  // an image's size, no area tables
    const struct {
        std::string image;
        const char* message;
    } cases[] = {
        {(dir / "notes.smc").string(), "is not an image of the game: it holds 1,000 bytes."},
        {(dir / "missing.smc").string(), "missing.smc"},
        {dir.path().string(), "Is a directory"},
        {(dir / "blank.smc").string(), "can be opened: its area tables are not those of the game."},
    };
    for (const auto& c : cases) {
        // A fresh snapshot is taken for each case, so each case shows on its own that a refused
        // areas command writes nothing into the folder.
        const auto before = folderContents(dir.path());
        const CliRun areas = run({"areas", c.image});
        EXPECT_EQ(areas.status, cli::kExitFailure) << c.image;
        EXPECT_NE(areas.err.find(c.message), std::string::npos) << areas.err;
        EXPECT_EQ(std::count(areas.err.begin(), areas.err.end(), '\n'), 1) << areas.err;
        EXPECT_EQ(folderContents(dir.path()), before) << c.image;
    }
}

TEST_F(CliAreaTest, NoOutputMayBeTheImage) {
    // The symlink and the menus folder are made before the snapshot, so they are part of what must
    // stay unchanged.
    std::filesystem::create_symlink(image(), dir_ / "link.smc");
    std::filesystem::create_directories(dir_ / "menus");
    const auto before = folderContents(dir_.path());
    const std::string link = (dir_ / "link.smc").string();
    // The output names the image directly or through the symlink, and the input may be the symlink
    // too. Each pairing is refused as the image itself.
    const std::vector<std::vector<std::string>> commands = {
        {"decompress", image(), "12145C", image()},
        {"decompress", image(), "12145C", link},
        {"decompress", link, "12145C", image()},
        {"render", image(), "21", image()},
        {"render", link, "21", image()},
    };
    for (const auto& args : commands) {
        const CliRun refused = run(args);
        EXPECT_EQ(refused.status, cli::kExitFailure) << args[0] << " " << args[3];
        EXPECT_NE(refused.err.find("is the image itself"), std::string::npos) << refused.err;
        EXPECT_EQ(folderContents(dir_.path()), before) << args[0] << " " << args[3];
    }

    // An image named like the working file that loading would write.
    TempDir other;
    // Loading area 21 of an image named g.CMP would write its working file g.CMP in the same
    // folder, which is the image. Load and patch both refuse and name that path.
    const std::string named = rom_.write(other / "g.CMP").string();
    const auto namedBefore = folderContents(other.path());
    for (const char* command : {"load", "patch"}) {
        const CliRun refused = run({command, named, "21"});
        EXPECT_EQ(refused.status, cli::kExitFailure) << command;
        EXPECT_NE(refused.err.find("its working file " + named + " is the image itself"),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(folderContents(other.path()), namedBefore) << command;
    }
}

TEST(CliApp, MenusAreNeverWrittenOverTheImage) {
    // The image lies in the menus folder under the name of a menu's file.
    TempDir dir;
    std::filesystem::create_directories(dir / "menus");
    const auto image = dir / "menus" / "Ranch_Auto 01.bmp";
    WriteBytes(image, cli::BuildSampleImage());
    const auto before = folderContents(dir.path());
    // The menus command would write a file of this name into the output folder. It is refused
    // before any menu is written, and the whole folder compares equal.
    const CliRun menus = run({"menus", image.string(), (dir / "menus").string()});
    EXPECT_EQ(menus.status, cli::kExitFailure);
    EXPECT_NE(menus.err.find("is the image itself"), std::string::npos) << menus.err;
    EXPECT_EQ(folderContents(dir.path()), before);
}

TEST(CliApp, ASampleMadeBeforeIsNotWrittenOver) {
    TempDir dir;
    const std::string menus = (dir / "menus").string();
    ASSERT_EQ(run({"sample", (dir / "out").string(), "--menus", menus}).status, cli::kExitOk);
    // Made again over an unchanged one: nothing lost.
    ASSERT_EQ(run({"sample", (dir / "out").string(), "--menus", menus}).status, cli::kExitOk);

    // One byte of the ROM after the 512-byte copier header is changed, so the image no longer
    // matches what sample writes, and a third run refuses to replace it.
    Bytes edited = ReadBytes(dir / "out" / "sample.smc");
    edited[512 + 0x1AB0E] = 0x99;
    WriteBytes(dir / "out" / "sample.smc", edited);
    const auto before = folderContents(dir.path());
    const CliRun again = run({"sample", (dir / "out").string(), "--menus", menus});
    EXPECT_EQ(again.status, cli::kExitFailure);
    EXPECT_NE(again.err.find("it may hold your edits"), std::string::npos) << again.err;
    EXPECT_EQ(folderContents(dir.path()), before);
}

TEST_F(CliAreaTest, AreasPastTheEndOfTheImageAreNotLoaded) {
    // Area 45's data lie past the end, as in the game.
    rom_.setArea(45, {0x3FFFFF, 0x3FFFFF, 0x12145C, 0xA800, 1, 1});
    rom_.write(image());
    // A short image: the ranch's data lie beyond it; its plain tile table
    // would read as zeros, like a compressed head.
    const Bytes half(rom_.bytes.begin(), rom_.bytes.begin() + 0x100000);
    const std::string shortImage = WriteImage(dir_ / "half.smc", half).string();
    const struct {
        std::string image;
        const char* area;
        const char* message;
    } cases[] = {
        {image(), "45",
         "tessel-cli: Area 45 (2D) lies past the end of the image: it can be viewed but not "
         "patched. Past the end: object map at 3FFFFF, tile properties at 3FFFFF.\n"},
        {shortImage, "0",
         "tessel-cli: Area 0 (Ranch) lies past the end of the image: it can be viewed but not "
         "patched. Past the end: object map at 138000, tile properties at 130000, tile table at "
         "108000.\n"},
    };
    // Load refuses either area and writes no working file into the folder.
    for (const auto& c : cases) {
        const auto before = folderContents(dir_.path());
        const CliRun load = run({"load", c.image, c.area});
        EXPECT_EQ(load.status, cli::kExitFailure) << c.area;
        EXPECT_EQ(load.err, c.message);
        EXPECT_EQ(folderContents(dir_.path()), before) << c.area;
    }
    // The listing still shows area 45 and names the same unreachable tables.
    const CliRun areas = run({"areas", image()});
    EXPECT_NE(areas.out.find("; past the end of the image, not patchable: object map at 3FFFFF, "
                             "tile properties at 3FFFFF"),
              std::string::npos)
        << areas.out;
}

TEST_F(CliAreaTest, ASizeWordThatDisagreesWithTheHeaderIsNeverPatched) {
    ASSERT_EQ(run({"load", image(), "21"}).status, cli::kExitOk);
    // The 1 x 1-screen house's size word damaged to 0x1000: a patch would
    // run over the next room.
    rom_.putWord(0x12145C, 0x1000);
    // The damage is written after the load, so game.CMP still holds the record made from the
    // undamaged house.
    rom_.write(image());
    const auto before = folderContents(dir_.path());
    const std::string faulty =
        "tessel-cli: Faulty room data. Room will not be opened. The compressed map at 12145C "
        "holds 4096 bytes, but 1 x 1 screens need 2048.\n";
    // Patch is refused with the same message as load, so a working file made before the damage
    // cannot be written over the next room.
    for (const char* command : {"patch", "load"}) {
        const CliRun refused = run({command, image(), "21"});
        EXPECT_EQ(refused.status, cli::kExitFailure) << command;
        EXPECT_EQ(refused.err, faulty) << command;
        EXPECT_EQ(folderContents(dir_.path()), before) << command;
    }
    const CliRun areas = run({"areas", image()});
    // substr(12, size - 13) drops the 12-character "tessel-cli: " prefix and the trailing newline.
    // What is left is the text the listing prints after the area's name.
    EXPECT_NE(areas.out.find("21 Sm. House          " + faulty.substr(12, faulty.size() - 13)),
              std::string::npos)
        << areas.out;
}

TEST_F(CliAreaTest, AnAreaNotDrawnWritesNoPicture) {
    const std::string png = (dir_ / "house.png").string();
    // Entry 76 of a table of 3-byte pointers at 0x39FD is pointed at 3FFF80. The render reports
    // this problem on standard output, fails, and writes no picture file.
    rom_.putLongPointer(0x39FD + 3 * 76, 0x3FFF80);  // palette 76 past the end
    rom_.write(image());
    const CliRun noPalette = run({"render", image(), "21", png, "--palette", "76"});
    EXPECT_EQ(noPalette.status, cli::kExitFailure);
    EXPECT_EQ(noPalette.err,
              "tessel-cli: area 21 was not drawn: its palette could not be read. No picture was "
              "written.\n");
    EXPECT_NE(noPalette.out.find("Problem: palette 76 at 3FFF80 lies past the end of the image."),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(png));

    // A plain ranch beyond the end of a short image has no tile table to draw.
    const Bytes half(rom_.bytes.begin(), rom_.bytes.begin() + 0x100000);
    const std::string shortImage = WriteImage(dir_ / "half.smc", half).string();
    // Area 0 is rendered from the short image, where its plain tile table at 108000 lies beyond
    // the 0x100000 bytes kept.
    const CliRun noTable = run({"render", shortImage, "0", png});
    EXPECT_EQ(noTable.status, cli::kExitFailure);
    EXPECT_NE(noTable.err.find("its tile table could not be read"), std::string::npos)
        << noTable.err;
    EXPECT_FALSE(std::filesystem::exists(png));
}

// ---- the sample image without its copier header ----------------------------------------

// Runs a command on the sample image with and without its copier header.
class CliHeaderlessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const Bytes sample = cli::BuildSampleImage();
        // The sample's first 512 bytes are its copier header, so rom_ holds the ROM alone.
        rom_.assign(sample.begin() + 512, sample.end());
        // Separate folders are needed because both images are named g, and the working files made
        // from that name (g.CMP, g.QVR) would otherwise collide.
        for (const char* folder : {"with", "without"}) {
            std::filesystem::create_directories(dir_ / folder);
        }
        with_ = WriteImage(dir_ / "with" / "g.smc", rom_, CopierHeader::With).string();
        without_ = WriteImage(dir_ / "without" / "g.sfc", rom_, CopierHeader::Without).string();
    }

    TempDir dir_;
    Bytes rom_;
    std::string with_;
    std::string without_;
};

TEST_F(CliHeaderlessTest, ListsDecompressesAndDrawsTheSame) {
    const CliRun areasWith = run({"areas", with_});
    const CliRun areasWithout = run({"areas", without_});
    ASSERT_EQ(areasWith.status, cli::kExitOk) << areasWith.err;
    ASSERT_EQ(areasWithout.status, cli::kExitOk) << areasWithout.err;
    EXPECT_EQ(areasWithout.out, areasWith.out);

    // These are ROM offsets, so each one decompresses the same block whether or not 512 header
    // bytes come before the ROM in the file.
    for (const char* offset : {"0D9F53", "12145C", "125C7E"}) {
        const std::string a = (dir_ / "with" / "block.bin").string();
        const std::string b = (dir_ / "without" / "block.bin").string();
        ASSERT_EQ(run({"decompress", with_, offset, a}).status, cli::kExitOk) << offset;
        ASSERT_EQ(run({"decompress", without_, offset, b}).status, cli::kExitOk) << offset;
        EXPECT_EQ(ReadBytes(b), ReadBytes(a)) << offset;
    }

    for (const char* area : {"0", "21", "43"}) {
        const std::string a = (dir_ / "with" / "area.png").string();
        const std::string b = (dir_ / "without" / "area.png").string();
        const CliRun drawWith = run({"render", with_, area, a});
        const CliRun drawWithout = run({"render", without_, area, b});
        ASSERT_EQ(drawWith.status, cli::kExitOk) << drawWith.err;
        ASSERT_EQ(drawWithout.status, cli::kExitOk) << drawWithout.err;
        // The sample holds real graphics and palettes, so no problem line is printed for these
        // areas.
        EXPECT_TRUE(drawWith.out.find("Problem") == std::string::npos) << drawWith.out;
        EXPECT_EQ(QImage(QString::fromStdString(b)), QImage(QString::fromStdString(a))) << area;
    }
    const std::string menusWith = (dir_ / "with" / "menus").string();
    const std::string menusWithout = (dir_ / "without" / "menus").string();
    ASSERT_EQ(run({"menus", with_, menusWith}).status, cli::kExitOk);
    ASSERT_EQ(run({"menus", without_, menusWithout}).status, cli::kExitOk);
    const auto menus = folderContents(menusWith);
    // The menus folder must be non-empty, so the comparison cannot pass with both folders empty.
    EXPECT_FALSE(menus.empty());
    EXPECT_EQ(folderContents(menusWithout), menus);

    // None of the commands above changed either file's ROM.
    EXPECT_EQ(TestRom::romOf(with_), rom_);
    EXPECT_EQ(ReadBytes(without_), rom_);
}

TEST_F(CliHeaderlessTest, LoadsAndPatchesTheSameRomBytes) {
    // Unedited, every kind of area goes back byte for byte.
    const Bytes imageWith = ReadBytes(with_);
    for (const char* area : {"0", "4", "11", "16", "21", "43"}) {
        // Each load and patch pair runs on both files before the comparisons below.
        for (const std::string& image : {with_, without_}) {
            const CliRun load = run({"load", image, area});
            ASSERT_EQ(load.status, cli::kExitOk) << load.err;
            const CliRun patch = run({"patch", image, area});
            ASSERT_EQ(patch.status, cli::kExitOk) << patch.err;
        }
    }
    EXPECT_EQ(ReadBytes(with_), imageWith);
    EXPECT_EQ(ReadBytes(without_), rom_);

    // The same edit of a compressed house and of the ranch gives the same ROM.
    for (const std::string& image : {with_, without_}) {
        // Each image has its own folder, so each has its own g.CMP and g.QVR.
        const auto folder = std::filesystem::path(image).parent_path();
        ASSERT_EQ(run({"load", image, "21"}).status, cli::kExitOk);
        // The house gets 64 zero bytes at working-file offset 5000 and 0x42 at offset 3. The ranch
        // then gets one byte at offset 70 and four at 5300. The checks below find these at object
        // map + 70 and tile table + 300, so in a working file the object map starts at offset 0
        // and the tile table at offset 5000.
        romimage::WriteFileAt(folder / "g.CMP", 5000, Bytes(64, 0));
        romimage::WriteFileAt(folder / "g.CMP", 3, Bytes{0x42});
        const CliRun patched = run({"patch", image, "21"});
        ASSERT_EQ(patched.status, cli::kExitOk) << patched.err;
        ASSERT_EQ(run({"load", image, "0"}).status, cli::kExitOk);
        romimage::WriteFileAt(folder / "g.QVR", 70, Bytes{0x43});
        romimage::WriteFileAt(folder / "g.QVR", 5000 + 300, Bytes{1, 2, 3, 4});
        ASSERT_EQ(run({"patch", image, "0"}).status, cli::kExitOk);
    }
    const Bytes romWith = TestRom::romOf(with_);
    const Bytes romWithout = ReadBytes(without_);
    // The header-less file keeps the ROM's size, so patching adds no header.
    EXPECT_EQ(romWithout.size(), rom_.size());
    EXPECT_EQ(romWithout, romWith);
    // Only where the edits belong.
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < rom_.size(); ++i) {
        if (romWith[i] != rom_[i]) {
            changed.push_back(i);
        }
    }
    ASSERT_FALSE(changed.empty());
    // Entry 21 of a table of 3-byte LoROM pointers at 0x13174 gives the house's object map in the
    // ROM.
    const std::size_t houseObjectMap = romimage::LoRomToOffset(
        rom_[0x13174 + 3 * 21], rom_[0x13174 + 3 * 21 + 1], rom_[0x13174 + 3 * 21 + 2]);
    EXPECT_EQ(romWith[houseObjectMap + 3], 0x42);
    // Every changed byte must fall in one of the edited places or in the checksum bytes, which a
    // patch rewrites.
    for (std::size_t i : changed) {
        const bool house = i >= 0x12145C && i < 0x121745;
        const bool ranchObjects = i == 0x138000 + 70;
        const bool ranchTable = i >= 0x108000 + 300 && i < 0x108000 + 304;
        const bool houseObjects = i == houseObjectMap + 3;
        const bool checksum = i >= romimage::kChecksumComplementOffset && i < 0x7FE0;
        EXPECT_TRUE(house || ranchObjects || ranchTable || houseObjects || checksum)
            << std::hex << i;
    }
    // Decoding from the stream's start must end exactly at 0x121745, the end the range check above
    // allows for the house.
    const auto stream = lzss::decode(std::span(romWith).subspan(0x12145C));
    ASSERT_TRUE(stream.ok());
    EXPECT_EQ(0x12145C + stream.consumed, 0x121745u) << "the house keeps its place";
}

TEST(CliApp, SampleWritesTheImageAndItsMenus) {
    TempDir dir;
    const CliRun sample =
        run({"sample", (dir / "out").string(), "--menus", (dir / "menus").string()});
    ASSERT_EQ(sample.status, cli::kExitOk) << sample.err;
    // 512 header bytes plus a 0x200000-byte ROM.
    EXPECT_EQ(std::filesystem::file_size(dir / "out" / "sample.smc"), 512u + 0x200000);
    for (const char* menu :
         {"Ranch_Auto 01", "Town_Auto 01", "Mountain_Auto 01", "House_Auto 01"}) {
        EXPECT_TRUE(std::filesystem::exists(dir / "menus" / menu)) << menu;
    }
    // sample needs its output folder.
    EXPECT_EQ(run({"sample"}).status, cli::kExitUsage);
}

}  // namespace
