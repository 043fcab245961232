// Undo and redo of the map session: every kind of step brings back the exact
// bytes of the working file and what the session holds, and the image is
// never written by them.

#include <gtest/gtest.h>

#include <functional>

#include "SessionState.h"
#include "core/areaprops/RoomSession.h"
#include "core/rooms/CellBlock.h"
#include "core/rooms/ExitPlacement.h"
#include "core/rooms/WorkingFile.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

namespace {

using namespace rooms;
using romimage::ErrorCode;
using sessionstate::Bytes;
using sessionstate::State;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Area indices used here: the ranch is opened by SetUp, and the town is selected to check that
// history ends.
constexpr int kRanch = 0;
constexpr int kTown = 4;

class SessionUndoTest : public ::testing::Test {
  public:
    void SetUp() override {
        WriteBytes(image_, sessionstate::sampleImage());
        session_.SetImage(image_.string());
        const auto opened = session_.SelectArea(kRanch);
        ASSERT_TRUE(opened) << opened.error();
        // A palette is loaded in every test, so colour edits are accepted and the state includes
        // its cells.
        ASSERT_TRUE(session_.loadPalette(0));
    }

    State state() const {
        return {ReadBytes(image_),        ReadBytes(session_.workingFilePath()),
                session_.view(),          session_.exitSlots(),
                session_.propertyBlock(), session_.fields(),
                session_.menuSetPrefix(), session_.palette()};
    }

    // An exit value of the open area's kind.
    std::uint8_t doorValue() const {
        // Starts at 192 and takes the first value with an exit template for the open area's kind.
        int value = 192;
        while (!mapwindow::ExitTemplateFor(session_.descriptor()->kind,
                                           static_cast<std::uint8_t>(value))) {
            ++value;
        }
        return static_cast<std::uint8_t>(value);
    }

    // A left press with a door value, as the window makes it: one step.
    void pressDoor(int cell) {
        // An unnamed step groups the exit and the paint into one undo step; the door case expects
        // it to be named "Paint (1 cell)".
        session_.beginStep({});
        ASSERT_TRUE(session_.placeExit(cell, doorValue()));
        ASSERT_TRUE(session_.paintCell(cell, {9, 9, 9, 9, 9, 9, 9, 9}, doorValue()));
        session_.endStep();
    }

    TempDir dir_;
    std::filesystem::path image_ = dir_ / "sample.smc";
    RecordingMessages recorded_;
    RoomSession session_{recorded_, dir_.path()};
};

TEST_F(SessionUndoTest, EachKindOfStepComesBackExactlyAndIsDoneAgainExactly) {
    struct Case {
        const char* step;
        std::string name;
        std::function<void(SessionUndoTest&)> edit;
    };
    const std::vector<Case> cases = {
        {"paint", "Paint (1 cell)",
         [](auto& t) {
             ASSERT_TRUE(t.session_.paintCell(17, {1, 2, 3, 4, 5, 6, 7, 8}, 0x42));
         }},
        {"value", "Set Value (1 cell)",
         [](auto& t) { ASSERT_TRUE(t.session_.setCellValue(200, 0xA1)); }},
        {"door", "Paint (1 cell)", [](auto& t) { t.pressDoor(33); }},
        {"tile properties", "Tile Properties 3",
         [](auto& t) {
             ASSERT_TRUE(t.session_.setTileProperties(3, {"1F", "2", "", "FF"}));
         }},
        {"area fields", "Area Fields",
         [](auto& t) {
             AreaFields fields = t.session_.fields();
             fields.scrollX = "12";
             fields.allowTime = fields.allowTime == CheckState::Checked ? CheckState::Unchecked
                                                                        : CheckState::Checked;
             ASSERT_TRUE(t.session_.setAreaFields(fields));
         }},
        {"palette colour", "Palette Colour",
         [](auto& t) {
             ASSERT_TRUE(t.session_.setPaletteColour(5, {1, 2, 3}));
             ASSERT_TRUE(t.session_.setPaletteColour(5, {4, 5, 6}));  // dragged on: one step
         }},
        {"paste", "Paste (6 cells)",
         [](auto& t) {
             const ViewBuffers& view = t.session_.view();
             // With 16 cells to a view row, corners 0 and 2 * 16 + 1 span rows 0 to 2 and columns
             // 0 to 1, that is 3 x 2 = 6 cells, hence "Paste (6 cells)".
             const CellBlock block = CopyCells(view, {0, 2 * 16 + 1});
             t.session_.beginStep("Paste");
             ASSERT_TRUE(
                 t.session_.paintAreaCells(PasteCells(block, view, 100, 4, t.session_.areaSize())));
             t.session_.endStep();
         }},
    };
    // The cases run in turn on one session, so each starts from the redone state of the one before
    // and the history keeps growing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const State before = state();
        c.edit(*this);
        const State after = state();
        // Each case must really change something, or its undo check would prove nothing.
        ASSERT_FALSE(after == before);
        EXPECT_EQ(session_.undoName(), c.name);

        ASSERT_TRUE(session_.undo());
        EXPECT_TRUE(state() == before);
        EXPECT_EQ(session_.redoName(), c.name);
        ASSERT_TRUE(session_.redo());
        EXPECT_TRUE(state() == after);
        // After the redo nothing is left to redo.
        EXPECT_EQ(session_.redoName(), "");
    }
    // All of them back, newest first, to the area as it was opened.
    const Bytes image = ReadBytes(image_);
    // Undoing every step must leave the image file untouched, because undo and redo write only the
    // working file.
    while (!session_.undoName().empty()) {
        ASSERT_TRUE(session_.undo());
    }
    EXPECT_EQ(ReadBytes(image_), image);
    // Reopening the area empties the history.
    ASSERT_TRUE(session_.SelectArea(kRanch));
    EXPECT_TRUE(session_.undoName().empty());
}

TEST_F(SessionUndoTest, AStrokeIsOneStepAndNothingChangedIsNoStep) {
    const State before = state();
    session_.beginStep("Paint");
    // Cells 3, 4 and 5 are painted, then 4 and 3 again, so the stroke counts three distinct cells.
    for (int cell : {3, 4, 5, 4, 3}) {
        // Each press inside the drag is a step of its own, taken in.
        session_.beginStep({});
        ASSERT_TRUE(session_.paintCell(cell, {7, 7, 7, 7, 7, 7, 7, 7}, 0x20));
        session_.endStep();
    }
    // Undo may take back a stroke still going on.
    EXPECT_EQ(session_.undoName(), "Paint (3 cells)");
    session_.endStep();
    // Cells painted again with what they already hold changed nothing.
    EXPECT_EQ(session_.undoName(), "Paint (3 cells)");
    // Repainting a cell with what it already holds adds no step after the stroke has ended.
    ASSERT_TRUE(session_.paintCell(3, {7, 7, 7, 7, 7, 7, 7, 7}, 0x20));
    EXPECT_EQ(session_.undoName(), "Paint (3 cells)");
    ASSERT_TRUE(session_.undo());
    EXPECT_TRUE(state() == before);
    EXPECT_TRUE(session_.undoName().empty());
}

TEST_F(SessionUndoTest, AFieldTypedIntoLetterByLetterIsOneStepAnotherFieldIsAnother) {
    const AreaFields opened = session_.fields();
    AreaFields fields = opened;
    // Successive texts in the same field merge into one step.
    for (const char* typed : {"1", "12", "123"}) {
        fields.scrollX = typed;
        ASSERT_TRUE(session_.setAreaFields(fields));
    }
    const AreaFields scrolled = session_.fields();
    // A different field starts a new step, so two undos are needed to get back to the fields as
    // opened.
    fields.screensHigh = "2";
    ASSERT_TRUE(session_.setAreaFields(fields));
    ASSERT_TRUE(session_.undo());
    EXPECT_EQ(session_.fields(), scrolled);
    ASSERT_TRUE(session_.undo());
    EXPECT_EQ(session_.fields(), opened);
    EXPECT_TRUE(session_.undoName().empty());
}

TEST_F(SessionUndoTest, APasteAtTheAreasEdgeIsCutOffThere) {
    const AreaSize area = session_.areaSize();
    const unsigned wide = session_.descriptor()->header.screensWide();
    // Scrolled to the far corner, the view's last row and last columns meet the area's edges.
    session_.SetOrigin(session_.horizontalScrollMaximum(), session_.verticalScrollMaximum());
    session_.ReadWindow();
    const ViewBuffers& view = session_.view();
    const CellBlock block = CopyCells(view, {0, 3 * 16 + 3});  // 4 x 4
    // Two columns and one row short of the edges.
    const int at = (kViewRows - 1) * kViewColumns + kViewColumns - 2;
    // A 4 x 4 block placed two columns from the right edge keeps 2 columns, and placed on the last
    // row keeps 1 row, so 2 x 1 = 2 cell edits remain.
    const auto edits = PasteCells(block, view, at, wide, area);
    ASSERT_EQ(edits.size(), 2u);
    const State before = state();
    ASSERT_TRUE(session_.paintAreaCells(edits));
    Bytes expected = before.workingFile;
    for (int c = 0; c < 2; ++c) {
        // Each pasted cell's value byte and eight tile positions come from its area cell number
        // and the area's width.
        const CellPlace place = AreaCellPlace(view.cellNumbers[at + c], wide);
        expected[place.value] = block.values[c];
        for (std::size_t j = 0; j < 8; ++j) {
            expected[TileTableFilePosition(place.tiles[j])] = block.tiles[c][j];
        }
    }
    EXPECT_EQ(ReadBytes(session_.workingFilePath()), expected);
    EXPECT_EQ(session_.view().cellBytes(at + 1), block.tiles[1]);
    ASSERT_TRUE(session_.undo());
    EXPECT_TRUE(state() == before);
    // A cell past the area is refused, nothing written.
    EXPECT_EQ(
        session_.paintAreaCells({{static_cast<std::uint32_t>(area.rows * area.columns + 1), {}, 0}})
            .code(),
        ErrorCode::OutOfRange);
    EXPECT_TRUE(state() == before);
}

TEST_F(SessionUndoTest, AStepOutOfViewIsTakenBackInTheWorkingFileAndShownWhenScrolledBack) {
    const State before = state();
    ASSERT_TRUE(session_.paintCell(0, {5, 5, 5, 5, 5, 5, 5, 5}, 0x11));
    // Scrolling 16 cells to the right moves cell 0 out of the view before the undo.
    session_.SetOrigin(16, 0);
    session_.ReadWindow();
    std::vector<SessionChange> heard;
    session_.onChanged([&](const SessionChange& change) { heard.push_back(change); });
    ASSERT_TRUE(session_.undo());
    ASSERT_EQ(heard.size(), 1u);
    // The undone cell is out of view, so the notification gives cell -1; the state comparison
    // waits until the view is scrolled back.
    EXPECT_EQ(std::get<CellChange>(heard.front().detail).cell, -1);
    session_.SetOrigin(0, 0);
    session_.ReadWindow();
    EXPECT_TRUE(state() == before);
}

TEST_F(SessionUndoTest, AStepThatCrossedAPatchUndoesTheWorkingFileNotTheImage) {
    const Bytes original = ReadBytes(image_);
    ASSERT_TRUE(session_.paintCell(20, {1, 1, 1, 1, 2, 2, 2, 2}, 0x33));
    ASSERT_TRUE(session_.PatchToGame());
    const Bytes patched = ReadBytes(image_);
    ASSERT_NE(patched, original);
    const State edited = state();
    // After a patch, undo changes only the working file; the image keeps the patched bytes and the
    // edit counts as unpatched again.
    ASSERT_TRUE(session_.undo());
    EXPECT_EQ(ReadBytes(image_), patched);
    EXPECT_TRUE(session_.hasUnpatchedEdits());
    // Patching the undone map gives the image its old map back.
    ASSERT_TRUE(session_.PatchToGame());
    EXPECT_EQ(ReadBytes(image_), original);
    ASSERT_TRUE(session_.redo());
    EXPECT_EQ(state().workingFile, edited.workingFile);
}

TEST_F(SessionUndoTest, AnUndoIsRefusedWhenTheWorkingFileChangedOnDiskAndTheStepStays) {
    ASSERT_TRUE(session_.paintCell(9, {3, 3, 3, 3, 3, 3, 3, 3}, 0x05));
    Bytes other = ReadBytes(session_.workingFilePath());
    // Flipping one byte on disk makes the working file differ from what the session wrote, so the
    // undo is refused and its step kept.
    other[4000] ^= 0xFF;
    WriteBytes(session_.workingFilePath(), other);
    const State before = state();
    const auto undone = session_.undo();
    ASSERT_FALSE(undone);
    EXPECT_EQ(undone.code(), ErrorCode::Refused);
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(session_.undoName(), "Paint (1 cell)");
}

TEST_F(SessionUndoTest, AColourOfAPaletteNoLongerOpenIsNotTakenBack) {
    ASSERT_TRUE(session_.setPaletteColour(1, {9, 9, 9}));
    // The colour was set in palette 0; with palette 1 open the undo is refused, and it succeeds
    // once palette 0 is loaded again.
    ASSERT_TRUE(session_.loadPalette(1));
    const State before = state();
    EXPECT_EQ(session_.undo().code(), ErrorCode::Refused);
    EXPECT_TRUE(state() == before);
    ASSERT_TRUE(session_.loadPalette(0));
    EXPECT_TRUE(session_.undo());
}

TEST_F(SessionUndoTest, OpeningAnotherAreaOrLoadingAfreshEndsTheSteps) {
    ASSERT_TRUE(session_.paintCell(1, {1, 2, 3, 4, 5, 6, 7, 8}, 1));
    ASSERT_TRUE(session_.SelectArea(kTown));
    EXPECT_TRUE(session_.undoName().empty());
    ASSERT_TRUE(session_.paintCell(1, {1, 2, 3, 4, 5, 6, 7, 8}, 1));
    // Opening the area afresh ends the history as well, and an undo with no steps is refused.
    ASSERT_TRUE(session_.OpenArea());
    EXPECT_TRUE(session_.undoName().empty());
    EXPECT_EQ(session_.undo().code(), ErrorCode::Refused);
}

}  // namespace
