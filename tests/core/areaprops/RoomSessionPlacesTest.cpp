/*
 * Opens the fixture's areas through RoomSession, changes the working file beside the image,
 * reopens it with SelectAreaKeepingWorkingFile so the session reads that file back, then calls
 * PatchToGame and compares the image file byte by byte. GreedyHouseTest stores the small house
 * with a stream unlike the one lzss::encode gives and puts marker bytes right behind it, so a map
 * written beyond its place would show. The other cases cover what opening an image reports: a
 * damaged size word, offsets past the end of a short image, and image names that clash with files
 * the session writes. A last pair pins two layout helpers with worked numbers.
 */
#include <gtest/gtest.h>

#include "core/areaprops/RoomSessionFixture.h"
#include "core/image/Checksum.h"
#include "core/image/RawFile.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/WorkingFile.h"

// Where the session finds and puts a room: places kept, tails, data past
// the end, images named like the files beside them.
namespace {

using namespace roomsessiontest;

// The small house as the game's own compressor stores it, with the next
// block right behind its stream.
class GreedyHouseTest : public RoomSessionTest {
  public:
    void SetUp() override {
        RoomSessionTest::SetUp();
        greedy_ = GreedyEncode(houseTable_);
        // If the two encoders gave the same stream, a kept place could not be told from one sized
        // by lzss::encode, and the tests below would prove nothing.
        ASSERT_NE(greedy_, houseStream_);
        rom_.put(0x12145C, greedy_);
        // Three marker bytes just past the stream stand for the next block, so a write that
        // overran the place would change them.
        rom_.put(0x12145C + static_cast<std::uint32_t>(greedy_.size()), {0xAB, 0xCD, 0xEF});
        // The image file the fixture's session already points at is overwritten in place, so the
        // session reads the greedy stream with no further setup.
        rom_.write(image_);
    }

    // Decodes from the house's offset in the ROM read back from the image file; `consumed` is how
    // many stream bytes the decode used, which shows how much of the place the written stream
    // fills.
    lzss::DecodeResult houseInImage() const {
        const Bytes rom = TestRom::romOf(image_);
        return lzss::decode(std::span(rom).subspan(0x12145C));
    }

    // The image outside the house's place is as `before` holds it.
    void expectOnlyThePlaceChanged(const Bytes& before) const {
        // File positions are ROM offsets plus 512, the copier header the fixture's game.smc is
        // written with.
        const Bytes after = ReadBytes(image_);
        ASSERT_EQ(after.size(), before.size());
        const std::size_t place = 512 + 0x12145C;
        const std::size_t checksum = 512 + 0x7FDC;
        for (std::size_t i = 0; i < after.size(); ++i) {
            // Only the place the greedy stream took, and the four bytes at ROM 0x7FDC that a patch
            // may rewrite when it fixes the checksum, may differ.
            if ((i < place || i >= place + greedy_.size()) && (i < checksum || i >= checksum + 4)) {
                ASSERT_EQ(after[i], before[i]) << "file position " << i;
            }
        }
    }

    // The place these tests expect kept is exactly greedy_.size() bytes long.
    Bytes greedy_;
};

// Neither room may gain a single changed byte from an unedited patch, checksum included: the house
// keeps its greedy stream and the big room its literal-only stream, though encode would give both
// something else.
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
    // Zeroing the first 700 bytes makes the table compress much better, so a session that sized
    // the place from the new stream would leave it at least 50 bytes shorter than greedy_.
    std::fill(simpler.begin(), simpler.begin() + 700, 0);
    ASSERT_LT(lzss::encode(simpler).size() + 50, greedy_.size());
    // The tile table starts at file position 5000 of the working file, as TileTableFilePosition(0)
    // shows below.
    romimage::WriteFileAt(dir_ / "game.CMP", 5000, simpler);
    // Reopening while keeping the working file reads the edit back from disk instead of
    // overwriting it from the image.
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kHouse));
    {
        const auto patched = session_.PatchToGame();
        ASSERT_TRUE(patched) << patched.error();
    }
    auto house = houseInImage();
    EXPECT_EQ(house.data, simpler);
    // The new stream fills the whole old place: its decode uses exactly greedy_.size() bytes.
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
    // Each pass flips one byte, stepping 37 through the 2048-byte table, until the shortest stream
    // is longer than houseStream_; the map then needs more than a place sized by lzss::encode of
    // the original would hold.
    for (std::size_t k = 0; lzss::encode(busier).size() <= houseStream_.size(); ++k) {
        busier[(k * 37) % busier.size()] ^= 0x5A;
    }
    // It must still fit the greedy place, or the patch would be refused for size and not for a
    // shrunken place.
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
    // Opening the house once leaves a .CMP working file on disk, so the later reopen below finds
    // one and can only be refused by the image check.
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
    // The refused open leaves the town open.
    EXPECT_EQ(session_.descriptor()->area, kTown);

    // A fresh session, as a later run of the editor would be, gets the same refusal when keeping
    // the old working file, has no area to patch, and pops up no message.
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
    // The first 0x100000 bytes only: all three of the ranch's offsets lie beyond them.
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
    // The word that marks a plain tile table cannot be read here, and the room is still not taken
    // for a compressed one.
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
        // Counting the directory's entries shows that neither a working file nor the scratch file
        // was written beside the image.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1)
            << c.name << ": nothing is written beside the image";
    }
}

// tempfile.bin is the name the session gives the decompressed table it writes beside the image, as
// OpensACompressedRoom shows.
TEST_F(RoomSessionTest, AnImageNamedLikeTheScratchFileIsOnlyRead) {
    TempDir dir;
    const auto image = rom_.write(dir / "tempfile.bin");
    const Bytes before = ReadBytes(image);
    RecordingMessages recorded;
    RoomSession session(recorded, dir.path());
    session.SetImage(image.string());
    ASSERT_TRUE(session.SelectArea(kHouse));
    EXPECT_EQ(session.tileTableLength(), 2048u);
    // The image survives the open unchanged, and the working file takes the image's stem,
    // tempfile.CMP.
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
        // A patch must not grow or shrink either kind of file.
        const auto size = std::filesystem::file_size(image);
        RecordingMessages recorded;
        RoomSession session(recorded, dir.path());
        session.SetImage(image.string());

        ASSERT_TRUE(session.SelectArea(kHouse));
        const Bytes file = ReadBytes(dir / "g.CMP");
        EXPECT_TRUE(std::equal(houseTable_.begin(), houseTable_.end(), file.begin() + 5000));
        romimage::WriteFileAt(dir / "g.CMP", 5000, Bytes(64, 0));
        ASSERT_TRUE(session.SelectAreaKeepingWorkingFile(kHouse));
        // Each entry "21" becomes the byte 0x21, checked over the house's 1024-byte block below.
        fillPropertyBlock(session, "21");
        {
            const auto patched = session.PatchToGame();
            ASSERT_TRUE(patched) << patched.error();
        }

        ASSERT_TRUE(session.SelectArea(kRanch));
        // Window cell 17 is row 1, column 1 of a 16-cell window row; in the 64-wide object map
        // that is byte 64 + 1 = 65.
        EXPECT_EQ(session.view().cellValues[17], rom_.bytes[0x138000 + 65]);
        ASSERT_TRUE(session.paintCell(17, {1, 2, 3, 4, 5, 6, 7, 8}, 0x42));
        // File position 37000 + 8 is the second exit slot, which the ranch takes from ROM 0x373D.
        romimage::WriteFileAt(dir / "g.QVR", 37000 + 8, Bytes{8, 7, 6, 5, 4, 3, 2, 1});
        ASSERT_TRUE(session.SelectAreaKeepingWorkingFile(kRanch));
        ASSERT_TRUE(session.PatchToGame());
        // The note comes from the ranch patch alone, because the fixture keeps the bytes E2 20 at
        // 1AB8E.
        EXPECT_EQ(recorded.texts(), std::vector<std::string>{messages::kRanchCountNotWritten});
        EXPECT_EQ(std::filesystem::file_size(image), size);
        roms.push_back(TestRom::romOf(image));
    }
    // romOf drops the copier header, so both ROMs must come out at the fixed ROM size.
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

// The length is n / 8 rounded to nearest with halves going to even: 1004 / 8 = 125.5 gives 126,
// 1012 / 8 = 126.5 gives 126, 1020 / 8 = 127.5 gives 128, and 40012 / 8 = 5001.5 gives 5002.
TEST(ObjectMapLength, RoundsHalvesToEven) {
    const std::pair<std::size_t, std::size_t> cases[] = {{1004, 126},  {1012, 126},   {1007, 126},
                                                         {1020, 128},  {32768, 4096}, {40004, 5000},
                                                         {40012, 5002}};
    for (const auto& [n, l1] : cases) {
        EXPECT_EQ(ObjectMapLength(n), l1) << n;
    }
}

// Table bytes below 32000 sit at 5000 + p; from 32000 on they skip the 80 bytes at 37000–37079, so
// 32000 lands at 37080 and 32767 at 37847.
TEST(TileTableFilePosition, MapsTheTailPastTheExitRecords) {
    EXPECT_EQ(TileTableFilePosition(0), 5000u);
    EXPECT_EQ(TileTableFilePosition(31999), 36999u);
    EXPECT_EQ(TileTableFilePosition(32000), 37080u);
    EXPECT_EQ(TileTableFilePosition(32767), 37847u);
}

}  // namespace
