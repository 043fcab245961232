// The store on images unlike the sample's first form: tables that do not
// load, shared pieces, pointers in the table's other form, no copier header,
// a damaged entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/dialogue/DialogueLayout.h"
#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/DialogueTestImages.h"
#include "core/image/Addressing.h"
#include "core/sample/SampleDialogue.h"
#include "core/sample/SampleImage.h"
#include "support/DialogueReference.h"
#include "support/TempDir.h"

namespace {

using namespace dialoguetest;

// Each image moves the table to kMovedTable and lists entries the store cannot follow. Opening and
// scanning succeed, but LoadPieces fails with the reason, leaves no pieces and the store unloaded,
// and so the save is refused too.
TEST_F(DialogueStoreTest, BrokenTablesLoadNothing) {
    struct Case {
        const char* name;
        std::vector<DialogueImage::Placed> listed;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"first entry past the end",
         {{0x3F0000, {}}},
         "The first entry of the pointer table points at ROM offset 0x3F0000, outside the "
         "image; no dialogue was loaded."},
        {"entry before the first",
         {{kBlock + 16, words(u"X")}, {kBlock, words(u"Y")}},
         "Entry 1 points at ROM offset 0x1B0000, outside the dialogue block (the dialogue block "
         "runs from ROM 0x1B0010 to 0x1FFC10); no dialogue was loaded."},
        {"no end",
         {{0x1FF000, Words(0x600, 0x0001)}},
         "The text of entry 0 at ROM offset 0x1FF000 has no end inside the dialogue block (the "
         "dialogue block runs from ROM 0x1FF000 to 0x1FFC00); no dialogue was loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogueImage setup;
        setup.tableAt = dialogue::kMovedTable;
        setup.listed = c.listed;
        write(setup.build());
        DialogueStore store;
        ASSERT_TRUE(store.OpenImage(path().string()).ok());
        ASSERT_TRUE(store.ScanPointerTable().ok());
        const auto loaded = store.LoadPieces();
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error(), c.message);
        EXPECT_TRUE(store.Pieces().empty());
        EXPECT_FALSE(store.loaded());
        const auto refusal = store.SaveDialogue();
        ASSERT_FALSE(refusal.ok());
        EXPECT_EQ(refusal.error(), "No dialogue is loaded, so there is nothing to save.");
    }
}

// Loading each image and storing every text back unchanged leaves SaveDialogue nothing to write:
// LastSave shows no write and no changed entries, and the file is byte for byte the same.
TEST_F(DialogueStoreTest, SavingWhatTheImageHoldsWritesNothing) {
    struct Case {
        const char* name;
        Bytes image;
    };
    std::vector<Case> cases = {
        {"sample", cli::BuildSampleImage()},
        // An early entry sharing a later entry's piece: laid out in table
        // order, every piece between them would move.
        {"entry 3 shows entry 50's piece", sharingSample(3, 50)},
        {"entry 60 shows entry 10's piece", sharingSample(60, 10)},
        {"entries 8 and 9 share a piece", sharingSample(9, 8)},
        {"table without its high bits", otherFormSample(1, true)},
        {"every third address without bit 15", otherFormSample(3, false)},
    };
    // sampleRom is the ROM without a copier header; for the last case a 512-byte header of zeros
    // goes in front of it.
    Bytes headerless = sampleRom();
    cases.push_back({"no copier header", headerless});
    Bytes zeroHeader(512, 0);
    zeroHeader.insert(zeroHeader.end(), headerless.begin(), headerless.end());
    cases.push_back({"copier header of zeros", zeroHeader});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.image);
        DialogueStore store;
        load(store);
        ASSERT_EQ(store.EntryOffsets().size(), dialogue::kOriginalEntries);
        EXPECT_TRUE(store.TableDamage().empty());
        // Every text stored again as it is, as a script import does.
        for (std::size_t k = 0; k < store.EntryOffsets().size(); ++k) {
            store.EditText(k, std::u16string(store.Pieces()[k].Text));
        }
        ASSERT_TRUE(store.SaveDialogue().ok());
        EXPECT_FALSE(store.LastSave().wrote);
        EXPECT_EQ(store.LastSave().changedEntries, 0u);
        EXPECT_EQ(ReadBytes(path()), c.image);
    }
}

// sharingSample(3, 50) gives entry 3 the same piece as entry 50. Editing entry 50 must rewrite
// only that entry, keep entry 3 on the old piece, and leave everything before that piece as it
// was.
TEST_F(DialogueStoreTest, OnlyEntriesWhoseBytesChangeAreCountedAndRewritten) {
    const Bytes image = sharingSample(3, 50);
    write(image);
    DialogueStore store;
    load(store);
    const std::u16string shared = store.Pieces()[50].Text;
    ASSERT_EQ(store.Pieces()[3].Text, shared);
    const auto at50 = static_cast<std::size_t>(store.EntryOffsets()[50]);

    // Entry 50 gets a text of its own; entry 3 keeps the shared piece. What
    // lies before that piece is not touched.
    store.EditText(50, u"A~new~text.");
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_TRUE(store.LastSave().wrote);
    EXPECT_EQ(store.LastSave().changedEntries, 1u);
    Bytes saved = ReadBytes(path());
    // Each entry takes three bytes, so the header and the first 150 table bytes cover entries 0 to
    // 49, and they may differ only in the checksum.
    EXPECT_TRUE(testsupport::SameButTheChecksum(
        std::span(saved).first(512 + dialogue::kOriginalTable + 150),
        std::span(image).first(512 + dialogue::kOriginalTable + 150), 512));
    // From the block start to the end of the shared piece, that is 512 plus entry 50's old offset
    // plus the piece's length, the saved file equals the original.
    const std::size_t sharedEnd = 512 + at50 + store.Pieces()[3].loaded.bytes.size();
    EXPECT_TRUE(std::equal(saved.begin() + 512 + kBlock,
                           saved.begin() + static_cast<std::ptrdiff_t>(sharedEnd),
                           image.begin() + 512 + kBlock));
    DialogueStore reopened;
    load(reopened);
    EXPECT_EQ(reopened.Pieces()[3].Text, shared);
    EXPECT_EQ(reopened.Pieces()[50].Text, u"A~new~text.");
    EXPECT_EQ(reopened.Pieces()[51].Text, store.Pieces()[51].Text);

    // Saving again without an edit writes nothing: the store knows what the
    // image now holds.
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_FALSE(store.LastSave().wrote);
    EXPECT_EQ(ReadBytes(path()), saved);

    // A text that reads differently but is stored alike is no change: a
    // question's empty line after "^2" is implied.
    const auto question = std::find_if(
        store.Pieces().begin(), store.Pieces().end(), [](const dialogue::TextPiece& piece) {
            return dialogue::IsQuestionPiece(piece.Text) && piece.Text.ends_with(u"\r\n\r\n");
        });
    ASSERT_NE(question, store.Pieces().end());
    // Dropping the final CRLF pair from the question stores the same bytes, so only the edit to
    // entry 7 counts and changedEntries is 1.
    const auto q = static_cast<std::size_t>(question - store.Pieces().begin());
    store.EditText(q, question->Text.substr(0, question->Text.size() - 4));
    store.EditText(7, store.Pieces()[7].Text + u"!");
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_EQ(store.LastSave().changedEntries, 1u);
    saved = ReadBytes(path());
    DialogueStore again;
    load(again);
    EXPECT_EQ(again.Pieces()[7].Text, store.Pieces()[7].Text);
    EXPECT_EQ(again.Pieces()[3].Text, shared);
}

TEST_F(DialogueStoreTest, TheCopierHeaderIsToldByTheImageSize) {
    // The same ROM with and without a header: every action writes the same
    // ROM bytes, each at its own file positions.
    const Bytes rom = sampleRom();
    TempDir other;
    const auto headed = testsupport::WriteImage(dir_ / "game.smc", rom);
    const auto bare =
        testsupport::WriteImage(other / "GAME.SFC", rom, testsupport::CopierHeader::Without);
    DialogueStore withHeader;
    DialogueStore without;
    for (auto& [store, image, header] :
         {std::tuple{&withHeader, headed, 512}, std::tuple{&without, bare, 0}}) {
        ASSERT_TRUE(store->OpenImage(image.string()).ok());
        EXPECT_EQ(store->HeaderSize(), header);
        EXPECT_EQ(store->TableOffset(),
                  static_cast<std::int32_t>(dialogue::kOriginalTable) + header);
        ASSERT_TRUE(store->ScanPointerTable().ok());
        ASSERT_TRUE(store->LoadPieces().ok());
        EXPECT_EQ(store->EntryOffsets().size(), dialogue::kOriginalEntries);
        EXPECT_TRUE(store->TableDamage().empty());
    }
    EXPECT_EQ(without.EntryOffsets(), withHeader.EntryOffsets());
    ASSERT_EQ(without.Pieces().size(), withHeader.Pieces().size());
    for (std::size_t k = 0; k < without.Pieces().size(); ++k) {
        ASSERT_EQ(without.Pieces()[k].Text, withHeader.Pieces()[k].Text) << k;
    }
    // After each action the headed file must be the bare one with 512 zero bytes in front.
    auto sameRom = [&] {
        const Bytes a = ReadBytes(headed);
        const Bytes b = ReadBytes(bare);
        ASSERT_EQ(a.size(), b.size() + 512);
        EXPECT_TRUE(std::equal(b.begin(), b.end(), a.begin() + 512));
        EXPECT_TRUE(std::all_of(a.begin(), a.begin() + 512, [](std::uint8_t x) { return x == 0; }));
    };
    // Each action runs on both stores in turn: an edit and save, then MoveTable, then AddEntry and
    // a save.
    for (DialogueStore* store : {&withHeader, &without}) {
        store->EditText(5, u"Edited~in~both.");
        ASSERT_TRUE(store->SaveDialogue().ok());
    }
    sameRom();
    EXPECT_NE(ReadBytes(bare), rom);
    for (DialogueStore* store : {&withHeader, &without}) {
        ASSERT_TRUE(store->MoveTable().ok());
    }
    sameRom();
    // The headerless store's moved table lies at kMovedTable itself, with no header to add.
    EXPECT_EQ(without.TableOffset(), static_cast<std::int32_t>(dialogue::kMovedTable));
    for (DialogueStore* store : {&withHeader, &without}) {
        ASSERT_TRUE(store->AddEntry().ok());
        ASSERT_TRUE(store->SaveDialogue().ok());
    }
    sameRom();
    DialogueStore reopened;
    ASSERT_TRUE(reopened.OpenImage(bare.string()).ok() && reopened.ScanPointerTable().ok() &&
                reopened.LoadPieces().ok());
    // The added entry is read back after the original ones with the text "New".
    EXPECT_EQ(reopened.EntryOffsets().size(), dialogue::kOriginalEntries + 1);
    EXPECT_EQ(reopened.Pieces()[5].Text, u"Edited~in~both.");
    EXPECT_EQ(reopened.Pieces()[dialogue::kOriginalEntries].Text, u"New");
}

TEST(DialogueLayout, ATableCutShortByADamagedEntryIsTold) {
    // Five entries in bank B6, then what follows them.
    auto table = [](const Bytes& after) {
        Bytes bytes;
        for (std::uint8_t k = 0; k < 5; ++k) {
            bytes.insert(bytes.end(), {static_cast<std::uint8_t>(k * 16), 0x80, 0xB6});
        }
        bytes.insert(bytes.end(), after.begin(), after.end());
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes file;
        std::string damage;
    };
    // Zeros end the table without damage. Bank 00 and bank B8 are both told as not following B6,
    // and a single leftover byte is told as the image ending; each damage lies at file position
    // 0x0F, five entries of three bytes in.
    const std::vector<Case> cases = {
        {"zeros after the table", table({0, 0, 0, 0x10, 0x80, 0xB6}), ""},
        {"a damaged bank", table({0x50, 0x80, 0x00, 0x60, 0x80, 0xB6}),
         "The pointer table seems damaged at entry 5 (bytes 50 80 00 at file position 0x00000F: "
         "bank 00 does not follow bank B6 of entry 4); 5 entries were read."},
        {"a bank two ahead", table({0x50, 0x80, 0xB8}),
         "The pointer table seems damaged at entry 5 (bytes 50 80 B8 at file position 0x00000F: "
         "bank B8 does not follow bank B6 of entry 4); 5 entries were read."},
        {"the file ends", table({0x50}),
         "The pointer table seems damaged at entry 5 (the image ends at file position "
         "0x00000F); 5 entries were read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = dialogue::ScanTable(c.file, 0);
        EXPECT_EQ(found.offsets.size(), 5u);
        EXPECT_EQ(dialogue::TableDamage(found, 0, 0), c.damage);
    }
    // A whole table ends where it ends, whatever follows it.
    Bytes whole;
    // After kOriginalEntries whole entries the scan stops, so the bytes that follow are not
    // judged.
    for (std::size_t k = 0; k < dialogue::kOriginalEntries; ++k) {
        whole.insert(whole.end(), {0x00, 0x80, 0xB6});
    }
    whole.insert(whole.end(), {0x12, 0x34, 0x56});
    const auto all = dialogue::ScanTable(whole, 0);
    EXPECT_EQ(all.offsets.size(), dialogue::kOriginalEntries);
    EXPECT_EQ(dialogue::TableDamage(all, 0, 0), "");
}

TEST_F(DialogueStoreTest, ADamagedTableIsReadButNeverWritten) {
    Bytes image = cli::BuildSampleImage();
    // Entry 5's bank byte sits at 512 + kOriginalTable + 5 × 3 + 2.
    image[512 + dialogue::kOriginalTable + 3 * 5 + 2] = 0x00;  // entry 5's bank
    const std::string damage =
        "The pointer table seems damaged at entry 5 (bytes C0 82 00 at file position 0x019E05: "
        "bank 00 does not follow bank B6 of entry 4); 5 entries were read.";
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved table" : "table at its place");
        Bytes file = image;
        if (moved) {
            // Only the first six entries, 18 bytes, are copied, enough to reach the damaged one;
            // both table addresses in the file are pointed at the moved copy.
            std::copy_n(image.begin() + 512 + dialogue::kOriginalTable, 3 * 6,
                        file.begin() + 512 + dialogue::kMovedTable);
            for (const std::uint32_t at :
                 {dialogue::kTableAddressAt, dialogue::kTableAddressCopyAt}) {
                std::copy(dialogue::kMovedTableAddress.begin(), dialogue::kMovedTableAddress.end(),
                          file.begin() + 512 + at);
            }
        }
        write(file);
        DialogueStore store;
        load(store);
        EXPECT_EQ(store.EntryOffsets().size(), 5u);
        const std::string at = moved ? "0x1ACD7F" : "0x019E05";
        // The message differs between the two layouts only in the damaged entry's file position.
        const std::string told = std::string(damage).replace(damage.find("0x019E05"), 8, at);
        EXPECT_EQ(store.TableDamage(), told);
        // The store reads the five entries before the damage, then refuses saving, MoveTable and
        // AddEntry with the damage followed by what was not done, and the file stays as written.
        store.EditText(1, u"Edited");
        const auto saved = store.SaveDialogue();
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error(), told + " Nothing was saved.");
        const auto movedTable = store.MoveTable();
        ASSERT_FALSE(movedTable.ok());
        EXPECT_EQ(movedTable.error(), told + " The table was not moved; nothing was saved.");
        const auto added = store.AddEntry();
        ASSERT_FALSE(added.ok());
        EXPECT_EQ(added.error(), told + " No entry was added.");
        EXPECT_EQ(store.EntryOffsets().size(), 5u);
        EXPECT_EQ(ReadBytes(path()), file);
    }
}

}  // namespace
