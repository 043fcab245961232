/*
 * Drives RoomSession over the fixture image: SetImage, then SelectArea, which writes a fresh
 * working file (.QVR, .QVT, .QVM or .CMP) from the image, or SelectAreaKeepingWorkingFile, which
 * reads the one already on disk, then edits and PatchToGame. The working file keeps the object map
 * from 0, the tile table from 5000, exit records from 37000, and any table bytes past 32000 behind
 * those records. The tests check the fields shown as hex strings, each check that refuses a faulty
 * room or a patch without writing, and the window read and painted through SetOrigin, ReadWindow
 * and paintCell. Notes go to RecordingMessages; told() puts them together with the refusal text.
 */
#include <gtest/gtest.h>

#include "core/areaprops/RoomSessionFixture.h"
#include "core/image/Checksum.h"
#include "core/image/RawFile.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/WorkingFile.h"

namespace {

using namespace roomsessiontest;

TEST_F(RoomSessionTest, OpensAPlainRanch) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
    EXPECT_TRUE(recorded_.shown.empty());
    const RoomDescriptor& room = *session_.descriptor();
    EXPECT_EQ(room.kind, AreaKind::Ranch);
    EXPECT_FALSE(room.compressed);
    EXPECT_EQ(session_.menuSetPrefix(), "Ranch_");
    EXPECT_EQ(session_.exitSlots().size(), 6u);
    // The object map length of a plain room, 3969 bytes, matches the first bytes copied from
    // 0x138000 below.
    EXPECT_EQ(session_.objectMapLength(), 3969u);
    EXPECT_EQ(session_.tileTableLength(), 32000u);
    EXPECT_EQ(session_.horizontalScrollMaximum(), 48);

    const Bytes file = workingFile(".QVR");
    // Six exit records of 8 bytes each follow the 37000 bytes of map: 37048 in all.
    ASSERT_EQ(file.size(), 37000u + 48);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 3969, rom_.bytes.begin() + 0x138000));
    EXPECT_TRUE(
        std::equal(file.begin() + 5000, file.begin() + 37000, rom_.bytes.begin() + 0x108000));
    // The order of the exit records in the working file, which is not the order of their ROM
    // offsets.
    const std::uint32_t slots[] = {0x3765, 0x373D, 0x3755, 0x375D, 0x3745, 0x38BD};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_TRUE(std::equal(file.begin() + 37000 + 8 * k, file.begin() + 37008 + 8 * k,
                               rom_.bytes.begin() + slots[k]));
    }

    const AreaFields& fields = session_.fields();
    // The header's 0xA000 is shown with the bank 80 prefix; scroll values are given as four hex
    // digits.
    EXPECT_EQ(fields.roomData1Pointer, "80A000");
    EXPECT_EQ(fields.tileObjectPointer, "138000");
    EXPECT_EQ(fields.tileTablePointer, "108000");
    EXPECT_EQ(fields.tilePropertiesPointer, "130000");
    EXPECT_EQ(fields.scrollX, "0120");
    EXPECT_EQ(fields.scrollY, "0000");
    EXPECT_EQ(fields.screensWide, "04");
    EXPECT_EQ(fields.allowTime, CheckState::Unchecked);
}

// Two runs of the editor, each with its own area open: the second's patch
// keeps what the first wrote.
TEST_F(RoomSessionTest, ASecondSessionsPatchKeepsWhatTheFirstWrote) {
    RecordingMessages otherMessages;
    // Both sessions use the same folder, with different working files: .QVT for the town and .QVM
    // for the mountain.
    RoomSession other{otherMessages, dir_.path()};
    other.SetImage(image_.string());
    ASSERT_TRUE(session_.SelectArea(kTown));
    ASSERT_TRUE(other.SelectArea(kMountain));
    fillPropertyBlock(session_, "5A");
    ASSERT_TRUE(session_.PatchToGame());
    Bytes expected = ReadBytes(image_);
    // Checksum is checked past the 512-byte copier header.
    EXPECT_TRUE(romimage::ChecksumIsRight(std::span(expected).subspan(512)));

    // The two areas share their tile property block: the second run, which
    // did not change it, leaves the first's there.
    ASSERT_EQ(other.descriptor()->propertyBlockOffset, session_.descriptor()->propertyBlockOffset);
    editFields(other, [](AreaFields& fields) { fields.scrollX = "0345"; });
    // Scroll X sits little-endian at header bytes 10 and 11: "0345" gives 0x45 then 0x03.
    expected[512 + other.descriptor()->headerOffset + 10] = 0x45;
    expected[512 + other.descriptor()->headerOffset + 11] = 0x03;
    // The header change alters the checksum, so the expected image gets it fixed the same way.
    romimage::FixChecksum(std::span(expected).subspan(512));
    const auto patched = other.PatchToGame();
    ASSERT_TRUE(patched.ok()) << patched.error();
    EXPECT_EQ(ReadBytes(image_), expected);
}

TEST_F(RoomSessionTest, TownWritesEightyBytesOfExitRecords) {
    ASSERT_TRUE(session_.SelectArea(kTown));
    const Bytes file = workingFile(".QVT");
    // Ten exit records: 37000 + 10 * 8 = 37080 bytes.
    ASSERT_EQ(file.size(), 37080u);
    EXPECT_TRUE(
        std::equal(file.begin() + 37000, file.begin() + 37008, rom_.bytes.begin() + 0x376D));
    EXPECT_TRUE(
        std::equal(file.begin() + 37072, file.begin() + 37080, rom_.bytes.begin() + 0x38AD));
}

TEST_F(RoomSessionTest, TheTileTableLinkMustBeAmongTheFirstSeven) {
    struct Case {
        std::size_t linksBefore;
        bool opens;
    };
    // Six records ahead of the tile table link still open; seven do not, so the link must be among
    // the first seven records.
    for (const Case c : {Case{0, true}, Case{6, true}, Case{7, false}}) {
        AreaLayout house{0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1};
        house.linksBefore.assign(c.linksBefore, 0x2000);
        rom_.setArea(kHouse, house);
        rom_.write(image_);
        // Cleared so that told() covers this open alone.
        recorded_.shown.clear();
        const auto opened = session_.SelectArea(kHouse);
        EXPECT_EQ(opened.ok(), c.opens) << c.linksBefore;
        // A successful open says nothing; a refused one says something.
        EXPECT_EQ(told(recorded_, opened).empty(), c.opens);
    }
    // No tile table link at all among eight records.
    AreaLayout none{0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1};
    none.linksBefore.assign(9, 0x2000);
    rom_.setArea(kHouse, none);
    rom_.putWord(0x2300 + 15 + 5 * 8, 0x2000);  // the ninth link hides the real one
    rom_.write(image_);
    EXPECT_FALSE(session_.SelectArea(kHouse));
}

TEST_F(RoomSessionTest, AFaultyRoomKeepsThePreviousArea) {
    ASSERT_TRUE(session_.SelectArea(kTown));
    const Bytes before = workingFile(".QVT");
    // The town's tile table pointer behind seven links: the room is refused as Damaged, the town
    // stays open with its fields, and its working file is not rewritten.
    AreaLayout broken{0x13B000, 0x130400, 0x118000, 0xA300, 1, 1};
    broken.linksBefore.assign(7, 0x2000);
    rom_.setArea(kHouse, broken);
    rom_.write(image_);
    const auto opened = session_.SelectArea(kHouse);
    EXPECT_EQ(opened.code(), romimage::ErrorCode::Damaged);
    EXPECT_EQ(told(recorded_, opened),
              std::vector<std::string>{"Faulty room data.\r\nRoom will not be opened."});
    EXPECT_EQ(session_.descriptor()->area, kTown);
    EXPECT_EQ(session_.fields().tileTablePointer, "118000");
    EXPECT_EQ(workingFile(".QVT"), before);
}

TEST_F(RoomSessionTest, AHeaderPointerOutsideBank80IsAFaultyRoom) {
    // The table of header pointers holds one word per area from 0x2A7C.
    rom_.putWord(0x2A7C + 2 * kHouse, 0x1234);
    rom_.write(image_);
    const auto opened = session_.SelectArea(kHouse);
    EXPECT_FALSE(opened);
    EXPECT_EQ(told(recorded_, opened).size(), 1u);
}

TEST_F(RoomSessionTest, KindsAndMenuSetPrefixes) {
    ASSERT_TRUE(session_.SelectArea(kHouse));
    // A house opens as kind Other with a single exit slot.
    EXPECT_EQ(session_.descriptor()->kind, AreaKind::Other);
    EXPECT_EQ(session_.menuSetPrefix(), "House_");
    EXPECT_EQ(session_.exitSlots().size(), 1u);

    // An unknown offset: the message is the offset alone, the prefix stays.
    ASSERT_TRUE(session_.SelectArea(kUnknown));
    EXPECT_EQ(recorded_.texts(), std::vector<std::string>{"12F000"});
    EXPECT_EQ(session_.descriptor()->kind, AreaKind::Other);
    EXPECT_EQ(session_.menuSetPrefix(), "House_");
}

TEST_F(RoomSessionTest, RoomDataPointerField) {
    AreaLayout house{0x13B000, 0x130400, 0x12145C, 0x9ABC, 1, 1};
    rom_.setArea(kHouse, house);
    rom_.put(0x12145C, houseStream_);
    rom_.write(image_);
    ASSERT_TRUE(session_.SelectArea(kHouse));
    // The header pointer 0x9ABC lies in bank 80, and its ROM offset is 0x9ABC - 0x8000 = 0x1ABC.
    EXPECT_EQ(session_.descriptor()->headerOffset, 0x1ABCu);
    EXPECT_EQ(session_.fields().roomData1Pointer, "809ABC");
}

TEST_F(RoomSessionTest, OpensACompressedRoom) {
    ASSERT_TRUE(session_.SelectArea(kHouse));
    EXPECT_TRUE(session_.descriptor()->compressed);
    EXPECT_EQ(session_.tileTableLength(), 2048u);
    // A 2048-byte table gives ObjectMapLength(2048) = 256.
    EXPECT_EQ(session_.objectMapLength(), 256u);
    EXPECT_EQ(session_.lastDecompressedSize(), 2048u);
    const Bytes file = workingFile(".CMP");
    EXPECT_TRUE(std::equal(houseTable_.begin(), houseTable_.end(), file.begin() + 5000));
    // The decompressed table also goes to the scratch file beside the image.
    EXPECT_EQ(ReadBytes(dir_ / "tempfile.bin"), houseTable_);
}

TEST_F(RoomSessionTest, ALongTileTableKeepsItsTailAfterTheExitRecords) {
    ASSERT_TRUE(session_.SelectArea(kBigCompressed));
    EXPECT_EQ(session_.tileTableLength(), 32768u);
    EXPECT_EQ(session_.objectMapLength(), 4096u);
    const Bytes file = workingFile(".CMP");
    // 32768 - 32000 = 768 bytes of tail, after the 80 bytes of exit records.
    ASSERT_EQ(file.size(), 37080u + 768);
    EXPECT_TRUE(std::equal(bigTable_.begin(), bigTable_.begin() + 32000, file.begin() + 5000));
    EXPECT_TRUE(std::equal(bigTable_.begin() + 32000, bigTable_.end(), file.begin() + 37080));

    // Unedited, it goes back decoding to the same bytes, and fits.
    {
        const auto patched = session_.PatchToGame();
        ASSERT_TRUE(patched) << patched.error();
    }
    const Bytes rom = TestRom::romOf(image_);
    EXPECT_EQ(lzss::decode(std::span(rom).subspan(0x125C7E)).data, bigTable_);
}

TEST_F(RoomSessionTest, AnObjectMapTooLargeForTheWorkingFileIsNotOpened) {
    ASSERT_TRUE(session_.SelectArea(kHouse));
    const Bytes before = workingFile(".CMP");
    const auto opened = session_.SelectArea(kTooLarge);
    // Five by four screens hold 40960 table bytes, so the object map needs ObjectMapLength(40960)
    // = 5120 bytes, more than the 5000 before the tile table.
    EXPECT_FALSE(opened);
    EXPECT_EQ(told(recorded_, opened),
              std::vector<std::string>{
                  "Room too large to open: its object map needs 5120 bytes, at most 5000 fit."});
    EXPECT_EQ(session_.descriptor()->area, kHouse);
    EXPECT_EQ(workingFile(".CMP"), before);
}

TEST_F(RoomSessionTest, AFailedDecompressionOpensPlainButIsNeverWrittenBack) {
    ASSERT_TRUE(session_.SelectArea(kBroken));
    // The offset alone is reported first, because 0x1FFFFC is not a tile table offset the kind
    // table knows; then the failed decode.
    EXPECT_EQ(
        recorded_.texts(),
        (std::vector<std::string>{
            "1FFFFC", "Failed to decompress.\r\nAttempting to open as a non-compressed room."}));
    // The fallback gives plain lengths, but the room stays marked compressed, so the patch below
    // refuses rather than write a plain table over the stream.
    EXPECT_EQ(session_.tileTableLength(), 32000u);
    EXPECT_EQ(session_.objectMapLength(), 3969u);
    EXPECT_TRUE(session_.descriptor()->compressed);

    recorded_.shown.clear();
    const Bytes before = ReadBytes(image_);
    const auto patched = session_.PatchToGame();
    EXPECT_FALSE(patched);
    EXPECT_EQ(told(recorded_, patched),
              std::vector<std::string>{"Patch refused: the compressed map at 1FFFFC cannot be "
                                       "read, so it is not overwritten."});
    EXPECT_EQ(ReadBytes(image_), before);
}

TEST_F(RoomSessionTest, LoadingThenPatchingAPlainRoomChangesNoByte) {
    for (int area : {kRanch, kTown, kMountain}) {
        ASSERT_TRUE(session_.SelectArea(area));
        const Bytes before = ReadBytes(image_);
        // Open then patch must leave every byte of a plain room, checksum included, as it was.
        ASSERT_TRUE(session_.PatchToGame());
        EXPECT_EQ(ReadBytes(image_), before) << area;
    }
}

TEST_F(RoomSessionTest, EveryPatchRefusalWritesNothing) {
    struct Case {
        const char* what;
        int area;
        std::function<void(RoomSessionTest&)> edit;
        std::string message;
    };
    // Each case names an area, a change made before patching and the single message the refusal
    // must give.
    const Case cases[] = {
        {"pointers past the end", kPastEnd, [](RoomSessionTest&) {},
         "Patch refused: ROM offset 3FFFFF lies past the end of the image."},
        {"map that no longer fits", kHouse,
         [](RoomSessionTest& t) {
             // 2048 random bytes hardly compress, so their stream outgrows the house's place,
             // which is houseStream_.size() long in the fixture.
             romimage::WriteFileAt(t.dir_ / "game.CMP", 5000, RandomBytes(2048, 99));
             ASSERT_TRUE(t.session_.SelectAreaKeepingWorkingFile(kHouse));
         },
         "The map of Sm. House needs " +
             std::to_string(lzss::encode(RandomBytes(2048, 99)).size()) + " bytes, but only " +
             std::to_string(houseStream_.size()) +
             " fit in its place. Move it to the image's expansion area?"},
        {"scroll Y high byte", kHouse,
         [](RoomSessionTest& t) {
             // Scroll Y "0100" would set the high byte the game shares with the room's links.
             editFields(t.session_, [](AreaFields& f) { f.scrollY = "0100"; });
         },
         "Scroll Y high byte must stay 00: it is shared with the room's links."},
        // The map keeps its 2048 bytes: two screens would make the room faulty.
        {"screens of a compressed room", kHouse,
         [](RoomSessionTest& t) {
             editFields(t.session_, [](AreaFields& f) { f.screensWide = "02"; });
         },
         "Patch refused: the compressed map holds 2048 bytes, but \"Screens Wide\" and "
         "\"Screens High\" give 2 x 1 screens, which need 4096."},
        {"field that is not hex", kHouse,
         [](RoomSessionTest& t) {
             editFields(t.session_, [](AreaFields& f) { f.screensWide = "1G"; });
         },
         "Patch refused: \"Screens Wide\" holds \"1G\", which is not a hexadecimal number."},
        // Zeros read from a working file that is not there would wipe the room.
        {"working file gone", kTown,
         [](RoomSessionTest& t) { std::filesystem::remove(t.dir_ / "game.QVT"); },
         romimage::ChangedOnDiskMessage((dir_ / "game.QVT").string())},
        {"working file cut short", kTown,
         [](RoomSessionTest& t) {
             // 100 bytes, far short of the 37000 the map needs, so zeros would be read for the
             // rest.
             std::filesystem::resize_file(t.dir_ / "game.QVT", 100);
             ASSERT_TRUE(t.session_.SelectAreaKeepingWorkingFile(kTown));
         },
         "Patch refused: the working file " + (dir_ / "game.QVT").string() +
             " holds 100 bytes, but the area's map needs 37000."},
    };
    for (const Case& c : cases) {
        // Every case starts from a freshly opened area and working file.
        ASSERT_TRUE(session_.SelectArea(c.area)) << c.what;
        // A working file changed outside is opened again, as the user would.
        c.edit(*this);
        // Changes that would be written if the patch went through.
        editFields(session_, [](AreaFields& f) { f.allowTime = CheckState::Checked; });
        // These extra changes make any partial write show, since the image must then stay byte for
        // byte as before.
        fillPropertyBlock(session_, "77");
        recorded_.shown.clear();
        const Bytes before = ReadBytes(image_);
        const auto patched = session_.PatchToGame();
        EXPECT_FALSE(patched) << c.what;
        EXPECT_EQ(told(recorded_, patched), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(ReadBytes(image_), before) << c.what;
    }
}

TEST_F(RoomSessionTest, AWorkingFileThatCouldNotBeWrittenIsNeverPatched) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
    // The mountain's working file cannot be made: a folder stands in its way.
    std::filesystem::create_directories(dir_ / "game.QVM");
    recorded_.shown.clear();
    const auto opened = session_.SelectArea(kMountain);
    EXPECT_FALSE(opened);
    ASSERT_EQ(told(recorded_, opened).size(), 1u);
    // The failed open still leaves the mountain as the open area; the patch then refuses on its
    // working file.
    EXPECT_EQ(session_.descriptor()->area, kMountain);
    const Bytes before = ReadBytes(image_);
    recorded_.shown.clear();
    const auto patched = session_.PatchToGame();
    EXPECT_FALSE(patched);
    ASSERT_EQ(told(recorded_, patched).size(), 1u);
    EXPECT_EQ(patched.error().rfind("Patch refused: the working file ", 0), 0u);
    EXPECT_EQ(ReadBytes(image_), before);
}

TEST_F(RoomSessionTest, PatchWritesTheFieldsPropertiesMapAndExits) {
    ASSERT_TRUE(session_.SelectArea(kMountain));
    // An exit record edited in the working file comes in with the window.
    romimage::WriteFileAt(dir_ / "game.QVM", 37000 + 2 * 8, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
    romimage::WriteFileAt(dir_ / "game.QVM", 10, Bytes{0xEE});
    // 5000 + 31999 is the last tile byte of the 32000-byte plain table.
    romimage::WriteFileAt(dir_ / "game.QVM", 5000 + 31999, Bytes{0xDD});
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kMountain));
    editFields(session_, [](AreaFields& f) {
        f.allowTime = CheckState::Checked;
        f.scrollX = "0230";
        f.scrollY = "";
        f.screensWide = "";
    });
    fillPropertyBlock(session_, "5A");
    ASSERT_TRUE(session_.PatchToGame());

    const Bytes rom = TestRom::romOf(image_);
    // The header's ROM offset is its pointer minus 0x8000.
    const std::uint32_t header = 0xA200 - 0x8000;
    // Allow Time is stored as bit 0x20 of header byte 1.
    EXPECT_EQ(rom[header + 1] & 0x20, 0x20);
    EXPECT_EQ(rom[header + 3], 0);  // a cleared field stores 0
    // "0230" stores little-endian: 0x30 then 0x02.
    EXPECT_EQ(rom[header + 10], 0x30);
    EXPECT_EQ(rom[header + 11], 0x02);
    EXPECT_EQ(rom[header + 15], 0x00);
    // "5A" in every property entry fills the 1024 bytes from 0x130000.
    EXPECT_EQ(Bytes(rom.begin() + 0x130000, rom.begin() + 0x130400), Bytes(1024, 0x5A));
    EXPECT_EQ(rom[0x13A000 + 10], 0xEE);
    EXPECT_EQ(rom[0x110000 + 31999], 0xDD);
    // The ROM table is 32768 bytes, but a plain room writes only its first 32000.
    EXPECT_EQ(rom[0x110000 + 32000], rom_.bytes[0x110000 + 32000]);  // beyond the plain length
    EXPECT_EQ(Bytes(rom.begin() + 0x37F5, rom.begin() + 0x37FD), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(RoomSessionTest, TheRanchCountIsWrittenOnlyWhereNoCodeLies) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
    // The first 300 bytes are 0x75, then four other values, then 0x10 to the end of the 3969-byte
    // map.
    Bytes objects(3969, 0x10);
    std::fill(objects.begin(), objects.begin() + 300, 0x75);
    objects[300] = 0x6F;
    objects[301] = 0x7B;
    objects[302] = 0x70;
    objects[303] = 0x7A;
    romimage::WriteFileAt(dir_ / "game.QVR", 0, objects);
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kRanch));

    ASSERT_TRUE(session_.PatchToGame());
    ASSERT_TRUE(session_.PatchToGame());
    // Two patches give the note only once, and the code bytes E2 20 stay.
    EXPECT_EQ(recorded_.texts(),
              std::vector<std::string>{
                  "Ranch object count not written: the image keeps program code at 1AB8E."});
    Bytes rom = TestRom::romOf(image_);
    EXPECT_EQ(rom[0x1AB8E], 0xE2);
    EXPECT_EQ(rom[0x1AB8F], 0x20);

    // The patched ROM is taken as the fixture's bytes, so rewriting the image keeps the earlier
    // patch and clears only the code bytes.
    rom_.bytes = rom;
    rom_.put(0x1AB8E, {0, 0});
    rom_.write(image_);
    // The count follows the map wherever the code is gone.
    ASSERT_TRUE(session_.PatchToGame());
    rom = TestRom::romOf(image_);
    EXPECT_EQ(rom[0x1AB8E], 0x2E);  // 302 = 0x012E
    EXPECT_EQ(rom[0x1AB8F], 0x01);
}

TEST_F(RoomSessionTest, WindowPositionsFollowTheOrigin) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
    const ViewBuffers& view = session_.view();
    // Cell numbers count from 1: cell 17, row 1, column 1, is 64 + 1 + 1 in a 64-wide map.
    EXPECT_EQ(view.cellNumbers[0], 1u);
    EXPECT_EQ(view.cellNumbers[17], 64u + 2);  // row 1, column 1 of a 64-cell row
    EXPECT_EQ(view.cellValues[17], rom_.bytes[0x138000 + 65]);
    // A window row of 16 cells is 64 tile bytes across, so position 64 starts the next tile row,
    // 256 bytes on.
    EXPECT_EQ(view.tilePositions[64], 256u);

    // The first argument is the column and the second the row; the row is held as 64 cells, so v
    // reads 64.
    session_.SetOrigin(1, 1);
    session_.ReadWindow();
    EXPECT_EQ(session_.origin().v, 64u);
    EXPECT_EQ(view.cellNumbers[0], 64u + 1 + 1);
    // One cell row is two tile rows of 256 bytes, 512 in all, and a cell is 4 bytes wide: origin
    // (1, 1) starts at 512 + 4.
    EXPECT_EQ(view.tilePositions[0], 8u * 64 + 4);
    EXPECT_EQ(view.tileBytes[0], rom_.bytes[0x108000 + 8 * 64 + 4]);
    // Position 65 is the second tile row's second byte: 516 + 256 + 1.
    EXPECT_EQ(view.tilePositions[65], 8u * 64 + 4 + 256 + 1);
}

TEST_F(RoomSessionTest, StoreCellWritesTheCellWhereItLies) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
    // The exit records the session holds go back into the file with the cell.
    romimage::WriteFileAt(dir_ / "game.QVR", 37000, Bytes(8, 9));
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kRanch));
    session_.SetOrigin(2, 3);
    session_.ReadWindow();
    // Window cell 37 is row 2, column 5 of a 16-cell row.
    const int cell = 16 * 2 + 5;
    ASSERT_EQ(session_.exitSlots()[0], (ExitRecord{9, 9, 9, 9, 9, 9, 9, 9}));
    ASSERT_TRUE(session_.paintCell(cell, {1, 2, 3, 4, 5, 6, 7, 8}, 0xC3));

    const Bytes file = workingFile(".QVR");
    // With origin column 2, row 3, the object lies at (3 + 2) * 64 + (2 + 5) = 327.
    const std::size_t object = 3 * 64 + 2 + 2 * 64 + 5;
    EXPECT_EQ(file[object], 0xC3);
    // Tile bytes: 5000 + 512 * (3 + 2) + 4 * (2 + 5) = 7588; the cell's lower four bytes lie 256
    // further on.
    const std::size_t top = 5000 + 8 * 3 * 64 + 4 * 2 + 2 * 2 * 256 + 4 * 5;
    EXPECT_EQ(Bytes(file.begin() + top, file.begin() + top + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Bytes(file.begin() + top + 256, file.begin() + top + 260), (Bytes{5, 6, 7, 8}));
    // The exit records the session held are written back unchanged with the cell.
    EXPECT_EQ(Bytes(file.begin() + 37000, file.begin() + 37008), Bytes(8, 9));

    // Reading again gives the same cell.
    session_.ReadWindow();
    EXPECT_EQ(session_.view().cellBytes(cell), (menufile::CellBytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(RoomSessionTest, CellsPastTheTableEndUseTheTailRegion) {
    ASSERT_TRUE(session_.SelectArea(kBigCompressed));
    // Row 63 starts at tile byte 8 * 63 * 64 = 32256, past the first 32000, so it is in the tail.
    session_.SetOrigin(0, 63);  // the last cell row: tile rows 126 and 127
    session_.ReadWindow();
    EXPECT_EQ(session_.view().tilePositions[0], 8u * 63 * 64);
    EXPECT_EQ(session_.view().tileBytes[0], bigTable_[8 * 63 * 64]);
    ASSERT_TRUE(session_.paintCell(0, {7, 7, 7, 7, 7, 7, 7, 7}, session_.view().cellValues[0]));
    const Bytes file = workingFile(".CMP");
    // The tail position: 37080 + (32256 - 32000) = 37336.
    EXPECT_EQ(file[37080 + 8 * 63 * 64 - 32000], 7);
    ASSERT_TRUE(session_.PatchToGame());
    const auto decoded =
        lzss::decode(std::span<const std::uint8_t>(TestRom::romOf(image_)).subspan(0x125C7E));
    EXPECT_EQ(decoded.data[8 * 63 * 64], 7);
    // 32256 + 256 + 3 is the last byte of the cell's lower half.
    EXPECT_EQ(decoded.data[8 * 63 * 64 + 256 + 3], 7);
}

TEST_F(RoomSessionTest, PatchingFromAWorkingFileEditedOutside) {
    // No working file yet: keeping one cannot open the area.
    EXPECT_FALSE(session_.SelectAreaKeepingWorkingFile(kHouse));
    ASSERT_TRUE(session_.SelectArea(kHouse));
    romimage::WriteFileAt(dir_ / "game.CMP", 5000, Bytes(64, 0));
    // A second session on the same folder stands for a later run that starts from the edited file.
    RoomSession later(recorded_, dir_.path());
    later.SetImage(image_.string());
    ASSERT_TRUE(later.SelectAreaKeepingWorkingFile(kHouse));
    ASSERT_TRUE(later.PatchToGame());
    Bytes expected = houseTable_;
    std::fill(expected.begin(), expected.begin() + 64, 0);
    EXPECT_EQ(
        lzss::decode(std::span<const std::uint8_t>(TestRom::romOf(image_)).subspan(0x12145C)).data,
        expected);
}

TEST_F(RoomSessionTest, MatchesCellsAgainstTheFirstMenuEntry) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
    const std::string key = menufile::CellKey(session_.view().cellBytes(0));
    // Two entries begin with cell 0's key and differ only in what follows; MatchCell gives 1, the
    // earlier of them.
    session_.SetMenuEntries({"000000000000000000000000000", key + "007", key + "009"});
    EXPECT_EQ(session_.MatchCell(0), 1u);
}

// ---- a room stored by another encoder ---------------------------------------------

}  // namespace
