// The store's operations: what each returns, that it tells its observers
// once, and that a refused one changes nothing.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/dialogue/DialogueChange.h"
#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/DialogueTestImages.h"
#include "core/sample/SampleImage.h"

namespace {

using namespace dialoguetest;
using dialogue::DialogueChange;

// Every change the store told, in order.
struct Recorder {
    // Registers in the initializer so no change is missed. told is declared first, so it already
    // exists when the lambda can first push into it.
    explicit Recorder(DialogueStore& store)
        : store_(store),
          id_(store.onChanged([this](const DialogueChange& change) { told.push_back(change); })) {}
    // Unregisters so the store never calls into a destroyed Recorder. The store must outlive it,
    // which is why each test declares the Recorder after its store.
    ~Recorder() { store_.stopObserving(id_); }
    // Copying is deleted because the callback captured this: a copy would leave changes going to
    // the original's told.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    std::vector<DialogueChange> told;

  private:
    DialogueStore& store_;
    std::size_t id_;
};

// Collects every piece's text in order, so a test can check that a refused operation left every
// piece as it was.
std::vector<std::u16string> texts(const DialogueStore& store) {
    std::vector<std::u16string> all;
    for (const auto& piece : store.Pieces()) {
        all.push_back(piece.Text);
    }
    return all;
}

// The image as it was before `saved`: its patches taken back, last first.
Bytes undone(Bytes image, const dialogue::DialogueSaved& saved) {
    // Patches are taken back last first, so where two patches cover the same bytes the earliest
    // patch's before is what remains.
    for (auto patch = saved.patches.rbegin(); patch != saved.patches.rend(); ++patch) {
        std::copy(patch->before.begin(), patch->before.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(patch->position));
    }
    return image;
}

void expectPatchesHold(const Bytes& image, const dialogue::DialogueSaved& saved) {
    for (const auto& patch : saved.patches) {
        // A patch replaces bytes in place, so before and after must have the same length.
        ASSERT_EQ(patch.before.size(), patch.after.size());
        // ASSERT rather than EXPECT, so that a patch reaching past the image stops the check
        // before std::equal reads out of bounds.
        ASSERT_LE(patch.position + patch.after.size(), image.size());
        EXPECT_TRUE(std::equal(patch.after.begin(), patch.after.end(),
                               image.begin() + static_cast<std::ptrdiff_t>(patch.position)))
            << patch.position;
    }
}

class DialogueOperationsTest : public DialogueStoreTest {
  protected:
    // Each test starts with the sample image on disk; sample_ keeps its bytes so that tests can
    // check nothing was written.
    void SetUp() override {
        sample_ = cli::BuildSampleImage();
        write(sample_);
    }
    Bytes sample_;
};

TEST_F(DialogueOperationsTest, ReadingTellsEachStepAndShowsNoPiece) {
    DialogueStore store;
    Recorder recorder(store);
    // The Recorder is attached before load, so the three read steps are recorded. Other tests
    // attach it after load to leave them out.
    load(store);
    ASSERT_EQ(recorder.told.size(), 3u);
    using Step = dialogue::DialogueRead::Step;
    const Step steps[] = {Step::Opened, Step::TableScanned, Step::PiecesLoaded};
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(std::holds_alternative<dialogue::DialogueRead>(recorder.told[k]));
        EXPECT_EQ(std::get<dialogue::DialogueRead>(recorder.told[k]).step, steps[k]);
    }
    EXPECT_EQ(store.ShownPiece(), dialogue::kNoPiece);
    // Reloading the pieces after a selection resets the shown piece to kNoPiece.
    ASSERT_TRUE(store.SelectPiece(4).ok());
    ASSERT_TRUE(store.LoadPieces().ok());
    EXPECT_EQ(store.ShownPiece(), dialogue::kNoPiece);

    // A failed step tells nothing.
    recorder.told.clear();
    // Opening a missing file fails before any step is told.
    EXPECT_FALSE(store.OpenImage((dir_ / "missing.smc").string()).ok());
    EXPECT_TRUE(recorder.told.empty());
}

TEST_F(DialogueOperationsTest, EditingReturnsBothTextsAndTellsOnce) {
    DialogueStore store;
    load(store);
    Recorder recorder(store);
    // The text before the edit is kept to compare with the change's before field and with what was
    // told.
    const std::u16string before = store.Pieces()[7].Text;
    const auto edited = store.EditText(7, u"Edited~text.");
    ASSERT_TRUE(edited.ok()) << edited.error();
    EXPECT_EQ(edited->entry, 7u);
    EXPECT_EQ(edited->before, before);
    EXPECT_EQ(edited->after, u"Edited~text.");
    EXPECT_EQ(store.Pieces()[7].Text, u"Edited~text.");
    ASSERT_EQ(recorder.told.size(), 1u);
    const auto& told = std::get<dialogue::EntryTextEdited>(recorder.told[0]);
    EXPECT_EQ(told.entry, 7u);
    EXPECT_EQ(told.before, before);
    EXPECT_EQ(told.after, u"Edited~text.");
    // Nothing is written until a save.
    EXPECT_EQ(ReadBytes(path()), sample_);
}

TEST_F(DialogueOperationsTest, EditingAnEntryNotListedIsRefused) {
    DialogueStore store;
    load(store);
    Recorder recorder(store);
    const auto all = texts(store);
    const std::size_t count = store.EntryOffsets().size();
    // Both the first index past the table and one well beyond it must be refused with OutOfRange
    // and the entry named in the message.
    for (const std::size_t entry : {count, count + 5}) {
        const auto edited = store.EditText(entry, u"Nope");
        ASSERT_FALSE(edited.ok());
        EXPECT_EQ(edited.code(), romimage::ErrorCode::OutOfRange);
        EXPECT_EQ(edited.error(), "Entry " + std::to_string(entry) +
                                      " is not in the pointer table; its text cannot be changed.");
    }
    EXPECT_EQ(texts(store), all);
    EXPECT_TRUE(recorder.told.empty());

    // Before anything is loaded there is no entry at all.
    DialogueStore empty;
    // A store with nothing loaded has an empty table, so entry 0 is already out of range.
    EXPECT_FALSE(empty.EditText(0, u"Nope").ok());
}

TEST_F(DialogueOperationsTest, SelectingReturnsThePiecesShownAndTellsOnce) {
    DialogueStore store;
    load(store);
    Recorder recorder(store);
    const auto first = store.SelectPiece(12);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->before, dialogue::kNoPiece);
    EXPECT_EQ(first->after, 12);
    // Selecting the piece already shown still succeeds and is still told, with before equal to
    // after.
    const auto again = store.SelectPiece(12);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again->before, 12);
    EXPECT_EQ(again->after, 12);
    ASSERT_EQ(recorder.told.size(), 2u);
    EXPECT_EQ(std::get<dialogue::PieceSelected>(recorder.told[1]).before, 12);
    EXPECT_EQ(store.ShownPiece(), 12);

    // Pieces().size() is one past the last piece: refused, with the shown piece and the count of
    // changes left as they were.
    const auto outside = store.SelectPiece(store.Pieces().size());
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.code(), romimage::ErrorCode::OutOfRange);
    EXPECT_EQ(store.ShownPiece(), 12);
    EXPECT_EQ(recorder.told.size(), 2u);
}

TEST_F(DialogueOperationsTest, AddingAnEntryMovesAShownPieceAfterTheListedOnes) {
    // One piece no entry points at, after the listed text.
    DialogueImage setup;
    setup.tableAt = dialogue::kMovedTable;
    // "One" and "Two" take 8 bytes each, so the orphan at kBlock + 16 directly follows them and
    // becomes piece 2.
    setup.listed = DialogueImage::inARow(kBlock, {words(u"One"), words(u"Two")});
    setup.other = {{kBlock + 16, words(u"Orphan")}};
    write(setup.build());
    const Bytes image = ReadBytes(path());
    DialogueStore store;
    load(store);
    ASSERT_EQ(store.Pieces().size(), 3u);
    ASSERT_TRUE(store.SelectPiece(2).ok());
    EXPECT_FALSE(store.IsListed(2));
    Recorder recorder(store);

    // The new entry "New" is put after the two listed pieces. The orphan moves from index 2 to 3,
    // and because it was shown, the shown index follows it: 2 before, 3 after.
    const auto added = store.AddEntry();
    ASSERT_TRUE(added.ok()) << added.error();
    EXPECT_EQ(added->entry, 2u);
    EXPECT_EQ(added->shownBefore, 2);
    EXPECT_EQ(added->shownAfter, 3);
    EXPECT_EQ(store.ShownPiece(), 3);
    EXPECT_EQ(texts(store), (std::vector<std::u16string>{u"One", u"Two", u"New", u"Orphan"}));
    EXPECT_EQ(store.EntryOffsets().back(), dialogue::kNewEntry);
    EXPECT_TRUE(store.IsListed(2));
    ASSERT_EQ(recorder.told.size(), 1u);
    const auto& told = std::get<dialogue::EntryAdded>(recorder.told[0]);
    EXPECT_EQ(told.entry, 2u);
    EXPECT_EQ(told.shownAfter, 3);

    // A listed piece shown stays where it is.
    ASSERT_TRUE(store.SelectPiece(1).ok());
    // Piece 1 is listed and lies before the new entry, so its index stays 1. The second entry gets
    // index 3, after the entry added above.
    const auto second = store.AddEntry();
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->entry, 3u);
    EXPECT_EQ(second->shownBefore, 1);
    EXPECT_EQ(second->shownAfter, 1);
    // Adding entries writes nothing; the file is still as it was built.
    EXPECT_EQ(ReadBytes(path()), image);
}

TEST_F(DialogueOperationsTest, ADamagedTableRefusesEveryWriteAndChangesNothing) {
    Bytes image = sample_;
    // Each table entry is three bytes after the 512-byte header, so + 3 * 5 + 2 is the third byte
    // of entry 5.
    image[512 + dialogue::kOriginalTable + 3 * 5 + 2] = 0x00;  // entry 5's bank
    write(image);
    DialogueStore store;
    load(store);
    ASSERT_FALSE(store.TableDamage().empty());
    // With a damaged table, editing and selecting still work; only the writing operations below
    // are refused.
    ASSERT_TRUE(store.EditText(2, u"Edited").ok());
    ASSERT_TRUE(store.SelectPiece(2).ok());
    Recorder recorder(store);
    const auto all = texts(store);
    const auto offsets = store.EntryOffsets();

    // Each refusal carries the same damage text, followed by a sentence that depends on the
    // operation.
    const auto added = store.AddEntry();
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.code(), romimage::ErrorCode::Refused);
    EXPECT_EQ(added.error(), store.TableDamage() + " No entry was added.");
    const auto saved = store.SaveDialogue();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), store.TableDamage() + " Nothing was saved.");
    const auto moved = store.MoveTable();
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error(), store.TableDamage() + " The table was not moved; nothing was saved.");

    EXPECT_TRUE(recorder.told.empty());
    EXPECT_EQ(texts(store), all);
    EXPECT_EQ(store.EntryOffsets(), offsets);
    EXPECT_EQ(store.ShownPiece(), 2);
    // A refusal for a damaged table leaves RefusedAt empty; it is set for unstorable characters
    // (see ARefusedSaveChangesNothingAndSaysWhere).
    EXPECT_FALSE(store.RefusedAt().has_value());
    EXPECT_EQ(ReadBytes(path()), image);
}

TEST_F(DialogueOperationsTest, ASaveReturnsWhatItWroteOverWhat) {
    DialogueStore store;
    load(store);
    // SavedOffsets is taken before the save, to compare with the savedBefore the save reports.
    const auto savedBefore = store.SavedOffsets();
    // A longer text makes the save move later pieces, which gives several patches.
    ASSERT_TRUE(store.EditText(3, u"A~longer~text~than~it~was~before.").ok());
    Recorder recorder(store);
    const auto saved = store.SaveDialogue();
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_FALSE(saved->tableMoved);
    EXPECT_EQ(saved->tableBefore, store.TableOffset());
    EXPECT_EQ(saved->tableAfter, store.TableOffset());
    EXPECT_EQ(saved->savedBefore, savedBefore);
    EXPECT_EQ(saved->savedAfter, store.SavedOffsets());
    ASSERT_FALSE(saved->patches.empty());

    const Bytes written = ReadBytes(path());
    EXPECT_NE(written, sample_);
    // Each patch's after bytes must be in the written file at its position.
    expectPatchesHold(written, saved.value());
    // Taking the patches back gives the image as it was, byte for byte.
    EXPECT_EQ(undone(written, saved.value()), sample_);

    ASSERT_EQ(recorder.told.size(), 1u);
    const auto& told = std::get<dialogue::DialogueSaved>(recorder.told[0]);
    EXPECT_EQ(told.patches.size(), saved->patches.size());
    EXPECT_EQ(told.savedAfter, saved->savedAfter);
}

TEST_F(DialogueOperationsTest, ASaveWithNothingToWriteReturnsNoPatch) {
    DialogueStore store;
    load(store);
    Recorder recorder(store);
    const auto saved = store.SaveDialogue();
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved->patches.empty());
    EXPECT_FALSE(store.LastSave().wrote);
    // A save with nothing to write is still told once, but with no patch, and LastSave().wrote is
    // false.
    EXPECT_EQ(recorder.told.size(), 1u);
    EXPECT_EQ(ReadBytes(path()), sample_);
}

TEST_F(DialogueOperationsTest, ARefusedSaveChangesNothingAndSaysWhere) {
    DialogueStore store;
    load(store);
    // "pasted space" holds a space at index 6, which the game cannot store; "~" is used instead of
    // spaces below.
    ASSERT_TRUE(store.EditText(2, u"pasted space").ok());
    ASSERT_TRUE(store.SelectPiece(2).ok());
    Recorder recorder(store);
    const auto all = texts(store);
    const auto savedOffsets = store.SavedOffsets();
    const auto lastSave = store.LastSave();

    for (const bool move : {false, true}) {
        // Both the plain save and the table move go through the same check, so both give the same
        // error and the same RefusedAt.
        const auto saved = move ? store.MoveTable() : store.SaveDialogue();
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.code(), romimage::ErrorCode::InvalidInput);
        EXPECT_EQ(saved.error(),
                  "Entry 2 holds the character \" \" (U+0020), which the game cannot store. "
                  "Nothing was saved.");
        ASSERT_TRUE(store.RefusedAt().has_value());
        EXPECT_EQ(store.RefusedAt()->entry, 2u);
        EXPECT_EQ(store.RefusedAt()->position, 6u);
    }
    EXPECT_TRUE(recorder.told.empty());
    EXPECT_EQ(texts(store), all);
    EXPECT_EQ(store.SavedOffsets(), savedOffsets);
    EXPECT_EQ(store.LastSave().wrote, lastSave.wrote);
    // The refused move left the table where it was.
    EXPECT_TRUE(store.IsTableAtOriginalPlace());
    EXPECT_EQ(store.ShownPiece(), 2);
    EXPECT_EQ(ReadBytes(path()), sample_);

    // Once the text can be stored the fault is gone.
    ASSERT_TRUE(store.EditText(2, u"pasted~space").ok());
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_FALSE(store.RefusedAt().has_value());
}

TEST_F(DialogueOperationsTest, SavingTextsIsAllOrNothing) {
    DialogueStore store;
    load(store);
    ASSERT_TRUE(store.EditText(3, u"Typed").ok());
    Recorder recorder(store);
    const auto all = texts(store);

    // More text than the block has room for, spread over entries that each
    // could hold theirs.
    const std::size_t needed = store.lengths().blockFree / 2 + 1;
    std::vector<dialogue::EntryText> tooMuch = {{5, u"Hello"}};
    // Texts of 10000 characters go to entries 10, 11 and on until at least needed characters are
    // given.
    for (std::size_t given = 0, entry = 10; given < needed; given += 10000, ++entry) {
        tooMuch.push_back({entry, std::u16string(10000, u'a')});
    }
    const auto refused = store.SaveTexts(tooMuch);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find(" bytes too many. Nothing was saved."), std::string::npos)
        << refused.error();
    // One entry past the table makes the whole call fail, including the valid entry 5.
    const auto unlisted = store.SaveTexts(
        std::vector<dialogue::EntryText>{{5, u"Hello"}, {store.EntryOffsets().size(), u"x"}});
    ASSERT_FALSE(unlisted.ok());
    EXPECT_EQ(unlisted.code(), romimage::ErrorCode::OutOfRange);
    EXPECT_TRUE(recorder.told.empty());
    EXPECT_EQ(texts(store), all);
    // The undo history still names the edit of entry 3, so neither refused call touched it.
    EXPECT_EQ(store.UndoName(), "Typing in entry 3");
    EXPECT_EQ(ReadBytes(path()), sample_);

    // Taken: each text changed is told, then the save, which ends the history.
    const auto saved = store.SaveTexts(
        std::vector<dialogue::EntryText>{{5, u"Hello"}, {6, store.Pieces()[6].Text}});
    ASSERT_TRUE(saved.ok()) << saved.error();
    ASSERT_EQ(recorder.told.size(), 2u);
    const auto& edited = std::get<dialogue::EntryTextEdited>(recorder.told[0]);
    EXPECT_EQ(edited.entry, 5u);
    EXPECT_EQ(edited.before, all[5]);
    EXPECT_EQ(edited.after, u"Hello");
    EXPECT_TRUE(std::holds_alternative<dialogue::DialogueSaved>(recorder.told[1]));
    // Entries 3 and 5 were changed; entry 6 got the text it already had.
    EXPECT_EQ(store.LastSave().changedEntries, 2u);  // entry 3's typing went in too
    EXPECT_EQ(store.UndoName(), "");
    DialogueStore reread;
    load(reread);
    EXPECT_EQ(reread.Pieces()[5].Text, u"Hello");
    EXPECT_EQ(reread.Pieces()[3].Text, u"Typed");
}

TEST_F(DialogueOperationsTest, MovingTheTableReturnsBothPlacesAndCanBeTakenBack) {
    DialogueStore store;
    load(store);
    const std::int32_t original = store.TableOffset();
    Recorder recorder(store);
    const auto moved = store.MoveTable();
    ASSERT_TRUE(moved.ok()) << moved.error();
    EXPECT_TRUE(moved->tableMoved);
    EXPECT_EQ(moved->tableBefore, original);
    // The moved table's file offset is its ROM offset plus the 512-byte header.
    EXPECT_EQ(moved->tableAfter, static_cast<std::int32_t>(dialogue::kMovedTable) + 512);
    EXPECT_EQ(store.TableOffset(), moved->tableAfter);
    EXPECT_TRUE(store.AddsEntries());
    ASSERT_EQ(recorder.told.size(), 1u);
    EXPECT_TRUE(std::get<dialogue::DialogueSaved>(recorder.told[0]).tableMoved);

    const Bytes written = ReadBytes(path());
    expectPatchesHold(written, moved.value());
    // Taking the move's patches back restores the sample exactly, including the place the table
    // was cleared from.
    EXPECT_EQ(undone(written, moved.value()), sample_);

    // Only a table at its original place moves.
    const auto again = store.MoveTable();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(),
              "The pointer table is not at its original place; only a table there is moved. "
              "Nothing was saved.");
    EXPECT_EQ(recorder.told.size(), 1u);
    EXPECT_EQ(ReadBytes(path()), written);
}

TEST_F(DialogueOperationsTest, AnObserverStoppedIsNotToldAgain) {
    DialogueStore store;
    load(store);
    int first = 0;
    int second = 0;
    // onChanged returns the id that stopObserving later takes.
    const std::size_t id = store.onChanged([&](const DialogueChange&) { ++first; });
    store.onChanged([&](const DialogueChange&) { ++second; });
    ASSERT_TRUE(store.SelectPiece(1).ok());
    store.stopObserving(id);
    ASSERT_TRUE(store.SelectPiece(2).ok());
    // The first observer saw only the select before it was stopped; the second saw both.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

}  // namespace
