#include <gtest/gtest.h>

#include <functional>

#include "core/areaprops/RoomSession.h"
#include "core/image/Checksum.h"
#include "core/image/RawFile.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/WorkingFile.h"
#include "support/LzssReference.h"
#include "support/RecordingMessages.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace rooms;
using namespace testsupport;

// A stream of literals only, as a less thorough compressor might leave: long
// enough that an edited map always fits back.
Bytes literalStream(const Bytes& data) {
    Bytes stream = {static_cast<std::uint8_t>(data.size() & 0xFF),
                    static_cast<std::uint8_t>(data.size() >> 8), 0, 0};
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i % 8 == 0) {
            stream.push_back(0xFF);
        }
        stream.push_back(data[i]);
    }
    return stream;
}

// What the user is told of an action: the notes made on the way, then why it
// was refused.
std::vector<std::string> told(const RecordingMessages& notes, const romimage::Status& status) {
    std::vector<std::string> texts = notes.texts();
    if (!status) {
        texts.push_back(status.error());
    }
    return texts;
}

// Every entry of the open area's tile property block set to `text`, through
// the session, as the tile properties page would.
void fillPropertyBlock(RoomSession& session, const std::string& text) {
    int tile = 0;
    while (session.setTileProperties(tile, {text, text, text, text})) {
        ++tile;
    }
    ASSERT_EQ(static_cast<std::size_t>(tile) * 4, session.propertyBlock().size());
}

// The open area's fields with `edit` made to them, through the session.
void editFields(RoomSession& session, const std::function<void(AreaFields&)>& edit) {
    AreaFields fields = session.fields();
    edit(fields);
    ASSERT_TRUE(session.setAreaFields(fields));
}

// Areas of the test image.
constexpr int kRanch = 0;
constexpr int kTown = 4;
constexpr int kHouse = 21;          // compressed, 1 x 1 screen
constexpr int kBigCompressed = 11;  // compressed, 4 x 4 screens: 32768 bytes
constexpr int kMountain = 16;
constexpr int kUnknown = 30;   // tile table at an offset the kind table lacks
constexpr int kTooLarge = 31;  // compressed: its object map would not fit
constexpr int kBroken = 32;    // compressed mark, but the data do not decode
constexpr int kPastEnd = 45;   // object and property pointers past the end

class RoomSessionTest : public ::testing::Test {
  public:
    void SetUp() override {
        AreaLayout ranch{0x138000, 0x130000, 0x108000, 0xA000, 4, 4};
        ranch.scrollX = 0x0120;
        rom_.setArea(kRanch, ranch);
        rom_.put(0x108000, TileTableLike(32768, 1));  // plain: word 2 is not zero
        rom_.putWord(0x108002, 0x0811);
        rom_.put(0x138000, RandomAlphabet(4096, 8, 2));
        rom_.put(0x130000, RandomBytes(1024, 3));
        rom_.put(0x1AB8E, {0xE2, 0x20});

        rom_.setArea(kTown, {0x139000, 0x130000, 0x118000, 0xA100, 4, 4});
        rom_.put(0x118000, TileTableLike(32768, 4));
        rom_.putWord(0x118002, 0x0812);
        rom_.setArea(kMountain, {0x13A000, 0x130000, 0x110000, 0xA200, 4, 4});
        rom_.put(0x110000, TileTableLike(32768, 5));
        rom_.putWord(0x110002, 0x0813);
        for (std::uint32_t slot = 0x373D; slot < 0x38C5; ++slot) {
            rom_.bytes[slot] = static_cast<std::uint8_t>(slot * 13);
        }

        houseTable_ = TileTableLike(2048, 6);
        houseStream_ = lzss::encode(houseTable_);
        rom_.setArea(kHouse, {0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1});
        rom_.put(0x12145C, houseStream_);
        rom_.put(0x13B000, RandomAlphabet(256, 5, 7));

        bigTable_ = TileTableLike(32768, 8);
        bigStream_ = literalStream(bigTable_);
        rom_.setArea(kBigCompressed, {0x13C000, 0x130400, 0x125C7E, 0xA400, 4, 4});
        rom_.put(0x125C7E, bigStream_);
        rom_.put(0x13C000, RandomAlphabet(4096, 6, 9));

        rom_.setArea(kUnknown, {0x13D000, 0x130400, 0x12F000, 0xA500, 1, 1});
        rom_.put(0x12F000, lzss::encode(TileTableLike(2048, 10)));

        rom_.setArea(kTooLarge, {0x13D000, 0x130400, 0x160000, 0xA600, 5, 4});
        rom_.put(0x160000, lzss::encode(Bytes(40960, 0)));

        // A stream head in the last four bytes of the image: the stream is cut short.
        rom_.setArea(kBroken, {0x13D000, 0x130400, 0x1FFFFC, 0xA700, 1, 1});
        rom_.put(0x1FFFFC, {0x00, 0x08, 0x00, 0x00});

        rom_.setArea(kPastEnd, {0x3FFFFF, 0x3FFFFF, 0x122597, 0xA800, 1, 1});
        rom_.put(0x122597, lzss::encode(TileTableLike(2048, 11)));

        image_ = rom_.write(dir_ / "game.smc");
        session_.SetImage(image_.string());
    }

    Bytes workingFile(const char* extension) const {
        return ReadBytes(dir_ / (std::string("game") + extension));
    }

    TempDir dir_;
    TestRom rom_;
    std::filesystem::path image_;
    Bytes houseTable_, houseStream_, bigTable_, bigStream_;
    RecordingMessages recorded_;
    RoomSession session_{recorded_, dir_.path()};
};

TEST_F(RoomSessionTest, OpensAPlainRanch) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
    EXPECT_TRUE(recorded_.shown.empty());
    const RoomDescriptor& room = *session_.descriptor();
    EXPECT_EQ(room.kind, AreaKind::Ranch);
    EXPECT_FALSE(room.compressed);
    EXPECT_EQ(session_.menuSetPrefix(), "Ranch_");
    EXPECT_EQ(session_.exitSlots().size(), 6u);
    EXPECT_EQ(session_.objectMapLength(), 3969u);
    EXPECT_EQ(session_.tileTableLength(), 32000u);
    EXPECT_EQ(session_.horizontalScrollMaximum(), 48);

    const Bytes file = workingFile(".QVR");
    ASSERT_EQ(file.size(), 37000u + 48);
    EXPECT_TRUE(std::equal(file.begin(), file.begin() + 3969, rom_.bytes.begin() + 0x138000));
    EXPECT_TRUE(
        std::equal(file.begin() + 5000, file.begin() + 37000, rom_.bytes.begin() + 0x108000));
    const std::uint32_t slots[] = {0x3765, 0x373D, 0x3755, 0x375D, 0x3745, 0x38BD};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_TRUE(std::equal(file.begin() + 37000 + 8 * k, file.begin() + 37008 + 8 * k,
                               rom_.bytes.begin() + slots[k]));
    }

    const AreaFields& fields = session_.fields();
    EXPECT_EQ(fields.roomData1Pointer, "80A000");
    EXPECT_EQ(fields.tileObjectPointer, "138000");
    EXPECT_EQ(fields.tileTablePointer, "108000");
    EXPECT_EQ(fields.tilePropertiesPointer, "130000");
    EXPECT_EQ(fields.scrollX, "0120");
    EXPECT_EQ(fields.scrollY, "0000");
    EXPECT_EQ(fields.screensWide, "04");
    EXPECT_EQ(fields.allowTime, CheckState::Unchecked);
}

TEST_F(RoomSessionTest, ASecondSessionsPatchIsRefusedAfterTheFirstWrote) {
    RecordingMessages otherMessages;
    RoomSession other{otherMessages, dir_.path()};
    other.SetImage(image_.string());
    ASSERT_TRUE(session_.SelectArea(kTown));
    ASSERT_TRUE(other.SelectArea(kMountain));
    fillPropertyBlock(session_, "5A");
    ASSERT_TRUE(session_.PatchToGame());
    const Bytes afterFirst = ReadBytes(image_);
    EXPECT_TRUE(romimage::ChecksumIsRight(std::span(afterFirst).subspan(512)));

    const auto refused = other.PatchToGame();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.code(), romimage::ErrorCode::Refused);
    EXPECT_NE(refused.error().find(image_.string() + " was changed on disk after it was opened."),
              std::string::npos)
        << refused.error();
    EXPECT_EQ(ReadBytes(image_), afterFirst);
    // Opening the area again takes the image as it now is.
    ASSERT_TRUE(other.SelectArea(kMountain));
    fillPropertyBlock(other, "6B");
    EXPECT_TRUE(other.PatchToGame());
}

TEST_F(RoomSessionTest, TownWritesEightyBytesOfExitRecords) {
    ASSERT_TRUE(session_.SelectArea(kTown));
    const Bytes file = workingFile(".QVT");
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
    for (const Case c : {Case{0, true}, Case{6, true}, Case{7, false}}) {
        AreaLayout house{0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1};
        house.linksBefore.assign(c.linksBefore, 0x2000);
        rom_.setArea(kHouse, house);
        rom_.write(image_);
        recorded_.shown.clear();
        const auto opened = session_.SelectArea(kHouse);
        EXPECT_EQ(opened.ok(), c.opens) << c.linksBefore;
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
    rom_.putWord(0x2A7C + 2 * kHouse, 0x1234);
    rom_.write(image_);
    const auto opened = session_.SelectArea(kHouse);
    EXPECT_FALSE(opened);
    EXPECT_EQ(told(recorded_, opened).size(), 1u);
}

TEST_F(RoomSessionTest, KindsAndMenuSetPrefixes) {
    ASSERT_TRUE(session_.SelectArea(kHouse));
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
    EXPECT_EQ(session_.descriptor()->headerOffset, 0x1ABCu);
    EXPECT_EQ(session_.fields().roomData1Pointer, "809ABC");
}

TEST_F(RoomSessionTest, OpensACompressedRoom) {
    ASSERT_TRUE(session_.SelectArea(kHouse));
    EXPECT_TRUE(session_.descriptor()->compressed);
    EXPECT_EQ(session_.tileTableLength(), 2048u);
    EXPECT_EQ(session_.objectMapLength(), 256u);
    EXPECT_EQ(session_.lastDecompressedSize(), 2048u);
    const Bytes file = workingFile(".CMP");
    EXPECT_TRUE(std::equal(houseTable_.begin(), houseTable_.end(), file.begin() + 5000));
    EXPECT_EQ(ReadBytes(dir_ / "tempfile.bin"), houseTable_);
}

TEST_F(RoomSessionTest, ALongTileTableKeepsItsTailAfterTheExitRecords) {
    ASSERT_TRUE(session_.SelectArea(kBigCompressed));
    EXPECT_EQ(session_.tileTableLength(), 32768u);
    EXPECT_EQ(session_.objectMapLength(), 4096u);
    const Bytes file = workingFile(".CMP");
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
    EXPECT_FALSE(opened);
    EXPECT_EQ(told(recorded_, opened),
              std::vector<std::string>{
                  "Room too large to open: its object map needs 5120 bytes, at most 5000 fit."});
    EXPECT_EQ(session_.descriptor()->area, kHouse);
    EXPECT_EQ(workingFile(".CMP"), before);
}

TEST_F(RoomSessionTest, AFailedDecompressionOpensPlainButIsNeverWrittenBack) {
    ASSERT_TRUE(session_.SelectArea(kBroken));
    EXPECT_EQ(
        recorded_.texts(),
        (std::vector<std::string>{
            "1FFFFC", "Failed to decompress.\r\nAttempting to open as a non-compressed room."}));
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
    const Case cases[] = {
        {"pointers past the end", kPastEnd, [](RoomSessionTest&) {},
         "Patch refused: ROM offset 3FFFFF lies past the end of the image."},
        {"map that no longer fits", kHouse,
         [](RoomSessionTest& t) {
             romimage::WriteFileAt(t.dir_ / "game.CMP", 5000, RandomBytes(2048, 99));
             ASSERT_TRUE(t.session_.SelectAreaKeepingWorkingFile(kHouse));
         },
         "Patch refused: the compressed map needs " +
             std::to_string(lzss::encode(RandomBytes(2048, 99)).size()) + " bytes but only " +
             std::to_string(houseStream_.size()) +
             " are free at 12145C. Simplify the room and try again."},
        {"scroll Y high byte", kHouse,
         [](RoomSessionTest& t) {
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
             std::filesystem::resize_file(t.dir_ / "game.QVT", 100);
             ASSERT_TRUE(t.session_.SelectAreaKeepingWorkingFile(kTown));
         },
         "Patch refused: the working file " + (dir_ / "game.QVT").string() +
             " holds 100 bytes, but the area's map needs 37000."},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(session_.SelectArea(c.area)) << c.what;
        // A working file changed outside is opened again, as the user would.
        c.edit(*this);
        // Changes that would be written if the patch went through.
        editFields(session_, [](AreaFields& f) { f.allowTime = CheckState::Checked; });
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
    const std::uint32_t header = 0xA200 - 0x8000;
    EXPECT_EQ(rom[header + 1] & 0x20, 0x20);
    EXPECT_EQ(rom[header + 3], 0);  // a cleared field stores 0
    EXPECT_EQ(rom[header + 10], 0x30);
    EXPECT_EQ(rom[header + 11], 0x02);
    EXPECT_EQ(rom[header + 15], 0x00);
    EXPECT_EQ(Bytes(rom.begin() + 0x130000, rom.begin() + 0x130400), Bytes(1024, 0x5A));
    EXPECT_EQ(rom[0x13A000 + 10], 0xEE);
    EXPECT_EQ(rom[0x110000 + 31999], 0xDD);
    EXPECT_EQ(rom[0x110000 + 32000], rom_.bytes[0x110000 + 32000]);  // beyond the plain length
    EXPECT_EQ(Bytes(rom.begin() + 0x37F5, rom.begin() + 0x37FD), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(RoomSessionTest, TheRanchCountIsWrittenOnlyWhereNoCodeLies) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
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
    EXPECT_EQ(recorded_.texts(),
              std::vector<std::string>{
                  "Ranch object count not written: the image keeps program code at 1AB8E."});
    Bytes rom = TestRom::romOf(image_);
    EXPECT_EQ(rom[0x1AB8E], 0xE2);
    EXPECT_EQ(rom[0x1AB8F], 0x20);

    rom_.bytes = rom;
    rom_.put(0x1AB8E, {0, 0});
    rom_.write(image_);
    // Changed by another program: the session takes the image again.
    EXPECT_EQ(session_.PatchToGame().code(), romimage::ErrorCode::Refused);
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kRanch));
    ASSERT_TRUE(session_.PatchToGame());
    rom = TestRom::romOf(image_);
    EXPECT_EQ(rom[0x1AB8E], 0x2E);  // 302 = 0x012E
    EXPECT_EQ(rom[0x1AB8F], 0x01);
}

TEST_F(RoomSessionTest, WindowPositionsFollowTheOrigin) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
    const ViewBuffers& view = session_.view();
    EXPECT_EQ(view.cellNumbers[0], 1u);
    EXPECT_EQ(view.cellNumbers[17], 64u + 2);  // row 1, column 1 of a 64-cell row
    EXPECT_EQ(view.cellValues[17], rom_.bytes[0x138000 + 65]);
    EXPECT_EQ(view.tilePositions[64], 256u);

    session_.SetOrigin(1, 1);
    session_.ReadWindow();
    EXPECT_EQ(session_.origin().v, 64u);
    EXPECT_EQ(view.cellNumbers[0], 64u + 1 + 1);
    EXPECT_EQ(view.tilePositions[0], 8u * 64 + 4);
    EXPECT_EQ(view.tileBytes[0], rom_.bytes[0x108000 + 8 * 64 + 4]);
    EXPECT_EQ(view.tilePositions[65], 8u * 64 + 4 + 256 + 1);
}

TEST_F(RoomSessionTest, StoreCellWritesTheCellWhereItLies) {
    ASSERT_TRUE(session_.SelectArea(kRanch));
    // The exit records the session holds go back into the file with the cell.
    romimage::WriteFileAt(dir_ / "game.QVR", 37000, Bytes(8, 9));
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kRanch));
    session_.SetOrigin(2, 3);
    session_.ReadWindow();
    const int cell = 16 * 2 + 5;
    ASSERT_EQ(session_.exitSlots()[0], (ExitRecord{9, 9, 9, 9, 9, 9, 9, 9}));
    ASSERT_TRUE(session_.paintCell(cell, {1, 2, 3, 4, 5, 6, 7, 8}, 0xC3));

    const Bytes file = workingFile(".QVR");
    const std::size_t object = 3 * 64 + 2 + 2 * 64 + 5;
    EXPECT_EQ(file[object], 0xC3);
    const std::size_t top = 5000 + 8 * 3 * 64 + 4 * 2 + 2 * 2 * 256 + 4 * 5;
    EXPECT_EQ(Bytes(file.begin() + top, file.begin() + top + 4), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(Bytes(file.begin() + top + 256, file.begin() + top + 260), (Bytes{5, 6, 7, 8}));
    EXPECT_EQ(Bytes(file.begin() + 37000, file.begin() + 37008), Bytes(8, 9));

    // Reading again gives the same cell.
    session_.ReadWindow();
    EXPECT_EQ(session_.view().cellBytes(cell), (menufile::CellBytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(RoomSessionTest, CellsPastTheTableEndUseTheTailRegion) {
    ASSERT_TRUE(session_.SelectArea(kBigCompressed));
    session_.SetOrigin(0, 63);  // the last cell row: tile rows 126 and 127
    session_.ReadWindow();
    EXPECT_EQ(session_.view().tilePositions[0], 8u * 63 * 64);
    EXPECT_EQ(session_.view().tileBytes[0], bigTable_[8 * 63 * 64]);
    ASSERT_TRUE(session_.paintCell(0, {7, 7, 7, 7, 7, 7, 7, 7}, session_.view().cellValues[0]));
    const Bytes file = workingFile(".CMP");
    EXPECT_EQ(file[37080 + 8 * 63 * 64 - 32000], 7);
    ASSERT_TRUE(session_.PatchToGame());
    const auto decoded =
        lzss::decode(std::span<const std::uint8_t>(TestRom::romOf(image_)).subspan(0x125C7E));
    EXPECT_EQ(decoded.data[8 * 63 * 64], 7);
    EXPECT_EQ(decoded.data[8 * 63 * 64 + 256 + 3], 7);
}

TEST_F(RoomSessionTest, PatchingFromAWorkingFileEditedOutside) {
    EXPECT_FALSE(session_.SelectAreaKeepingWorkingFile(kHouse));
    ASSERT_TRUE(session_.SelectArea(kHouse));
    romimage::WriteFileAt(dir_ / "game.CMP", 5000, Bytes(64, 0));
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
    session_.SetMenuEntries({"000000000000000000000000000", key + "007", key + "009"});
    EXPECT_EQ(session_.MatchCell(0), 1u);
}

// ---- a room stored by another encoder ---------------------------------------------

// The small house as the game's own compressor stores it, with the next
// block right behind its stream.
class GreedyHouseTest : public RoomSessionTest {
  public:
    void SetUp() override {
        RoomSessionTest::SetUp();
        greedy_ = GreedyEncode(houseTable_);
        ASSERT_NE(greedy_, houseStream_);
        rom_.put(0x12145C, greedy_);
        rom_.put(0x12145C + static_cast<std::uint32_t>(greedy_.size()), {0xAB, 0xCD, 0xEF});
        rom_.write(image_);
    }

    lzss::DecodeResult houseInImage() const {
        const Bytes rom = TestRom::romOf(image_);
        return lzss::decode(std::span(rom).subspan(0x12145C));
    }

    // The image outside the house's place is as `before` holds it.
    void expectOnlyThePlaceChanged(const Bytes& before) const {
        const Bytes after = ReadBytes(image_);
        ASSERT_EQ(after.size(), before.size());
        const std::size_t place = 512 + 0x12145C;
        const std::size_t checksum = 512 + 0x7FDC;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if ((i < place || i >= place + greedy_.size()) && (i < checksum || i >= checksum + 4)) {
                ASSERT_EQ(after[i], before[i]) << "file position " << i;
            }
        }
    }

    Bytes greedy_;
};

TEST_F(GreedyHouseTest, AnUneditedPatchWritesNothingOfTheMap) {
    for (int area : {kHouse, kBigCompressed}) {
        ASSERT_TRUE(session_.SelectArea(area));
        const Bytes before = ReadBytes(image_);
        {
            const auto patched = session_.PatchToGame();
            ASSERT_TRUE(patched) << patched.error();
        }
        EXPECT_EQ(ReadBytes(image_), before) << area;
    }
}

TEST_F(GreedyHouseTest, TheMapKeepsThePlaceItWasFoundIn) {
    ASSERT_TRUE(session_.SelectArea(kHouse));
    const Bytes before = ReadBytes(image_);

    // A simpler room: its shortest stream is far shorter than its place.
    Bytes simpler = houseTable_;
    std::fill(simpler.begin(), simpler.begin() + 700, 0);
    ASSERT_LT(lzss::encode(simpler).size() + 50, greedy_.size());
    romimage::WriteFileAt(dir_ / "game.CMP", 5000, simpler);
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kHouse));
    {
        const auto patched = session_.PatchToGame();
        ASSERT_TRUE(patched) << patched.error();
    }
    auto house = houseInImage();
    EXPECT_EQ(house.data, simpler);
    EXPECT_EQ(house.consumed, greedy_.size());
    expectOnlyThePlaceChanged(before);

    // The original map goes back where a shrunken place would refuse it.
    romimage::WriteFileAt(dir_ / "game.CMP", 5000, houseTable_);
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kHouse));
    {
        const auto patched = session_.PatchToGame();
        ASSERT_TRUE(patched) << patched.error();
    }
    house = houseInImage();
    EXPECT_EQ(house.data, houseTable_);
    EXPECT_EQ(house.consumed, greedy_.size());
    expectOnlyThePlaceChanged(before);

    // So does a map needing one byte more than the original's shortest stream.
    Bytes busier = houseTable_;
    for (std::size_t k = 0; lzss::encode(busier).size() <= houseStream_.size(); ++k) {
        busier[(k * 37) % busier.size()] ^= 0x5A;
    }
    ASSERT_LE(lzss::encode(busier).size(), greedy_.size());
    romimage::WriteFileAt(dir_ / "game.CMP", 5000, busier);
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kHouse));
    {
        const auto patched = session_.PatchToGame();
        ASSERT_TRUE(patched) << patched.error();
    }
    EXPECT_EQ(houseInImage().data, busier);
    EXPECT_EQ(houseInImage().consumed, greedy_.size());
    expectOnlyThePlaceChanged(before);
}

// ---- what the image says at opening ----------------------------------------------

TEST_F(RoomSessionTest, ASizeWordThatDisagreesWithTheHeaderIsAFaultyRoom) {
    ASSERT_TRUE(session_.SelectArea(kHouse));
    // The 1 x 1-screen house's size word damaged to 0x1000: its map would
    // run into the next room's place.
    rom_.putWord(0x12145C, 0x1000);
    rom_.write(image_);
    ASSERT_TRUE(session_.SelectArea(kTown));
    const Bytes workingBefore = workingFile(".CMP");
    const Bytes before = ReadBytes(image_);
    recorded_.shown.clear();

    const std::string faulty =
        "Faulty room data.\r\nRoom will not be opened.\r\nThe compressed map at 12145C holds "
        "4096 bytes, but 1 x 1 screens need 2048.";
    const auto opened = session_.SelectArea(kHouse);
    EXPECT_EQ(told(recorded_, opened), std::vector<std::string>{faulty});
    EXPECT_EQ(session_.descriptor()->area, kTown);

    RecordingMessages later;
    RoomSession patching(later, dir_.path());
    patching.SetImage(image_.string());
    const auto kept = patching.SelectAreaKeepingWorkingFile(kHouse);
    EXPECT_EQ(told(later, kept), std::vector<std::string>{faulty});
    const auto patched = patching.PatchToGame();
    EXPECT_EQ(patched.error(), "No area is open.");
    EXPECT_TRUE(later.shown.empty());
    EXPECT_EQ(ReadBytes(image_), before);
    EXPECT_EQ(workingFile(".CMP"), workingBefore);
}

TEST_F(RoomSessionTest, DataPastTheEndCanBeViewedButNotPatched) {
    ASSERT_TRUE(session_.SelectArea(kPastEnd));
    EXPECT_EQ(recorded_.texts(),
              std::vector<std::string>{
                  "Area 45 (2D) lies past the end of the image: it can be viewed but not "
                  "patched. Past the end: object map at 3FFFFF, tile properties at 3FFFFF."});

    // A plain ranch whose data lie beyond a short image is not mistaken for
    // a compressed room that fails to decompress.
    TempDir other;
    const Bytes half(rom_.bytes.begin(), rom_.bytes.begin() + 0x100000);
    const auto shortImage = WriteImage(other / "half.smc", half);
    RecordingMessages recorded;
    RoomSession session(recorded, other.path());
    session.SetImage(shortImage.string());
    ASSERT_TRUE(session.SelectArea(kRanch));
    EXPECT_EQ(recorded.texts(),
              std::vector<std::string>{
                  "Area 0 (Ranch) lies past the end of the image: it can be viewed but not "
                  "patched. Past the end: object map at 138000, tile properties at 130000, tile "
                  "table at 108000."});
    EXPECT_FALSE(session.descriptor()->compressed);
    const Bytes before = ReadBytes(shortImage);
    recorded.shown.clear();
    const auto patched = session.PatchToGame();
    EXPECT_EQ(patched.code(), romimage::ErrorCode::Refused);
    EXPECT_EQ(told(recorded, patched), std::vector<std::string>{"Patch refused: ROM offset 130000 "
                                                                "lies past the end of the image."});
    EXPECT_EQ(ReadBytes(shortImage), before);
}

TEST_F(RoomSessionTest, AnImageNamedLikeItsWorkingFileIsNotOpened) {
    const struct {
        const char* name;
        int area;
    } cases[] = {{"g.CMP", kHouse}, {"g.QVR", kRanch}, {"g.QVM", kMountain}, {"g.QVT", kTown}};
    for (const auto& c : cases) {
        TempDir dir;
        const auto image = rom_.write(dir / c.name);
        const Bytes before = ReadBytes(image);
        RecordingMessages recorded;
        RoomSession session(recorded, dir.path());
        session.SetImage(image.string());
        const auto opened = session.SelectArea(c.area);
        const auto kept = session.SelectAreaKeepingWorkingFile(c.area);
        EXPECT_FALSE(opened) << c.name;
        EXPECT_FALSE(kept) << c.name;
        EXPECT_EQ(kept.error(), opened.error()) << c.name;
        EXPECT_FALSE(session.PatchToGame()) << c.name;
        EXPECT_TRUE(recorded.shown.empty()) << c.name;
        EXPECT_EQ(opened.error(),
                  "Area " + std::to_string(c.area) + " (" + std::string(AreaName(c.area)) +
                      ") cannot be opened: its working file " + image.string() +
                      " is the image itself. Give the image a name ending in .smc or .sfc; the "
                      "image is unchanged.")
            << c.name;
        EXPECT_EQ(ReadBytes(image), before) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << c.name << ": nothing is written beside the image";
    }
}

TEST_F(RoomSessionTest, AnImageNamedLikeTheScratchFileIsOnlyRead) {
    TempDir dir;
    const auto image = rom_.write(dir / "tempfile.bin");
    const Bytes before = ReadBytes(image);
    RecordingMessages recorded;
    RoomSession session(recorded, dir.path());
    session.SetImage(image.string());
    ASSERT_TRUE(session.SelectArea(kHouse));
    EXPECT_EQ(session.tileTableLength(), 2048u);
    EXPECT_EQ(ReadBytes(image), before);
    const Bytes file = ReadBytes(dir / "tempfile.CMP");
    EXPECT_TRUE(std::equal(houseTable_.begin(), houseTable_.end(), file.begin() + 5000));
}

// ---- images without a copier header ----------------------------------------------

TEST_F(RoomSessionTest, AnImageWithoutAHeaderIsEditedAtTheSameRomOffsets) {
    // The same edits on both kinds of image give the same ROM.
    std::vector<Bytes> roms;
    for (const CopierHeader header : {CopierHeader::With, CopierHeader::Without}) {
        TempDir dir;
        const auto image =
            rom_.write(dir / (header == CopierHeader::With ? "g.smc" : "g.sfc"), header);
        const auto size = std::filesystem::file_size(image);
        RecordingMessages recorded;
        RoomSession session(recorded, dir.path());
        session.SetImage(image.string());

        ASSERT_TRUE(session.SelectArea(kHouse));
        const Bytes file = ReadBytes(dir / "g.CMP");
        EXPECT_TRUE(std::equal(houseTable_.begin(), houseTable_.end(), file.begin() + 5000));
        romimage::WriteFileAt(dir / "g.CMP", 5000, Bytes(64, 0));
        ASSERT_TRUE(session.SelectAreaKeepingWorkingFile(kHouse));
        fillPropertyBlock(session, "21");
        {
            const auto patched = session.PatchToGame();
            ASSERT_TRUE(patched) << patched.error();
        }

        ASSERT_TRUE(session.SelectArea(kRanch));
        EXPECT_EQ(session.view().cellValues[17], rom_.bytes[0x138000 + 65]);
        ASSERT_TRUE(session.paintCell(17, {1, 2, 3, 4, 5, 6, 7, 8}, 0x42));
        romimage::WriteFileAt(dir / "g.QVR", 37000 + 8, Bytes{8, 7, 6, 5, 4, 3, 2, 1});
        ASSERT_TRUE(session.SelectAreaKeepingWorkingFile(kRanch));
        ASSERT_TRUE(session.PatchToGame());
        EXPECT_EQ(recorded.texts(), std::vector<std::string>{messages::kRanchCountNotWritten});
        EXPECT_EQ(std::filesystem::file_size(image), size);
        roms.push_back(TestRom::romOf(image));
    }
    ASSERT_EQ(roms[0].size(), TestRom::kSize);
    EXPECT_EQ(roms[0], roms[1]);
    // And they are the edits asked for.
    EXPECT_EQ(roms[0][0x138000 + 65], 0x42);
    EXPECT_EQ(Bytes(roms[0].begin() + 0x373D, roms[0].begin() + 0x3745),
              (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
    Bytes house = houseTable_;
    std::fill(house.begin(), house.begin() + 64, 0);
    EXPECT_EQ(lzss::decode(std::span(roms[1]).subspan(0x12145C)).data, house);
    EXPECT_EQ(Bytes(roms[1].begin() + 0x130400, roms[1].begin() + 0x130800), Bytes(1024, 0x21));
}

TEST(ObjectMapLength, RoundsHalvesToEven) {
    const std::pair<std::size_t, std::size_t> cases[] = {{1004, 126},  {1012, 126},   {1007, 126},
                                                         {1020, 128},  {32768, 4096}, {40004, 5000},
                                                         {40012, 5002}};
    for (const auto& [n, l1] : cases) {
        EXPECT_EQ(ObjectMapLength(n), l1) << n;
    }
}

TEST(TileTableFilePosition, MapsTheTailPastTheExitRecords) {
    EXPECT_EQ(TileTableFilePosition(0), 5000u);
    EXPECT_EQ(TileTableFilePosition(31999), 36999u);
    EXPECT_EQ(TileTableFilePosition(32000), 37080u);
    EXPECT_EQ(TileTableFilePosition(32767), 37847u);
}

}  // namespace
