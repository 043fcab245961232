// Whole-text operations of the store (Replace All, Wrap Text), the lengths
// it reports while the user types and what a save says it did.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/DialogueTestImages.h"
#include "core/dialogue/EditorTexts.h"
#include "core/dialogue/TextBox.h"
#include "core/sample/SampleImage.h"

namespace {

using namespace dialoguetest;

// Copies every piece's Text in store order, the pieces past the listed entries included, so a test
// can compare the whole store's texts before and after an edit.
std::vector<std::u16string> texts(const DialogueStore& store) {
    std::vector<std::u16string> all;
    for (const auto& piece : store.Pieces()) {
        all.push_back(piece.Text);
    }
    return all;
}

// Counts the matches of `find` in the first `listed` texts only. Each search resumes at the end of
// the last match, so matches never overlap: in "aaaa", "aa" counts 2, not 3. `listed` must not
// exceed all.size().
std::size_t occurrences(const std::vector<std::u16string>& all, std::size_t listed,
                        std::u16string_view find) {
    std::size_t count = 0;
    for (std::size_t k = 0; k < listed; ++k) {
        for (auto at = all[k].find(find); at != std::u16string::npos;
             at = all[k].find(find, at + find.size())) {
            ++count;
        }
    }
    return count;
}

// Each test starts from the sample image, written and then loaded into store_. original_ holds the
// texts as loaded, so any test can check a later state against the unedited one.
class TextEditingTest : public DialogueStoreTest {
  protected:
    void SetUp() override {
        write(cli::BuildSampleImage());
        load(store_);
        original_ = texts(store_);
    }

    DialogueStore store_;
    std::vector<std::u16string> original_;
};

TEST_F(TextEditingTest, ReplaceAllIsOneStepThatUndoRestoresExactly) {
    // Only the first EntryOffsets().size() pieces are entries that Replace All searches, so every
    // count below is limited to them.
    const std::size_t listed = store_.EntryOffsets().size();
    // The keywords that end in "e" are never cut into.
    const std::size_t kept =
        occurrences(original_, listed, u"#fee~") + occurrences(original_, listed, u"#eve~");
    ASSERT_GT(kept, 0u);
    // The expected count is every "e~" outside the two kept keywords. Each keyword holds exactly
    // one "e~" (at its last "e"), so each keyword occurrence takes one match off the total.
    const std::size_t expected = occurrences(original_, listed, u"e~") - kept;
    ASSERT_GT(expected, 10u);
    // The file's bytes are taken now and compared at the end, which shows that the replace, undo
    // and redo change only the store in memory.
    const Bytes image = ReadBytes(path());

    const auto replaced = store_.replaceAll(u"e~", u"E~~");
    ASSERT_TRUE(replaced.ok()) << replaced.error();
    EXPECT_EQ(replaced.value(), expected);
    EXPECT_EQ(store_.UndoName(), "Replace All (" + std::to_string(expected) + ")");
    // The only "e~" left are the ones inside the kept keywords.
    EXPECT_EQ(occurrences(texts(store_), listed, u"e~"), kept);
    // Each replacement adds one "E~~", on top of any the texts already held.
    EXPECT_EQ(occurrences(texts(store_), listed, u"E~~"),
              expected + occurrences(original_, listed, u"E~~"));
    // Pieces after the listed ones are not entries: left as they are.
    for (std::size_t k = listed; k < original_.size(); ++k) {
        EXPECT_EQ(store_.Pieces()[k].Text, original_[k]);
    }
    const auto after = texts(store_);

    // Undo, redo and undo again each apply the whole replace as a single step. After the undo the
    // undo name is empty, so the replace pushed exactly one step.
    ASSERT_TRUE(store_.Undo().ok());
    EXPECT_EQ(texts(store_), original_);
    EXPECT_EQ(store_.UndoName(), "");
    ASSERT_TRUE(store_.Redo().ok());
    EXPECT_EQ(texts(store_), after);
    ASSERT_TRUE(store_.Undo().ok());
    EXPECT_EQ(texts(store_), original_);
    EXPECT_EQ(ReadBytes(path()), image);  // the image is never written
}

// A search that finds nothing reports 0 and pushes no undo step. An empty search string is refused
// as an error rather than counted as zero matches.
TEST_F(TextEditingTest, ReplaceAllWithNothingFoundChangesNothing) {
    const auto replaced = store_.replaceAll(u"Zqxv", u"a");
    ASSERT_TRUE(replaced.ok());
    EXPECT_EQ(replaced.value(), 0u);
    EXPECT_EQ(store_.UndoName(), "");
    EXPECT_EQ(texts(store_), original_);
    EXPECT_FALSE(store_.replaceAll(u"", u"a").ok());
}

// Runs each case twice through ReplaceInText, once with whole words off and once with them on.
// Case matters ("A" is not matched), and "'" and digits join a word ("a's", "a9"), while "_" and
// CR LF separate words. A match inside a "=" or "#" keyword, or one that crosses a keyword's edge,
// is skipped, yet a search for the whole keyword still replaces it.
TEST(ReplaceInTextTest, OnlyWholeMatchesOutsideKeywordsAndCodeText) {
    using dialogue::CodeGroup;
    struct Outcome {
        std::u16string text;
        std::size_t count;
    };
    // In codeText, a group's first member is the position in the text where its code text begins.
    // In "b7400" that is 1, the start of "7400". Matches inside that span or across its edge are
    // skipped, while the same characters with no group count as ordinary text.
    struct Case {
        const char* name;
        std::u16string text;
        std::u16string find;
        std::vector<CodeGroup> codeText;
        Outcome anywhere;  // whole words off
        Outcome whole;     // whole words on
    };
    // Each match becomes "X".
    const std::vector<Case> cases = {
        {"in words and alone", u"the~other~the", u"the", {}, {u"X~oXr~X", 3}, {u"X~other~X", 2}},
        {"at the start and end", u"cat", u"cat", {}, {u"X", 1}, {u"X", 1}},
        {"_ and CR LF part", u"a_a\r\na", u"a", {}, {u"X_X\r\nX", 3}, {u"X_X\r\nX", 3}},
        {"' and digits join", u"a's~a9~A~a", u"a", {}, {u"X's~X9~A~X", 3}, {u"a's~a9~A~X", 1}},
        {"inside =you", u"Hi~=you!", u"you", {}, {u"Hi~=you!", 0}, {u"Hi~=you!", 0}},
        {"across a keyword's edge", u"Hi~=you!", u"~=yo", {}, {u"Hi~=you!", 0}, {u"Hi~=you!", 0}},
        {"a whole keyword", u"Hi~=you!", u"=you", {}, {u"Hi~X!", 1}, {u"Hi~X!", 1}},
        {"inside #profit", u"#profit~fit", u"fit", {}, {u"#profit~X", 1}, {u"#profit~X", 1}},
        {"a skipped match leaves the next", u"=youyou", u"you", {}, {u"=youX", 1}, {u"=youyou", 0}},
        {"a question", u"Yes?^2", u"2", {}, {u"Yes?^2", 0}, {u"Yes?^2", 0}},
        {"inside code text", u"b7400~00", u"00", {{1, 0x74}}, {u"b7400~X", 1}, {u"b7400~X", 1}},
        {"no code text there", u"b7400", u"00", {}, {u"b74X", 1}, {u"b7400", 0}},
        {"across code text's edge", u"b7400", u"b7", {{1, 0x74}}, {u"b7400", 0}, {u"b7400", 0}},
        {"a field as code", u"FDFFaz~a", u"a", {{0, 0xFFFD}}, {u"FDFFaz~X", 1}, {u"FDFFaz~X", 1}},
    };
    // SCOPED_TRACE and the streamed flag name the case and setting of any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool wholeWords : {false, true}) {
            const Outcome& expected = wholeWords ? c.whole : c.anywhere;
            const auto replaced =
                dialogue::ReplaceInText(c.text, c.find, u"X", c.codeText, wholeWords);
            EXPECT_EQ(replaced.text, expected.text) << wholeWords;
            EXPECT_EQ(replaced.count, expected.count) << wholeWords;
        }
    }
}

// The image's first two entries hold code text and a keyword. Entry 2 is then edited by hand to
// carry the same characters as plain text, so every match must come from entry 2.
TEST_F(DialogueStoreTest, ReplaceAllKeepsTheCodeTextAndKeywordsTheImageHolds) {
    // "Ab", a word with no character, "cd"; then "Hi =you".
    DialogueImage setup;
    setup.listed =
        DialogueImage::inARow(kBlock, {{0x1A, 0x01, 0x0074, 0x02, 0x03, 0xFFFF},
                                       {0x21, 0x08, 0x00B1, 0xFFFD, 0x0004, 0x0009, 0xFFFF},
                                       words(u"Bye")});
    write(setup.build());
    DialogueStore store;
    load(store);
    ASSERT_EQ(store.Pieces()[0].Text, u"Ab7400cd");
    ASSERT_EQ(store.Pieces()[1].Text, u"Hi~=you");
    ASSERT_TRUE(store.EditText(2, u"Bye~00~you").ok());
    // Under both settings each search matches only in entry 2, and entries 0 and 1 keep "7400" and
    // "=you". The two undos take entry 2 back so the next pass starts from the same text.
    for (const bool wholeWords : {false, true}) {
        EXPECT_EQ(store.replaceAll(u"you", u"them", wholeWords).value(), 1u);
        EXPECT_EQ(store.replaceAll(u"00", u"oo", wholeWords).value(), 1u);
        EXPECT_EQ(store.Pieces()[0].Text, u"Ab7400cd");
        EXPECT_EQ(store.Pieces()[1].Text, u"Hi~=you");
        EXPECT_EQ(store.Pieces()[2].Text, u"Bye~oo~them");
        EXPECT_EQ(store.UndoName(), "Replace All (1)");
        ASSERT_TRUE(store.Undo().ok());
        ASSERT_TRUE(store.Undo().ok());
        EXPECT_EQ(store.Pieces()[2].Text, u"Bye~00~you");
    }
    // An edited text keeps its code text too; saved, the word is as it was.
    ASSERT_TRUE(store.EditText(0, u"So~Ab7400cd").ok());
    // The code text moves with its entry's edit: "7400" began at position 2 and now begins at 5,
    // after the three characters of "So~". So "7" still finds nothing, and the reread shows the
    // group saved at 5.
    EXPECT_EQ(store.replaceAll(u"7", u"seven").value(), 0u);
    ASSERT_TRUE(store.SaveDialogue().ok());
    DialogueStore reread;
    load(reread);
    EXPECT_EQ(reread.Pieces()[0].Text, u"So~Ab7400cd");
    EXPECT_EQ(reread.Pieces()[0].loaded.groups, (std::vector<dialogue::CodeGroup>{{5, 0x0074}}));
}

// wrapEntry reports true when WrapText changed the entry and false when the text is already
// wrapped. An index equal to the entry count is refused.
TEST_F(TextEditingTest, WrapEntryIsOneStep) {
    const std::u16string text = u"Hello~you~are~the~one~who~supposed~to~work~at~this~ranch.";
    ASSERT_TRUE(store_.EditText(2, text).ok());
    const auto wrapped = store_.wrapEntry(2);
    ASSERT_TRUE(wrapped.ok());
    EXPECT_TRUE(wrapped.value());
    EXPECT_EQ(store_.Pieces()[2].Text, dialogue::WrapText(text));
    EXPECT_EQ(store_.UndoName(), "Wrap Text");
    EXPECT_FALSE(store_.wrapEntry(2).value());  // wrapped already
    ASSERT_TRUE(store_.Undo().ok());
    EXPECT_EQ(store_.Pieces()[2].Text, text);
    EXPECT_FALSE(store_.wrapEntry(store_.EntryOffsets().size()).ok());
}

// The block holds both entries, 32 bytes, followed by 20 free bytes before other data at kBlock +
// 52. Ten more characters raise entryBytes from 24 to 44, 2 bytes a character, which fills the gap
// exactly. One more character makes blockUsed 54, 2 bytes past the limit.
TEST_F(DialogueStoreTest, LengthsSayWhetherASaveFitsAsTheSaveFinds) {
    // The text has 20 free bytes after it, then something else.
    DialogueImage setup;
    setup.listed = DialogueImage::inARow(kBlock, {words(u"Hello~there"), words(u"Bye")});
    setup.other = {{kBlock + 32 + 20, {0x5A5A}}};
    write(setup.build());
    DialogueStore store;
    load(store);
    ASSERT_TRUE(store.SelectPiece(0).ok());
    auto lengths = store.lengths();
    EXPECT_EQ(lengths.entryBytes, 24u);
    EXPECT_EQ(lengths.blockUsed, 32u);
    EXPECT_EQ(lengths.blockFree, 20u);
    EXPECT_TRUE(lengths.fits);

    // Just fits: all 52 bytes used.
    store.EditText(0, u"Hello~there~you~three");
    lengths = store.lengths();
    EXPECT_EQ(lengths.entryBytes, 44u);
    EXPECT_EQ(lengths.blockUsed, 52u);
    EXPECT_EQ(lengths.blockFree, 0u);
    EXPECT_TRUE(lengths.fits);
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_EQ(store.LastSave().bytesFree, 0u);
    // The summary says "entry" for one changed entry and "bytes" for zero free bytes.
    EXPECT_EQ(dialogue::SaveSummary(store.LastSave().changedEntries, store.LastSave().bytesFree),
              "Saved: 1 entry changed, 0 bytes free");

    // Two bytes too many: said before the save, which is refused and
    // writes nothing.
    const Bytes before = ReadBytes(path());
    store.EditText(0, u"Hello~there~you~threee");
    lengths = store.lengths();
    EXPECT_EQ(lengths.blockUsed, 54u);
    EXPECT_EQ(lengths.blockFree, 0u);
    EXPECT_FALSE(lengths.fits);
    // The save gives the same overrun figure that lengths() reported, and it leaves the file
    // unchanged.
    const auto refused = store.SaveDialogue();
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("2 bytes too many"), std::string::npos);
    EXPECT_EQ(ReadBytes(path()), before);
}

// Counts are written with commas every three digits, and "entry" and "byte" are singular only for
// a count of 1.
TEST(SaveSummaryTest, CountsAreGroupedByThousands) {
    struct Case {
        std::size_t changed;
        std::size_t free;
        std::string text;
    };
    for (const Case& c :
         {Case{3, 1204, "Saved: 3 entries changed, 1,204 bytes free"},
          Case{1, 1, "Saved: 1 entry changed, 1 byte free"},
          Case{0, 999, "Saved: 0 entries changed, 999 bytes free"},
          Case{1176, 1234567, "Saved: 1,176 entries changed, 1,234,567 bytes free"}}) {
        EXPECT_EQ(dialogue::SaveSummary(c.changed, c.free), c.text);
    }
}

}  // namespace
