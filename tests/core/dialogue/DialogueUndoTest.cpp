// The store's undo history: text edits, reverts and added entries taken back
// and done again, exactly, without ever writing the image.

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

std::vector<std::u16string> texts(const DialogueStore& store) {
    std::vector<std::u16string> all;
    for (const auto& piece : store.Pieces()) {
        all.push_back(piece.Text);
    }
    return all;
}

class DialogueUndoTest : public DialogueStoreTest {
  protected:
    void SetUp() override {
        sample_ = cli::BuildSampleImage();
        write(sample_);
        load(store_);
        original_ = texts(store_);
    }

    // Takes back every step; returns how many there were.
    std::size_t undoAll() {
        std::size_t steps = 0;
        while (!store_.UndoName().empty()) {
            const auto undone = store_.Undo();
            EXPECT_TRUE(undone.ok()) << undone.error();
            if (!undone) {
                break;
            }
            ++steps;
        }
        return steps;
    }

    Bytes sample_;
    DialogueStore store_;
    std::vector<std::u16string> original_;
};

TEST_F(DialogueUndoTest, UndoAndRedoRestoreTheExactTextsAcrossEntriesAndShowThem) {
    ASSERT_TRUE(store_.SelectPiece(3).ok());
    ASSERT_TRUE(store_.EditText(3, u"Abc").ok());
    ASSERT_TRUE(store_.EditText(3, u"Abcd").ok());
    ASSERT_TRUE(store_.SelectPiece(7).ok());
    ASSERT_TRUE(store_.EditText(7, u"Xyz\r\n\r\nW").ok());
    const auto edited = texts(store_);
    EXPECT_EQ(store_.UndoName(), "Typing in entry 7");
    EXPECT_EQ(store_.RedoName(), "");

    ASSERT_TRUE(store_.SelectPiece(0).ok());
    ASSERT_TRUE(store_.Undo().ok());
    auto expected = edited;
    expected[7] = original_[7];
    EXPECT_EQ(texts(store_), expected);
    EXPECT_EQ(store_.ShownPiece(), 7);
    EXPECT_EQ(store_.UndoName(), "Typing in entry 3");
    EXPECT_EQ(store_.RedoName(), "Typing in entry 7");

    ASSERT_TRUE(store_.Undo().ok());
    EXPECT_EQ(texts(store_), original_);
    EXPECT_EQ(store_.ShownPiece(), 3);
    EXPECT_EQ(store_.UndoName(), "");
    const auto nothing = store_.Undo();
    ASSERT_FALSE(nothing.ok());
    EXPECT_EQ(nothing.error(), "There is nothing to undo. Nothing was changed.");

    ASSERT_TRUE(store_.Redo().ok());
    expected = original_;
    expected[3] = u"Abcd";
    EXPECT_EQ(texts(store_), expected);
    ASSERT_TRUE(store_.Redo().ok());
    EXPECT_EQ(texts(store_), edited);
    EXPECT_EQ(store_.ShownPiece(), 7);
    EXPECT_EQ(store_.RedoName(), "");
    EXPECT_EQ(ReadBytes(path()), sample_);
}

TEST_F(DialogueUndoTest, AnUndoTellsTheTextAndThenTheSelection) {
    ASSERT_TRUE(store_.EditText(7, u"Xyz").ok());
    ASSERT_TRUE(store_.SelectPiece(2).ok());
    std::vector<DialogueChange> told;
    const auto id = store_.onChanged([&](const DialogueChange& change) { told.push_back(change); });
    const auto undone = store_.Undo();
    store_.stopObserving(id);
    ASSERT_TRUE(undone.ok());
    ASSERT_EQ(told.size(), 2u);
    ASSERT_EQ(undone->size(), 2u);
    const auto& text = std::get<dialogue::EntryTextEdited>(told[0]);
    EXPECT_EQ(text.entry, 7u);
    EXPECT_EQ(text.before, u"Xyz");
    EXPECT_EQ(text.after, original_[7]);
    const auto& shown = std::get<dialogue::PieceSelected>(told[1]);
    EXPECT_EQ(shown.before, 2);
    EXPECT_EQ(shown.after, 7);
}

// Edits of one entry in a row are one step until something else happens.
struct Gesture {
    enum class Kind { Edit, Select, EndTyping, Revert };
    Kind kind;
    std::size_t entry;
    std::u16string text;
};

struct MergeCase {
    const char* name;
    std::vector<Gesture> gestures;
    std::size_t steps;
};

TEST_F(DialogueUndoTest, TypingInOneEntryIsOneStepUntilSomethingElseHappens) {
    using K = Gesture::Kind;
    const std::vector<MergeCase> cases = {
        {"one entry typed", {{K::Edit, 3, u"A"}, {K::Edit, 3, u"Ab"}, {K::Edit, 3, u"Abc"}}, 1},
        {"two entries", {{K::Edit, 3, u"A"}, {K::Edit, 4, u"B"}, {K::Edit, 3, u"C"}}, 3},
        {"typing ended", {{K::Edit, 3, u"A"}, {K::EndTyping, 0, {}}, {K::Edit, 3, u"Ab"}}, 2},
        {"a selection between", {{K::Edit, 3, u"A"}, {K::Select, 3, {}}, {K::Edit, 3, u"Ab"}}, 2},
        {"a revert between", {{K::Edit, 3, u"A"}, {K::Revert, 3, {}}, {K::Edit, 3, u"B"}}, 3},
        {"no change is no step", {{K::Edit, 3, {}}, {K::Edit, 4, {}}}, 0},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Gesture& gesture : c.gestures) {
            switch (gesture.kind) {
                case K::Edit:
                    ASSERT_TRUE(store_
                                    .EditText(gesture.entry, gesture.text.empty()
                                                                 ? original_[gesture.entry]
                                                                 : gesture.text)
                                    .ok());
                    break;
                case K::Select:
                    ASSERT_TRUE(store_.SelectPiece(gesture.entry).ok());
                    break;
                case K::EndTyping:
                    store_.EndTyping();
                    break;
                case K::Revert:
                    ASSERT_TRUE(store_.RevertEntry(gesture.entry).ok());
                    break;
            }
        }
        EXPECT_EQ(undoAll(), c.steps);
        EXPECT_EQ(texts(store_), original_);
    }
    EXPECT_EQ(ReadBytes(path()), sample_);
}

TEST_F(DialogueUndoTest, RevertEntryPutsBackTheSavedTextAsOneStep) {
    const auto refused = store_.RevertEntry(5);
    ASSERT_FALSE(refused.ok());
    EXPECT_FALSE(store_.CanRevert(5));
    ASSERT_TRUE(store_.EditText(5, u"Changed").ok());
    ASSERT_TRUE(store_.EditText(5, u"Changed~more").ok());
    EXPECT_TRUE(store_.CanRevert(5));
    EXPECT_EQ(store_.SavedText(5), original_[5]);

    const auto reverted = store_.RevertEntry(5);
    ASSERT_TRUE(reverted.ok());
    EXPECT_EQ(reverted->before, u"Changed~more");
    EXPECT_EQ(reverted->after, original_[5]);
    EXPECT_EQ(texts(store_), original_);
    EXPECT_FALSE(store_.CanRevert(5));
    EXPECT_EQ(store_.UndoName(), "Revert Entry");

    ASSERT_TRUE(store_.Undo().ok());
    EXPECT_EQ(store_.Pieces()[5].Text, u"Changed~more");
    EXPECT_EQ(store_.RedoName(), "Revert Entry");
    ASSERT_TRUE(store_.Redo().ok());
    EXPECT_EQ(texts(store_), original_);
    EXPECT_EQ(undoAll(), 2u);
    EXPECT_EQ(texts(store_), original_);
}

TEST_F(DialogueUndoTest, ASaveEndsTheHistoryAndARefusedOneKeepsIt) {
    // A text the game cannot store: the save is refused and the step stays.
    ASSERT_TRUE(store_.EditText(2, u"a space").ok());
    ASSERT_FALSE(store_.SaveDialogue().ok());
    EXPECT_EQ(ReadBytes(path()), sample_);
    EXPECT_EQ(store_.UndoName(), "Typing in entry 2");
    ASSERT_TRUE(store_.Undo().ok());
    EXPECT_EQ(texts(store_), original_);

    ASSERT_TRUE(store_.EditText(2, u"Saved~text").ok());
    ASSERT_TRUE(store_.EditText(9, u"Other").ok());
    const auto saved = store_.SaveDialogue();
    ASSERT_TRUE(saved.ok()) << saved.error();
    const Bytes written = ReadBytes(path());
    EXPECT_NE(written, sample_);
    EXPECT_EQ(store_.UndoName(), "");
    EXPECT_EQ(store_.RedoName(), "");
    EXPECT_FALSE(store_.Undo().ok());
    EXPECT_FALSE(store_.Redo().ok());
    EXPECT_EQ(store_.Pieces()[2].Text, u"Saved~text");
    // The saved text is what Revert Entry now goes back to.
    EXPECT_EQ(store_.SavedText(2), u"Saved~text");

    // Later edits are undone without touching the saved image.
    ASSERT_TRUE(store_.EditText(2, u"After").ok());
    ASSERT_TRUE(store_.RevertEntry(2).ok());
    EXPECT_EQ(undoAll(), 2u);
    EXPECT_EQ(store_.Pieces()[2].Text, u"Saved~text");
    EXPECT_EQ(ReadBytes(path()), written);
}

TEST_F(DialogueUndoTest, AnAddedEntryIsTakenBackAndAddedAgain) {
    ASSERT_TRUE(store_.MoveTable().ok());
    EXPECT_EQ(store_.UndoName(), "");
    const Bytes moved = ReadBytes(path());
    const auto before = texts(store_);
    const std::size_t listed = store_.EntryOffsets().size();

    ASSERT_TRUE(store_.AddEntry().ok());
    EXPECT_EQ(store_.UndoName(), "Add Entry");
    EXPECT_FALSE(store_.SavedText(listed).has_value());
    EXPECT_FALSE(store_.CanRevert(listed));
    ASSERT_TRUE(store_.SelectPiece(listed).ok());
    ASSERT_TRUE(store_.EditText(listed, u"Hello").ok());

    ASSERT_TRUE(store_.Undo().ok());
    EXPECT_EQ(store_.Pieces()[listed].Text, u"New");
    std::vector<DialogueChange> told;
    const auto id = store_.onChanged([&](const DialogueChange& change) { told.push_back(change); });
    ASSERT_TRUE(store_.Undo().ok());
    store_.stopObserving(id);
    EXPECT_EQ(store_.EntryOffsets().size(), listed);
    EXPECT_EQ(texts(store_), before);
    // The shown entry went away: the one before it is shown.
    EXPECT_EQ(store_.ShownPiece(), static_cast<int>(listed) - 1);
    ASSERT_EQ(told.size(), 1u);
    const auto& removed = std::get<dialogue::EntryRemoved>(told[0]);
    EXPECT_EQ(removed.entry, listed);
    EXPECT_EQ(removed.shownBefore, static_cast<int>(listed));
    EXPECT_EQ(removed.shownAfter, static_cast<int>(listed) - 1);

    ASSERT_TRUE(store_.Redo().ok());
    EXPECT_EQ(store_.EntryOffsets().size(), listed + 1);
    EXPECT_EQ(store_.EntryOffsets().back(), dialogue::kNewEntry);
    ASSERT_TRUE(store_.Redo().ok());
    EXPECT_EQ(store_.Pieces()[listed].Text, u"Hello");
    EXPECT_EQ(store_.ShownPiece(), static_cast<int>(listed));
    EXPECT_EQ(ReadBytes(path()), moved);
}

TEST_F(DialogueUndoTest, ReadingTheImageAgainForgetsTheHistory) {
    ASSERT_TRUE(store_.EditText(4, u"Gone").ok());
    ASSERT_TRUE(store_.LoadPieces().ok());
    EXPECT_EQ(store_.UndoName(), "");
    EXPECT_EQ(texts(store_), original_);
}

}  // namespace
