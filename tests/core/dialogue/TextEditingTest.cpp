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

std::vector<std::u16string> texts(const DialogueStore& store) {
    std::vector<std::u16string> all;
    for (const auto& piece : store.Pieces()) {
        all.push_back(piece.Text);
    }
    return all;
}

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
    const std::size_t listed = store_.EntryOffsets().size();
    const std::size_t expected = occurrences(original_, listed, u"e~");
    ASSERT_GT(expected, 10u);
    const Bytes image = ReadBytes(path());

    const auto replaced = store_.replaceAll(u"e~", u"E~~");
    ASSERT_TRUE(replaced.ok()) << replaced.error();
    EXPECT_EQ(replaced.value(), expected);
    EXPECT_EQ(store_.UndoName(), "Replace All (" + std::to_string(expected) + ")");
    EXPECT_EQ(occurrences(texts(store_), listed, u"e~"), 0u);
    EXPECT_EQ(occurrences(texts(store_), listed, u"E~~"),
              expected + occurrences(original_, listed, u"E~~"));
    // Pieces after the listed ones are not entries: left as they are.
    for (std::size_t k = listed; k < original_.size(); ++k) {
        EXPECT_EQ(store_.Pieces()[k].Text, original_[k]);
    }
    const auto after = texts(store_);

    ASSERT_TRUE(store_.Undo().ok());
    EXPECT_EQ(texts(store_), original_);
    EXPECT_EQ(store_.UndoName(), "");
    ASSERT_TRUE(store_.Redo().ok());
    EXPECT_EQ(texts(store_), after);
    ASSERT_TRUE(store_.Undo().ok());
    EXPECT_EQ(texts(store_), original_);
    EXPECT_EQ(ReadBytes(path()), image);  // the image is never written
}

TEST_F(TextEditingTest, ReplaceAllWithNothingFoundChangesNothing) {
    const auto replaced = store_.replaceAll(u"Zqxv", u"a");
    ASSERT_TRUE(replaced.ok());
    EXPECT_EQ(replaced.value(), 0u);
    EXPECT_EQ(store_.UndoName(), "");
    EXPECT_EQ(texts(store_), original_);
    EXPECT_FALSE(store_.replaceAll(u"", u"a").ok());
}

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
    const auto refused = store.SaveDialogue();
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("2 bytes too many"), std::string::npos);
    EXPECT_EQ(ReadBytes(path()), before);
}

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
