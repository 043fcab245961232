/*
 * Tests UndoHistory<int>, a list of named steps, each holding a list of changes, with a position
 * between what can be undone and what can be redone. The session reads nextUndo, applies it
 * itself, and only then calls undone() or redone() to move the position, so a step it could not
 * apply stays where it was. record adds a step and drops any redo. beginGroup and endGroup gather
 * several records into one step, named when the group ends. A limit given at construction forgets
 * the oldest steps.
 */
#include "core/image/UndoHistory.h"

#include <gtest/gtest.h>

namespace {

using History = romimage::UndoHistory<int>;

TEST(UndoHistory, UndoAndRedoMoveOneStepAtATimeAndANewStepDropsTheRedo) {
    History history;
    history.record("One", 1);
    // record takes one change or a list of them; either way the step holds a list.
    history.record("Two", std::vector<int>{2, 3});
    ASSERT_TRUE(history.canUndo());
    EXPECT_EQ(history.nextUndo().changes, (std::vector<int>{2, 3}));
    // Moves the position back one step after the caller has applied nextUndo; "Two" is now the
    // redo.
    history.undone();
    EXPECT_EQ(history.undoName(), "One");
    EXPECT_EQ(history.redoName(), "Two");
    history.redone();
    EXPECT_FALSE(history.canRedo());
    history.undone();
    // Recording after an undo drops "Two" from the redo side.
    history.record("Four", 4);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoName(), "Four");
    // Undoing "Four" reaches "One": "Two" is gone for good.
    history.undone();
    EXPECT_EQ(history.undoName(), "One");
}

TEST(UndoHistory, AStepThatWasNotAppliedStaysWhereItWas) {
    History history;
    history.record("One", 1);
    // The session could not take the step back: it does not call undone().
    EXPECT_EQ(history.undoName(), "One");
    EXPECT_FALSE(history.canRedo());
}

TEST(UndoHistory, AGroupIsOneStepNamedWhenItEndsAndAnEmptyGroupIsNone) {
    History history;
    history.beginGroup("Paint");
    history.record("cell", 1);
    history.record("cell", 2);
    // An open group is not yet a step, so nothing can be undone until it ends.
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.groupSize(), 2U);
    // The name given to endGroup replaces the one given to beginGroup.
    history.endGroup("Paint (2 cells)");
    ASSERT_EQ(history.size(), 1U);
    EXPECT_EQ(history.nextUndo().name, "Paint (2 cells)");
    EXPECT_EQ(history.nextUndo().changes, (std::vector<int>{1, 2}));

    history.beginGroup("Nothing");
    history.endGroup();
    // An empty group and a record with no changes add no step, so the size stays 1.
    history.record("Empty", std::vector<int>{});
    EXPECT_EQ(history.size(), 1U);
}

TEST(UndoHistory, TheOldestStepsAreForgottenBeyondTheLimit) {
    // A limit of 2. After recording "1", "2" and "3", only "2" and "3" are kept.
    History history(2);
    for (int i = 1; i <= 3; ++i)
        history.record(std::to_string(i), i);
    history.undone();
    history.undone();
    EXPECT_FALSE(history.canUndo());
    // The next redo is the oldest undone step, "2".
    EXPECT_EQ(history.redoName(), "2");
}

}  // namespace
