// Patch to Game beside other programs: only what the user changed since the
// load is written, a record both changed is asked about, and a room whose
// storage changed in the image after the load is never written.

#include <gtest/gtest.h>

#include "core/areaprops/RoomSession.h"
#include "core/image/Checksum.h"
#include "core/image/HexText.h"
#include "core/image/ImageFile.h"
#include "core/image/ImagePaths.h"
#include "core/rooms/AreaCatalogue.h"
#include "core/rooms/WorkingFile.h"
#include "core/rooms/WorkingFileRecord.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace rooms;
using romimage::Conflicts;
using romimage::ErrorCode;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using testsupport::WriteBytes;

constexpr int kRanch = 0;
constexpr int kSmallHouse = 21;
constexpr std::size_t kHeader = 512;
constexpr std::uint32_t kRanchExit1 = 0x373D;  // also door 1 of the door editor
constexpr std::uint32_t kRanchExit2 = 0x3755;

// The sample image, its house door (exit 1 of the ranch) leading to area 0.
const Bytes& sampleImage() {
    static const Bytes image = [] {
        Bytes bytes = cli::BuildSampleImage();
        bytes[kHeader + kRanchExit1] = 0;
        romimage::FixChecksum(std::span(bytes).subspan(kHeader));
        return bytes;
    }();
    return image;
}

// An exit record: the head the image holds at `slot`, then x and y.
Bytes exitRecord(std::uint32_t slot, std::uint8_t x, std::uint8_t y) {
    const auto head = sampleImage().begin() + static_cast<std::ptrdiff_t>(kHeader + slot);
    Bytes record(head, head + 4);
    if (record == Bytes(4, 0)) {
        record = {0x00, 0x00, 0x00, 0x01};  // an unused slot takes the template
    }
    record.insert(record.end(), {x, 0x00, y, 0x00});
    return record;
}

// View cell of the area cell in `row`, `column` while the view is at the
// top-left corner.
int viewCell(int row, int column) {
    return row * kViewColumns + column;
}

class PatchMergeTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteBytes(image(), sampleImage()); }

    std::string image() const { return (dir_ / "game.smc").string(); }
    std::unique_ptr<RoomSession> run() {
        auto session = std::make_unique<RoomSession>(messages_, dir_.path());
        session->SetImage(image());
        return session;
    }
    // Another program (the door editor, another run of the map editor)
    // writes `bytes` at a ROM offset.
    void anotherProgramWrites(std::uint32_t romOffset, const Bytes& bytes) {
        auto other = romimage::ImageFile::open(image());
        ASSERT_TRUE(other.ok());
        ASSERT_TRUE(other->write(kHeader + romOffset, bytes, "Patch to Game (doors)").ok());
    }
    // `before` with `bytes` put at ROM offsets and the checksum made right.
    static Bytes with(Bytes before, const std::vector<std::pair<std::uint32_t, Bytes>>& puts) {
        for (const auto& [offset, bytes] : puts) {
            std::copy(bytes.begin(), bytes.end(),
                      before.begin() + static_cast<std::ptrdiff_t>(kHeader + offset));
        }
        romimage::FixChecksum(std::span(before).subspan(kHeader));
        return before;
    }

    TempDir dir_;
    RecordingMessages messages_;
};

const Bytes kDoorEdit = exitRecord(kRanchExit1, 88, 104);
// Value 193 on the cell in row 12, column 10: x 168, y 216.
const Bytes kTesselExit1 = exitRecord(kRanchExit1, 168, 216);
// Value 196 on the cell in row 1, column 0: x 8, y 40.
const Bytes kTesselExit2 = exitRecord(kRanchExit2, 8, 40);

// Where two images differ, for a failure that says more than "not equal".
std::string differences(const Bytes& got, const Bytes& expected) {
    std::string text;
    for (std::size_t i = 0; i < std::min(got.size(), expected.size()) && text.size() < 400; ++i) {
        if (got[i] != expected[i]) {
            text += romimage::PadHex(static_cast<std::uint32_t>(i), 6) + ": " +
                    std::to_string(got[i]) + " not " + std::to_string(expected[i]) + "; ";
        }
    }
    return got.size() == expected.size() ? text : text + "sizes differ";
}

// The door editor moved the house door and patched; the map editor, opened
// over its kept edits, patches its own exit: both stay.
TEST_F(PatchMergeTest, TheDoorEditorsEditSurvivesAMapPatchThatNeverTouchedIt) {
    {
        auto editing = run();
        ASSERT_TRUE(editing->SelectArea(kRanch));
        ASSERT_TRUE(editing->placeExit(viewCell(1, 0), 196).ok());
    }
    anotherProgramWrites(kRanchExit1, kDoorEdit);
    const Bytes afterDoors = ReadBytes(image());

    auto patching = run();
    ASSERT_TRUE(patching->SelectAreaKeepingWorkingFile(kRanch));
    // The exit the user left as loaded shows the door editor's record.
    EXPECT_EQ(Bytes(patching->exitSlots()[1].begin(), patching->exitSlots()[1].end()), kDoorEdit);
    ASSERT_TRUE(patching->PatchToGame()) << messages_.shown.size();
    EXPECT_EQ(differences(ReadBytes(image()), with(afterDoors, {{kRanchExit2, kTesselExit2}})), "");
}

// The same within one run of the editor: the door editor patches while the
// area is open.
TEST_F(PatchMergeTest, AnOpenAreaKeepsWhatAnotherProgramPatchedMeanwhile) {
    auto editing = run();
    ASSERT_TRUE(editing->SelectArea(kRanch));
    anotherProgramWrites(kRanchExit1, kDoorEdit);
    ASSERT_TRUE(editing->placeExit(viewCell(1, 0), 196).ok());
    const Bytes afterDoors = ReadBytes(image());
    ASSERT_TRUE(editing->PatchToGame());
    EXPECT_EQ(differences(ReadBytes(image()), with(afterDoors, {{kRanchExit2, kTesselExit2}})), "");
    // The exit now follows the image, so a second patch writes nothing.
    EXPECT_EQ(Bytes(editing->exitSlots()[1].begin(), editing->exitSlots()[1].end()), kDoorEdit);
    const Bytes patched = ReadBytes(image());
    ASSERT_TRUE(editing->PatchToGame());
    EXPECT_EQ(ReadBytes(image()), patched);
}

TEST_F(PatchMergeTest, ARecordBothChangedIsAskedAboutAndWrittenOnlyWhenTheUserSaysSo) {
    auto editing = run();
    ASSERT_TRUE(editing->SelectArea(kRanch));
    ASSERT_TRUE(editing->placeExit(viewCell(12, 10), 193).ok());
    anotherProgramWrites(kRanchExit1, kDoorEdit);
    const Bytes afterDoors = ReadBytes(image());

    const auto asked = editing->PatchToGame();
    ASSERT_FALSE(asked.ok());
    EXPECT_EQ(asked.code(), ErrorCode::Conflict);
    EXPECT_EQ(asked.error(),
              "Exit 1 of the Ranch was changed in the image by another program (to area 0, x 88, "
              "y 104); yours is x 168, y 216. Write yours?");
    EXPECT_EQ(ReadBytes(image()), afterDoors);
    EXPECT_TRUE(editing->hasUnpatchedEdits());

    ASSERT_TRUE(editing->PatchToGame(MoveRoom::Refused, Conflicts::WriteOurs));
    EXPECT_EQ(differences(ReadBytes(image()), with(afterDoors, {{kRanchExit1, kTesselExit1}})), "");
}

// Header fields and tile property entries merge one by one; every record
// both changed is named in the one question.
TEST_F(PatchMergeTest, FieldsAndTilePropertiesMergeOneByOne) {
    auto editing = run();
    ASSERT_TRUE(editing->SelectArea(kSmallHouse));
    const RoomDescriptor room = *editing->descriptor();
    AreaFields fields = editing->fields();
    fields.scrollX = "0102";
    ASSERT_TRUE(editing->setAreaFields(fields).ok());
    ASSERT_TRUE(editing->setTileProperties(0x1A, {"01", "02", "03", "04"}).ok());
    ASSERT_TRUE(editing->setTileProperties(0x1B, {"0A", "0B", "0C", "0D"}).ok());

    // Another program: the flags byte, scroll X and tile property 1A.
    const Bytes flags = {static_cast<std::uint8_t>(room.header.bytes[1] ^ 0x80)};
    anotherProgramWrites(room.headerOffset + 1, flags);
    anotherProgramWrites(room.headerOffset + 10, {0x33, 0x00});
    anotherProgramWrites(room.propertyBlockOffset + 4 * 0x1A, {0xEE, 0xEE, 0xEE, 0xEE});
    const Bytes theirs = ReadBytes(image());

    const auto asked = editing->PatchToGame();
    ASSERT_EQ(asked.code(), ErrorCode::Conflict);
    EXPECT_EQ(asked.error(),
              "Scroll X of area 21 (Sm. House) was changed in the image by another program (to "
              "0033); yours is 0102.\n\n"
              "Tile property 1A of area 21 (Sm. House) was changed in the image by another "
              "program (to EE EE EE EE); yours is 01 02 03 04.\n\n"
              "Write yours?");
    EXPECT_EQ(ReadBytes(image()), theirs);

    ASSERT_TRUE(editing->PatchToGame(MoveRoom::Refused, Conflicts::WriteOurs));
    // Their flags stay: the user never changed them.
    EXPECT_EQ(differences(
                  ReadBytes(image()),
                  with(theirs, {{room.headerOffset + 10, {0x02, 0x01}},
                                {room.propertyBlockOffset + 4 * 0x1A, {1, 2, 3, 4}},
                                {room.propertyBlockOffset + 4 * 0x1B, {0x0A, 0x0B, 0x0C, 0x0D}}})),
              "");
    EXPECT_EQ(editing->descriptor()->header.bytes[1], flags[0]);
}

// Damage between load and patch: whatever the patch would now read as the
// room's storage is not what the load saw, so nothing is written.
TEST_F(PatchMergeTest, ARoomWhoseStorageChangedAfterTheLoadIsNeverWritten) {
    auto loaded = run();
    ASSERT_TRUE(loaded->SelectArea(kSmallHouse));
    const RoomDescriptor room = *loaded->descriptor();
    ASSERT_TRUE(room.compressed);
    ASSERT_TRUE(loaded->paintCell(viewCell(2, 2), {1, 2, 3, 4, 5, 6, 7, 8}, 9).ok());
    const Bytes loadedImage = ReadBytes(image());
    const auto at = [](std::uint32_t romOffset) { return kHeader + romOffset; };

    struct Case {
        const char* what;
        std::size_t position;
        const char* named;
    };
    const Case cases[] = {
        {"the stream's compressed mark", at(room.tileTableOffset + 2), "its tile table head at"},
        {"a byte inside the stream", at(room.tileTableOffset + 40), "or its tile table at"},
        {"a link's bank byte", at(room.headerOffset + 15 + 5 * room.linksBefore.size() + 4),
         "its links at"},
        {"the object map pointer", at(kObjectPointerTable + 3 * kSmallHouse),
         "its object map pointer at"},
        {"the header pointer", at(kHeaderPointerTable + 2 * kSmallHouse), "its header pointer at"},
        {"a screen count", at(room.headerOffset + 3), "its screen counts at"},
        {"an object map byte", at(room.objectMapOffset + 7), "its object map at"},
    };
    for (const Case& c : cases) {
        Bytes damaged = loadedImage;
        damaged[c.position] ^= 0x41;
        WriteBytes(image(), damaged);
        // A new run (the command line's patch) reads the area as it is now;
        // one the damage makes unreadable is refused at opening.
        auto session = run();
        if (session->SelectAreaKeepingWorkingFile(kSmallHouse)) {
            const auto patched = session->PatchToGame(MoveRoom::Allowed, Conflicts::WriteOurs);
            ASSERT_FALSE(patched.ok()) << c.what;
            EXPECT_NE(patched.error().find("The room data of area 21 (Sm. House) changed in the "
                                           "image after it was loaded ("),
                      std::string::npos)
                << c.what << ": " << patched.error();
            EXPECT_NE(patched.error().find(c.named), std::string::npos)
                << c.what << ": " << patched.error();
        }
        EXPECT_EQ(ReadBytes(image()), damaged) << c.what;
        // The open session, whose descriptor is the load's, refuses too.
        const auto patched = loaded->PatchToGame(MoveRoom::Allowed, Conflicts::WriteOurs);
        EXPECT_FALSE(patched.ok()) << c.what;
        EXPECT_EQ(ReadBytes(image()), damaged) << c.what;
    }
    WriteBytes(image(), loadedImage);
    EXPECT_TRUE(loaded->PatchToGame());
}

// A working file whose record was written before bases were kept: the image
// as it is stands in for the base, and the user is told once.
TEST_F(PatchMergeTest, AWorkingFileWithoutABaseTakesItFromTheImageOnce) {
    {
        auto editing = run();
        ASSERT_TRUE(editing->SelectArea(kRanch));
        ASSERT_TRUE(editing->placeExit(viewCell(1, 0), 196).ok());
    }
    const std::string qvr = WorkingFilePath(romimage::ImageBasePath(image()), AreaKind::Ranch);
    RecordReading old = ReadRecord(qvr);
    ASSERT_TRUE(old.record.base.has_value());
    old.record.base.reset();
    ASSERT_TRUE(WriteRecord(qvr, old.record));

    auto opening = run();
    messages_.shown.clear();
    ASSERT_TRUE(opening->SelectAreaKeepingWorkingFile(kRanch));
    ASSERT_EQ(messages_.shown.size(), 1U);
    EXPECT_EQ(messages_.shown[0].text, messages::NoBaseNote(qvr));
    EXPECT_TRUE(ReadRecord(qvr).record.base.has_value());
    // From now on what the door editor patches is kept.
    anotherProgramWrites(kRanchExit1, kDoorEdit);
    const Bytes afterDoors = ReadBytes(image());
    ASSERT_TRUE(opening->PatchToGame());
    EXPECT_EQ(differences(ReadBytes(image()), with(afterDoors, {{kRanchExit2, kTesselExit2}})), "");

    messages_.shown.clear();
    ASSERT_TRUE(run()->SelectAreaKeepingWorkingFile(kRanch));
    EXPECT_TRUE(messages_.shown.empty());
}

// The palette and the starting statistics are written whole over what was
// read: over another program's change to them the write is refused; a change
// elsewhere stays.
TEST_F(PatchMergeTest, APaletteOrTheStatisticsChangedElsewhereAreNotWrittenOver) {
    auto editing = run();
    ASSERT_TRUE(editing->SelectArea(kRanch));
    ASSERT_TRUE(editing->loadPalette(3));
    ASSERT_TRUE(editing->setPaletteColour(5, {1, 2, 3}).ok());
    const auto stats = editing->readStartingStatistics();
    ASSERT_TRUE(stats.ok());

    areawindow::PaletteCells theirs = editing->palette();
    theirs[9] = {31, 0, 31};
    const romimage::KnownImage other(image());
    ASSERT_TRUE(areawindow::WritePalette(other, 3, theirs));
    areawindow::StartingStatistics otherStats = stats.value();
    otherStats.day = (otherStats.day + 1) % 30;
    ASSERT_TRUE(areawindow::WriteStartingStatistics(other, otherStats));
    const Bytes changed = ReadBytes(image());

    const auto palette = editing->writePalette();
    ASSERT_FALSE(palette.ok());
    EXPECT_EQ(palette.error(), image() +
                                   " was changed on disk by another program after it was "
                                   "opened, where palette 3 lies. Open it again and redo "
                                   "the change.");
    const auto statistics = editing->writeStartingStatistics(stats.value());
    ASSERT_FALSE(statistics.ok());
    EXPECT_EQ(ReadBytes(image()), changed);

    // Loaded again, the palette is written, and with it nothing else.
    ASSERT_TRUE(editing->loadPalette(3));
    ASSERT_TRUE(editing->setPaletteColour(5, {1, 2, 3}).ok());
    ASSERT_TRUE(editing->writePalette().ok());
    theirs[5] = {1, 2, 3};
    EXPECT_EQ(areawindow::ReadPalette(image(), 3).value(), theirs);
    EXPECT_EQ(areawindow::ReadStartingStatistics(image()).value(), otherStats);
}

TEST_F(PatchMergeTest, AWorkingFileChangedByAnotherProgramIsNotWrittenOver) {
    auto editing = run();
    ASSERT_TRUE(editing->SelectArea(kRanch));
    const std::string qvr = editing->workingFilePath();
    Bytes other = ReadBytes(qvr);
    other[3] ^= 0xFF;
    WriteBytes(qvr, other);
    const auto refused = editing->paintCell(viewCell(0, 0), {1, 2, 3, 4, 5, 6, 7, 8}, 9);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), qvr +
                                   " was changed on disk by another program after it was "
                                   "opened. Open it again and redo the change.");
    EXPECT_EQ(ReadBytes(qvr), other);
}

}  // namespace
