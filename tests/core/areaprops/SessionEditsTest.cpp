// The map session's edits on the sample image: each refused edit changes
// nothing, each made edit says exactly what it changed and is heard once.

#include <gtest/gtest.h>

#include "SessionState.h"
#include "core/areaprops/GraphicsBlocks.h"
#include "core/areaprops/RomPassword.h"
#include "core/areaprops/RoomSession.h"
#include "core/image/ImagePaths.h"
#include "core/rooms/CompressionBinding.h"
#include "core/rooms/ExitPlacement.h"
#include "core/rooms/WorkingFile.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

namespace {

using namespace rooms;
using Bytes = std::vector<std::uint8_t>;
using romimage::ErrorCode;
using sessionstate::sampleImage;
using sessionstate::State;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Area index opened by SetUp, so every fixture test starts with this area open and an empty list
// of heard changes.
constexpr int kRanch = 0;
constexpr std::uint32_t kBlock = 0x0953AB;  // "Farm Stuff Spring/Summer"

// `before` with every edit of `change` made: what the image must be after it.
Bytes applied(Bytes before, const ImageChange& change) {
    // Edits are applied in list order, and each first checks that the image still holds that
    // edit's recorded before-bytes at its position. A change whose before-bytes disagree with the
    // image therefore fails the test instead of being silently overwritten.
    for (const ImageEdit& edit : change.edits) {
        EXPECT_EQ(
            Bytes(before.begin() + static_cast<std::ptrdiff_t>(edit.position),
                  before.begin() + static_cast<std::ptrdiff_t>(edit.position + edit.before.size())),
            edit.before);
        std::copy(edit.after.begin(), edit.after.end(),
                  before.begin() + static_cast<std::ptrdiff_t>(edit.position));
    }
    // The image was taken by value, so the caller's bytes stay as they were and the result can be
    // compared with a fresh read of the image file.
    return before;
}

// Each test gets its own temporary directory holding a copy of the sample image, with the ranch
// already opened through a session that reports into recorded_.
class SessionEditsTest : public ::testing::Test {
  public:
    void SetUp() override {
        // The image file must exist before SetImage and SelectArea, which read it from this path.
        WriteBytes(image_, sampleImage());
        session_.SetImage(image_.string());
        const auto opened = session_.SelectArea(kRanch);
        ASSERT_TRUE(opened) << opened.error();
        // Opening the area must show no message, so later checks of recorded_ count only what the
        // test itself caused.
        ASSERT_EQ(recorded_.texts(), std::vector<std::string>{});
        // The listener is attached only after the area is open, so heard_ holds just the
        // notifications of the test's own calls.
        session_.onChanged([this](const SessionChange& change) { heard_.push_back(change); });
    }

    // Both files are read from disk on every call, so a State taken before an edit and one taken
    // after really differ if any byte was written. State's operator== compares the view only by
    // its cell values and tile bytes.
    State state() const {
        return {ReadBytes(image_),        ReadBytes(session_.workingFilePath()),
                session_.view(),          session_.exitSlots(),
                session_.propertyBlock(), session_.fields(),
                session_.menuSetPrefix(), session_.palette()};
    }

    // The edit was refused with `code`, nothing changed and nobody heard of it.
    template <class T>
    void expectRefused(const romimage::Result<T>& result, ErrorCode code, const State& before) {
        // A fatal assertion here returns from this helper only, so the calling test's later checks
        // still run.
        ASSERT_FALSE(result.ok());
        EXPECT_FALSE(result.error().empty());
        EXPECT_EQ(result.code(), code) << result.error();
        EXPECT_TRUE(state() == before) << result.error();
        // heard_ is not cleared here, so this check also fails if an earlier made edit was never
        // consumed by expectHeardOnce.
        EXPECT_TRUE(heard_.empty()) << result.error();
    }

    // Heard once, as `kind`.
    void expectHeardOnce(ChangeKind kind) {
        ASSERT_EQ(heard_.size(), 1u);
        EXPECT_EQ(heard_.front().kind, kind);
        // Cleared so the next expectHeardOnce or expectRefused counts from zero.
        heard_.clear();
    }

    // Declaration order matters: image_ and session_ are built from dir_, and session_ keeps
    // recorded_, so both must be initialised before session_.
    TempDir dir_;
    std::filesystem::path image_ = dir_ / "sample.smc";
    RecordingMessages recorded_;
    RoomSession session_{recorded_, dir_.path()};
    std::vector<SessionChange> heard_;
};

TEST_F(SessionEditsTest, PaintingACellWritesItsNineBytesAndSaysWhatTheyWere) {
    const int cell = 37;
    const State before = state();
    // Eight tile bytes plus the value byte given next make up the nine bytes of the test's name.
    const menufile::CellBytes tile = {1, 2, 3, 4, 5, 6, 7, 8};
    const auto change = session_.paintCell(cell, tile, 0x42);
    ASSERT_TRUE(change.ok()) << change.error();
    expectHeardOnce(ChangeKind::Cell);

    EXPECT_EQ(change->cell, cell);
    // The change reports the cell's number and contents as the view held them before the paint.
    EXPECT_EQ(change->cellNumber, before.view.cellNumbers[cell]);
    EXPECT_EQ(change->tileBefore, before.view.cellBytes(cell));
    EXPECT_EQ(change->valueBefore, before.view.cellValues[cell]);
    EXPECT_EQ(change->tileAfter, tile);
    EXPECT_EQ(change->valueAfter, 0x42);
    EXPECT_EQ(session_.view().cellBytes(cell), tile);

    // The working file changed in those nine bytes only; the image not at all.
    Bytes expected = before.workingFile;
    // The value byte sits at cellNumber - 1 in the working file, so cell number 1 is byte 0.
    expected[change->cellNumber - 1] = 0x42;
    const int base = ViewBuffers::tileBase(cell);
    std::size_t k = 0;
    // Tile bytes 0 to 3 go to the four table positions starting at the cell's tile base, and bytes
    // 4 to 7 to the positions 64 entries later. For j = 0, tile[0] lands at tilePositions[base]
    // and tile[4] at tilePositions[base + 64].
    for (int j = 0; j < 4; ++j) {
        expected[TileTableFilePosition(before.view.tilePositions[base + j])] = tile[k];
        expected[TileTableFilePosition(before.view.tilePositions[base + j + 64])] = tile[k + 4];
        ++k;
    }
    // Comparing the whole file, not just the nine positions, proves that no other byte was
    // written.
    EXPECT_EQ(ReadBytes(session_.workingFilePath()), expected);
    // Painting writes only the working file; the image stays as it was.
    EXPECT_EQ(ReadBytes(image_), before.image);
}

TEST_F(SessionEditsTest, SettingAValueKeepsTheTile) {
    const State before = state();
    const auto change = session_.setCellValue(5, 0xA1);
    ASSERT_TRUE(change.ok()) << change.error();
    expectHeardOnce(ChangeKind::CellValue);
    // Only the value changes: the change reports the same tile before and after, and that tile is
    // the one the view already held.
    EXPECT_EQ(change->tileBefore, change->tileAfter);
    EXPECT_EQ(change->tileAfter, before.view.cellBytes(5));
    EXPECT_EQ(change->valueBefore, before.view.cellValues[5]);
    EXPECT_EQ(change->valueAfter, 0xA1);
    Bytes expected = before.workingFile;
    expected[change->cellNumber - 1] = 0xA1;
    // The whole working file differs from before in the single value byte only.
    EXPECT_EQ(ReadBytes(session_.workingFilePath()), expected);
}

TEST_F(SessionEditsTest, CellsOutsideTheViewAreRefused) {
    const State before = state();
    // Cells -1 and kViewCells are refused at both ends, so the valid cells run from 0 to
    // kViewCells - 1. Each refusal is checked against the same earlier state and an empty heard_.
    expectRefused(session_.paintCell(-1, {}, 0), ErrorCode::OutOfRange, before);
    expectRefused(session_.paintCell(kViewCells, {}, 0), ErrorCode::OutOfRange, before);
    expectRefused(session_.setCellValue(kViewCells, 0), ErrorCode::OutOfRange, before);
    expectRefused(session_.placeExit(-1, 199), ErrorCode::OutOfRange, before);
}

TEST_F(SessionEditsTest, NothingIsEditedBeforeAnAreaIsOpen) {
    // It shares the fixture's message record and directory, but no area is ever selected in it.
    RoomSession fresh(recorded_, dir_.path());
    fresh.SetImage(image_.string());
    int heard = 0;
    fresh.onChanged([&](const SessionChange&) { ++heard; });
    const Bytes image = ReadBytes(image_);
    // Only the returned code is checked here, together with the listener count and the image bytes
    // below.
    EXPECT_EQ(fresh.paintCell(0, {}, 0).code(), ErrorCode::Refused);
    EXPECT_EQ(fresh.setCellValue(0, 0).code(), ErrorCode::Refused);
    EXPECT_EQ(fresh.placeExit(0, 199).code(), ErrorCode::Refused);
    EXPECT_EQ(fresh.setTileProperties(0, {"1", "2", "3", "4"}).code(), ErrorCode::Refused);
    EXPECT_EQ(fresh.setAreaFields(AreaFields{}).code(), ErrorCode::Refused);
    EXPECT_EQ(fresh.setPaletteColour(0, {1, 1, 1}).code(), ErrorCode::Refused);
    EXPECT_EQ(fresh.writePalette().code(), ErrorCode::Refused);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(ReadBytes(image_), image);

    // Never given an image: the image-wide operations are refused, and the image file still holds
    // the same bytes.
    RoomSession noImage(recorded_, dir_.path());
    EXPECT_EQ(noImage.storePassword("abc").code(), ErrorCode::Refused);
    EXPECT_EQ(noImage.importGraphics(kBlock).code(), ErrorCode::Refused);
    EXPECT_EQ(noImage.writeStartingStatistics({}).code(), ErrorCode::Refused);
    EXPECT_EQ(ReadBytes(image_), image);
}

TEST_F(SessionEditsTest, AnExitGoesIntoItsSlotAndTheWorkingFile) {
    const auto kind = session_.descriptor()->kind;
    int value = 0;
    // Looks for the lowest value from 0 to 255 that has an exit template for the open area's kind.
    while (value < 256 && !mapwindow::ExitTemplateFor(kind, static_cast<std::uint8_t>(value))) {
        ++value;
    }
    ASSERT_LT(value, 256) << "the ranch has door values";
    const int cell = 40;
    const State before = state();
    const auto placed = session_.placeExit(cell, static_cast<std::uint8_t>(value));
    ASSERT_TRUE(placed.ok()) << placed.error();
    ASSERT_TRUE(placed->has_value());
    expectHeardOnce(ChangeKind::Exit);
    const ExitChange& change = *placed.value();
    // The expected exit is worked out independently with PlaceExit, from the cell's number, the
    // area's width in screens times 256, and the slot's earlier record. A width of 2 screens gives
    // 512.
    const auto expected =
        mapwindow::PlaceExit(kind, static_cast<std::uint8_t>(value), before.view.cellNumbers[cell],
                             session_.descriptor()->header.screensWide() * 256,
                             before.exits[static_cast<std::size_t>(change.slot)]);
    ASSERT_TRUE(expected);
    // change.slot picked the earlier record above, so checking it against the independently
    // computed slot confirms that choice.
    EXPECT_EQ(change.slot, expected->slot);
    EXPECT_EQ(change.before, before.exits[static_cast<std::size_t>(change.slot)]);
    EXPECT_EQ(change.after, expected->record);
    EXPECT_EQ(session_.exitSlots()[static_cast<std::size_t>(change.slot)], change.after);

    Bytes file = before.workingFile;
    // Slot n's record starts n * kExitRecordSize bytes after kExitRecordPosition, and nothing else
    // in the file may change.
    std::copy(change.after.begin(), change.after.end(),
              file.begin() +
                  static_cast<std::ptrdiff_t>(kExitRecordPosition + change.slot * kExitRecordSize));
    EXPECT_EQ(ReadBytes(session_.workingFilePath()), file);
    EXPECT_EQ(ReadBytes(image_), before.image);
}

TEST_F(SessionEditsTest, AValueWithoutAnExitPlacesNone) {
    const State before = state();
    // The test takes 0x10 to have no exit template for the ranch's kind.
    const auto placed = session_.placeExit(3, 0x10);
    // Having no exit for the value is a success with an empty optional, not an error, and it is
    // neither heard nor written.
    ASSERT_TRUE(placed.ok());
    EXPECT_FALSE(placed->has_value());
    EXPECT_TRUE(heard_.empty());
    EXPECT_TRUE(state() == before);
}

TEST_F(SessionEditsTest, TilePropertiesChangeFourBytesOfTheBlock) {
    const State before = state();
    // Each tile has four bytes in the property block, so tile 0x1A starts at 0x1A * 4 = 0x68. The
    // texts are read as hex: "68" gives 0x68, "7" gives 0x07, and the empty text gives 0x00.
    const auto change = session_.setTileProperties(0x1A, {"68", "69", "7", ""});
    ASSERT_TRUE(change.ok()) << change.error();
    expectHeardOnce(ChangeKind::TileProperties);
    EXPECT_EQ(change->tile, 0x1A);
    const auto at = before.propertyBlock.begin() + 0x68;
    EXPECT_TRUE(std::equal(change->before.begin(), change->before.end(), at));
    EXPECT_EQ(change->after, (std::array<std::uint8_t, 4>{0x68, 0x69, 0x07, 0x00}));
    Bytes block = before.propertyBlock;
    std::copy(change->after.begin(), change->after.end(), block.begin() + 0x68);
    EXPECT_EQ(session_.propertyBlock(), block);
    EXPECT_EQ(ReadBytes(image_), before.image);  // written by the next patch only

    // Later refusals are measured against the state after this made edit, whose notification has
    // already been consumed.
    const State edited = state();
    // "XY" is not hex and is refused as invalid input; tiles 256 and -1 are out of range, so tiles
    // run from 0 to 255.
    expectRefused(session_.setTileProperties(0x1A, {"XY", "0", "0", "0"}), ErrorCode::InvalidInput,
                  edited);
    expectRefused(session_.setTileProperties(256, {"1", "1", "1", "1"}), ErrorCode::OutOfRange,
                  edited);
    expectRefused(session_.setTileProperties(-1, {"1", "1", "1", "1"}), ErrorCode::OutOfRange,
                  edited);
}

TEST_F(SessionEditsTest, AreaFieldsKeepTheirPointers) {
    const State before = state();
    AreaFields typed;
    typed.roomData1Pointer = "123456";  // shown only: never taken
    typed.allowTime = CheckState::Checked;
    typed.scrollX = "0230";
    typed.scrollY = "";
    typed.screensWide = "1G";  // checked by the patch, as typed
    // screensHigh is kept unchanged so that any difference comes only from the fields set above.
    typed.screensHigh = before.fields.screensHigh;
    const auto change = session_.setAreaFields(typed);
    ASSERT_TRUE(change.ok());
    expectHeardOnce(ChangeKind::AreaFields);
    // State::sameFields leaves out tileTablePointer, which is why it is checked on its own below.
    EXPECT_TRUE(State::sameFields(change->before, before.fields));
    EXPECT_EQ(change->after.roomData1Pointer, before.fields.roomData1Pointer);
    EXPECT_EQ(change->after.tileTablePointer, before.fields.tileTablePointer);
    // The scroll text is kept exactly as typed, leading zero included.
    EXPECT_EQ(change->after.scrollX, "0230");
    EXPECT_EQ(change->after.screensWide, "1G");
    EXPECT_EQ(change->after.allowTime, CheckState::Checked);
    // The session now holds exactly the fields the change reports as after.
    EXPECT_TRUE(State::sameFields(session_.fields(), change->after));
    EXPECT_EQ(ReadBytes(image_), before.image);
}

TEST_F(SessionEditsTest, OnlyAKnownMenuSetIsChosen) {
    const State before = state();
    // The unknown prefix is refused before the known one is chosen, so the change's before is
    // still the menu set the area opened with.
    expectRefused(session_.chooseMenuSet("Nowhere_"), ErrorCode::InvalidInput, before);
    const auto change = session_.chooseMenuSet("House_");
    ASSERT_TRUE(change.ok());
    expectHeardOnce(ChangeKind::MenuSet);
    EXPECT_EQ(change->before, before.menuSet);
    EXPECT_EQ(change->after, "House_");
    EXPECT_EQ(session_.menuSetPrefix(), "House_");
}

TEST_F(SessionEditsTest, APaletteIsEditedInMemoryAndWrittenWhole) {
    // With no palette loaded, a colour edit is refused.
    expectRefused(session_.setPaletteColour(0, {1, 2, 3}), ErrorCode::Refused, state());
    ASSERT_TRUE(session_.loadPalette(2));
    // Loading a palette reads it without notifying anyone.
    EXPECT_TRUE(heard_.empty()) << "loading is no edit";
    EXPECT_EQ(session_.paletteIndex(), 2);
    const State before = state();
    // Cell 128 is refused, so the cells run from 0 to 127. Channel value 32 is refused while 31 is
    // accepted below, so each channel runs from 0 to 31.
    expectRefused(session_.setPaletteColour(128, {1, 2, 3}), ErrorCode::OutOfRange, before);
    expectRefused(session_.setPaletteColour(5, {32, 0, 0}), ErrorCode::OutOfRange, before);

    const auto colour = session_.setPaletteColour(5, {31, 7, 0});
    ASSERT_TRUE(colour.ok());
    expectHeardOnce(ChangeKind::PaletteColour);
    EXPECT_EQ(colour->palette, 2);
    EXPECT_EQ(colour->cell, 5);
    EXPECT_EQ(colour->before, before.palette[5]);
    EXPECT_EQ(colour->after, (romimage::Channels{31, 7, 0}));
    // A colour edit changes only the palette held in memory; the image is written by writePalette.
    EXPECT_EQ(ReadBytes(image_), before.image);

    const auto written = session_.writePalette();
    ASSERT_TRUE(written.ok()) << written.error();
    expectHeardOnce(ChangeKind::Palette);
    const Bytes after = ReadBytes(image_);
    // The reported edits must account for every byte in which the image now differs.
    EXPECT_EQ(applied(before.image, written.value()), after);
    // The one colour word, and the cartridge checksum that follows it.
    ASSERT_EQ(written->edits.size(), 2u);
    // Whichever of the two edits is not at 512 + 0x7FDC is taken as the colour word, in either
    // order.
    const auto& colourWord =
        written->edits[0].position == 512 + 0x7FDC ? written->edits[1] : written->edits[0];
    // Checked with LE, so an edit covering only part of the word also passes.
    EXPECT_LE(colourWord.after.size(), 2u);
    // Reading the palette back from the file on disk confirms the image holds what the session
    // holds.
    const auto reread = areawindow::ReadPalette(image_.string(), 2);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(reread.value(), session_.palette());
}

TEST_F(SessionEditsTest, StartingStatisticsAreWrittenAllOrNothing) {
    // Reading the statistics is no edit, so nothing is heard and the state taken after it is the
    // baseline.
    const auto read = session_.readStartingStatistics();
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_TRUE(session_.startingStatistics());
    EXPECT_TRUE(heard_.empty());
    const State before = state();

    auto bad = read.value();
    // A non-digit in a text is invalid input, and season 4 is out of range. Each bad copy starts
    // again from the values read, so each case carries a single fault.
    bad.texts[0] = "12G4";
    expectRefused(session_.writeStartingStatistics(bad), ErrorCode::InvalidInput, before);
    bad = read.value();
    bad.season = 4;
    expectRefused(session_.writeStartingStatistics(bad), ErrorCode::OutOfRange, before);

    auto stats = read.value();
    // Choosing whichever of the two texts differs from the one read guarantees a real change.
    stats.texts[0] = stats.texts[0] == "1234" ? "4321" : "1234";
    stats.day = 12;
    const auto change = session_.writeStartingStatistics(stats);
    ASSERT_TRUE(change.ok()) << change.error();
    expectHeardOnce(ChangeKind::Statistics);
    const Bytes after = ReadBytes(image_);
    EXPECT_FALSE(change->edits.empty());
    // The edits are not empty and account exactly for the new image bytes.
    EXPECT_EQ(applied(before.image, change.value()), after);
    EXPECT_EQ(session_.startingStatistics()->texts[0], stats.texts[0]);
    // A fresh read from disk must return the written texts and day.
    const auto reread = areawindow::ReadStartingStatistics(image_.string());
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(reread->texts, stats.texts);
    EXPECT_EQ(reread->day, 12);
}

TEST_F(SessionEditsTest, APasswordIsStoredAsTheGameReadsIt) {
    const State before = state();
    // A byte above 0x7F and a tab are both refused, and neither refusal shows a message.
    expectRefused(session_.storePassword("caf\xC3\xA9"), ErrorCode::InvalidInput, before);
    expectRefused(session_.storePassword("tab\there"), ErrorCode::InvalidInput, before);
    EXPECT_TRUE(recorded_.shown.empty());

    const auto change = session_.storePassword("abc");
    ASSERT_TRUE(change.ok()) << change.error();
    expectHeardOnce(ChangeKind::Password);
    const Bytes after = ReadBytes(image_);
    EXPECT_EQ(applied(before.image, change.value()), after);
    // The same bytes as the password's own writer gives.
    TempDir other;
    WriteBytes(other / "copy.smc", before.image);
    ASSERT_TRUE(mapwindow::WritePassword(romimage::KnownImage(other / "copy.smc"),
                                         mapwindow::PlanPassword("abc")));
    EXPECT_EQ(ReadBytes(other / "copy.smc"), after);

    // Too long: said why, and the empty password stored instead.
    const auto emptied = session_.storePassword("elevenchars");
    ASSERT_TRUE(emptied.ok());
    expectHeardOnce(ChangeKind::Password);
    EXPECT_EQ(recorded_.texts(), std::vector<std::string>{mapwindow::kPasswordTooLong});
    // The copy starts from the "abc" image, so the match shows that the empty password replaced
    // it.
    WriteBytes(other / "copy.smc", after);
    ASSERT_TRUE(mapwindow::WritePassword(romimage::KnownImage(other / "copy.smc"),
                                         mapwindow::PlanPassword("")));
    EXPECT_EQ(ReadBytes(other / "copy.smc"), ReadBytes(image_));
}

TEST_F(SessionEditsTest, AGraphicsBlockGoesOutAndBackThroughTheSession) {
    const State before = state();
    // kBlock + 1 is refused as invalid input for both import and export, and the import plan says
    // Refuse.
    expectRefused(session_.importGraphics(kBlock + 1), ErrorCode::InvalidInput, before);
    expectRefused(session_.exportGraphics(kBlock + 1), ErrorCode::InvalidInput, before);
    EXPECT_EQ(session_.planGraphicsImport(kBlock + 1).step, areawindow::ImportPlan::Step::Refuse);
    // No file yet: refused, saying so.
    expectRefused(session_.importGraphics(kBlock), ErrorCode::Unreadable, before);

    const auto saved = session_.exportGraphics(kBlock);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_TRUE(heard_.empty()) << "an export changes nothing of the image";
    const auto file = romimage::GraphicsFilePath(session_.basePath(), kBlock);
    // The export returns the saved path behind a fixed text with a CR LF line break; the path
    // comes from the session's base path and the block.
    EXPECT_EQ(saved.value(), "Decompressed graphics saved to:\r\n" + file);

    // Unedited, it goes back without a byte changed.
    const auto same = session_.importGraphics(kBlock);
    ASSERT_TRUE(same.ok()) << same.error();
    expectHeardOnce(ChangeKind::GraphicsBlock);
    // An import that changes no byte still counts as an edit and is heard once, with an empty list
    // of edits.
    EXPECT_TRUE(same->edits.empty());
    EXPECT_EQ(ReadBytes(image_), before.image);

    // Simpler tiles: the stream changes in place, and the change says how.
    Bytes tiles = ReadBytes(file);
    // Zeroing the first 256 bytes gives tiles that the plan says can be stored in place.
    std::fill(tiles.begin(), tiles.begin() + 256, 0);
    WriteBytes(file, tiles);
    EXPECT_EQ(session_.planGraphicsImport(kBlock).step, areawindow::ImportPlan::Step::Store);
    const auto change = session_.importGraphics(kBlock);
    ASSERT_TRUE(change.ok()) << change.error();
    expectHeardOnce(ChangeKind::GraphicsBlock);
    EXPECT_FALSE(change->edits.empty());
    EXPECT_EQ(applied(before.image, change.value()), ReadBytes(image_));
    // Decompressing the block straight from the image gives back exactly the tiles written.
    EXPECT_EQ(DecompressFromImage(image_.string(), kBlock).data, tiles);
}

TEST(ImageDifferences, RunsOfChangedBytes) {
    const Bytes before = {0, 1, 2, 3, 4, 5, 6, 7};
    const Bytes after = {0, 9, 9, 3, 4, 5, 8, 7, 1, 2};
    // Bytes 1 and 2 differ, byte 6 differs, and bytes 8 and 9 exist only in after. This yields
    // three runs, the last with empty before-bytes, while equal inputs yield none.
    const auto edits = ImageDifferences(before, after);
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].position, 1u);
    EXPECT_EQ(edits[0].before, (Bytes{1, 2}));
    EXPECT_EQ(edits[0].after, (Bytes{9, 9}));
    EXPECT_EQ(edits[1].position, 6u);
    EXPECT_EQ(edits[1].before, (Bytes{6}));
    EXPECT_EQ(edits[1].after, (Bytes{8}));
    EXPECT_EQ(edits[2].position, 8u);
    EXPECT_TRUE(edits[2].before.empty());
    EXPECT_EQ(edits[2].after, (Bytes{1, 2}));
    EXPECT_TRUE(ImageDifferences(before, before).empty());
}

}  // namespace

namespace {

TEST_F(SessionEditsTest, UnpatchedEditsAreKnownUntilPatchedOrReadAgain) {
    constexpr int kTown = 4;  // stored plain, its patch says nothing
    ASSERT_TRUE(session_.SelectArea(kTown));
    EXPECT_FALSE(session_.hasUnpatchedEdits());
    // Edits that leave things as they were are no changes.
    ASSERT_TRUE(session_.paintCell(5, session_.view().cellBytes(5), session_.view().cellValues[5]));
    ASSERT_TRUE(session_.setAreaFields(session_.fields()));
    EXPECT_FALSE(session_.hasUnpatchedEdits());

    AreaFields fields = session_.fields();
    // Switching between two values guarantees a real change whatever the field held.
    fields.scrollX = fields.scrollX == "01" ? "02" : "01";
    ASSERT_TRUE(session_.setAreaFields(fields));
    EXPECT_TRUE(session_.hasUnpatchedEdits());
    // Selecting the area again reads it afresh and drops the unpatched flag.
    ASSERT_TRUE(session_.SelectArea(kTown));
    EXPECT_FALSE(session_.hasUnpatchedEdits());

    ASSERT_TRUE(session_.paintCell(5, {1, 2, 3, 4, 5, 6, 7, 8}, 0x10));
    EXPECT_TRUE(session_.hasUnpatchedEdits());
    // Read again keeping the working file: its cell is still to be patched.
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kTown));
    EXPECT_TRUE(session_.hasUnpatchedEdits());
    // Patching writes the kept edits into the image and clears the flag.
    const auto patched = session_.PatchToGame();
    ASSERT_TRUE(patched) << patched.error();
    EXPECT_FALSE(session_.hasUnpatchedEdits());

    ASSERT_TRUE(session_.setTileProperties(0, {"1", "2", "3", "4"}));
    EXPECT_TRUE(session_.hasUnpatchedEdits());
    // Another area: what is open has nothing of this one's edits.
    ASSERT_TRUE(session_.SelectArea(kRanch));
    ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(kTown));
    EXPECT_FALSE(session_.hasUnpatchedEdits());
}

}  // namespace
