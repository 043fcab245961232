/*
 * Each test builds an image, either the sample image or a DialogueImage with its listed and
 * unlisted pieces, and writes it to the fixture's file. It then loads the file into a
 * DialogueStore, edits, saves, adds entries or moves the table, and checks the file's bytes and a
 * freshly reopened store. Free functions (ScanTable, BlockLength, OffsetToLoRom, LayOutPieces,
 * AroundPasswordFields) are checked directly with worked inputs. A save must leave the file byte
 * for byte as it was when nothing changed, and leave it untouched when refused. Text is laid out
 * around bank boundaries and the password fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/dialogue/DialogueLayout.h"
#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/DialogueTestImages.h"
#include "core/image/Addressing.h"
#include "core/image/Checksum.h"
#include "core/sample/SampleDialogue.h"
#include "core/sample/SampleImage.h"
#include "support/DialogueReference.h"
#include "support/TempDir.h"

namespace {

using namespace dialoguetest;

// The header is 512 bytes or none, depending on the file size. TableOffset is the ROM offset plus
// the header, at the original or moved place.
TEST_F(DialogueStoreTest, HeaderSizeComesFromTheImageSizeAndFindsTheTable) {
    struct Case {
        std::int16_t header;
        std::uint32_t tableAt;
        bool original;
    };
    for (const Case& c :
         {Case{512, dialogue::kOriginalTable, true}, Case{0, dialogue::kOriginalTable, true},
          Case{512, dialogue::kMovedTable, false}, Case{0, dialogue::kMovedTable, false}}) {
        SCOPED_TRACE(std::to_string(c.header) + " " + std::to_string(c.tableAt));
        DialogueImage setup;
        setup.header = c.header;
        setup.tableAt = c.tableAt;
        setup.listed = DialogueImage::inARow(kBlock, {words(u"Hi")});
        write(setup.build());
        DialogueStore store;
        ASSERT_TRUE(store.OpenImage(path().string()).ok());
        EXPECT_EQ(store.HeaderSize(), c.header);
        EXPECT_EQ(store.TableOffset(), static_cast<std::int32_t>(c.tableAt) + c.header);
        EXPECT_EQ(store.IsTableAtOriginalPlace(), c.original);
        EXPECT_EQ(store.RomPath(), path().string());
    }
    // The address as the game keeps it: F6 9B 83, and without the high bits.
    Bytes file = DialogueImage{}.build();
    // The table address is written as three bytes, low first. F6 9B 83 is bank 3, address 0x1BF6
    // once bit 15 is dropped: 3 × 0x8000 + 0x1BF6 = 0x19BF6. 70 4B 35 gives 0x35 × 0x8000 + 0x4B70
    // = 0x1ACB70.
    for (const auto& [address, table] : std::vector<std::pair<Bytes, std::int32_t>>{
             {{0xF6, 0x9B, 0x83}, 0x19BF6}, {{0x70, 0x4B, 0x35}, 0x1ACB70}}) {
        std::copy(address.begin(), address.end(), file.begin() + 512 + dialogue::kTableAddressAt);
        write(file);
        DialogueStore store;
        ASSERT_TRUE(store.OpenImage(path().string()).ok());
        EXPECT_EQ(store.TableOffset(), table + 512);
    }
}

TEST_F(DialogueStoreTest, OpeningWhatIsNoImageFails) {
    DialogueStore store;
    EXPECT_FALSE(store.OpenImage((dir_ / "missing.smc").string()).ok());
    // A file of 0x19000 zero bytes is refused too, and a failed open leaves RomPath empty.
    write(Bytes(0x19000, 0));
    EXPECT_FALSE(store.OpenImage(path().string()).ok());
    EXPECT_TRUE(store.RomPath().empty());
}

TEST(DialogueLayout, OffsetToLoRomSetsTheHighBits) {
    // OffsetToLoRom sets bit 7 of the bank and bit 15 of the address. Taking 0x12345: bank 0x12345
    // / 0x8000 = 2 becomes 0x82, and 0x2345 becomes 0xA345, so 45 A3 82. LoRomToOffset must take
    // each pointer back to its offset.
    for (const auto& [offset, pointer] :
         std::vector<std::pair<std::uint32_t, dialogue::LongPointer>>{
             {0x1ACB70, {0x70, 0xCB, 0xB5}},
             {0x12345, {0x45, 0xA3, 0x82}},
             {0x000000, {0x00, 0x80, 0x80}},
             {0x3FFFFF, {0xFF, 0xFF, 0xFF}}}) {
        EXPECT_EQ(dialogue::OffsetToLoRom(offset), pointer) << offset;
        EXPECT_EQ(romimage::LoRomToOffset(pointer[0], pointer[1], pointer[2]), offset);
    }
}

TEST(DialogueLayout, TableEndsWhereTheBankJumps) {
    struct Case {
        const char* name;
        Bytes table;
        std::size_t entries;
    };
    // Scanning stops at the first entry whose bank is neither the previous bank nor one higher. So
    // 83 83 84 84 gives four entries, and 83 then 85 gives one, as does a bank going back. Thirty
    // zero bytes make ten equal zero banks, and an entry of two bytes at the end is not counted.
    const std::vector<Case> cases = {
        {"83 83 84 84 then zeros",
         {0x00, 0x80, 0x83, 0x10, 0x80, 0x83, 0x00, 0x80, 0x84, 0x20, 0x80, 0x84, 0, 0, 0},
         4},
        {"83 then 85", {0x00, 0x80, 0x83, 0x00, 0x80, 0x85, 0x00, 0x80, 0x85}, 1},
        {"a bank back is the end", {0x00, 0x80, 0x84, 0x00, 0x80, 0x83}, 1},
        // Zero banks would match for ever; the end of the file stops them.
        {"zeros to the end of the file", Bytes(30, 0), 10},
        {"an entry cut by the end of the file", {0x00, 0x80, 0x83, 0x00, 0x80}, 1},
    };
    for (const Case& c : cases) {
        const auto found = dialogue::ScanTable(c.table, 0);
        EXPECT_EQ(found.offsets.size(), c.entries) << c.name;
    }
    // With one byte left from offset 9, or a start past the end, no whole entry fits.
    EXPECT_EQ(dialogue::ScanTable(Bytes(10, 0), 9).offsets.size(), 0u);
    EXPECT_EQ(dialogue::ScanTable(Bytes(10, 0), 100).offsets.size(), 0u);
}

TEST(DialogueLayout, BlockIsReadInWholeChunksBeforeTheFileEnds) {
    struct Case {
        std::uint64_t start;
        std::uint64_t fileLength;
        std::size_t chunks;
    };
    // A chunk counts only if at least one byte of the file follows it: 1025 bytes after the start
    // give one chunk, and 1024 give none. So 0x80000 bytes give 511 chunks, not 512. A start past
    // the end gives zero.
    for (const Case& c :
         {Case{0x80000, 1048576, 511}, Case{0x1B0200, 0x200200, 319},
          Case{0x1000, 0x1000 + 1024, 0}, Case{0x1000, 0x1000 + 1025, 1}, Case{0x1000, 0x800, 0}}) {
        EXPECT_EQ(dialogue::BlockLength(c.start, c.fileLength), c.chunks * 1024)
            << std::hex << c.start << " " << c.fileLength;
    }
}

TEST_F(DialogueStoreTest, SampleLoadsEveryEntryAndSavesWithoutChangingAByte) {
    const Bytes sample = cli::BuildSampleImage();
    write(sample);
    DialogueStore store;
    load(store);
    const auto dialogue =
        cli::BuildSampleDialogue(cli::kSampleDialogueStart, cli::kSampleDialogueEntries);
    ASSERT_EQ(store.EntryOffsets().size(), dialogue.entryOffsets.size());
    for (std::size_t k = 0; k < dialogue.entryOffsets.size(); ++k) {
        ASSERT_EQ(store.EntryOffsets()[k], static_cast<std::int32_t>(dialogue.entryOffsets[k]));
    }
    // Nothing but zeros follows the sample's text: no piece after the listed ones.
    EXPECT_EQ(store.Pieces().size(), dialogue.entryOffsets.size());
    // Saving the unchanged sample must rewrite nothing, and the saved offsets are the sample's
    // own.
    EXPECT_TRUE(store.SaveDialogue().ok());
    EXPECT_EQ(ReadBytes(path()), sample);
    EXPECT_EQ(store.SavedOffsets(), std::vector<std::uint32_t>(dialogue.entryOffsets.begin(),
                                                               dialogue.entryOffsets.end()));
    for (std::size_t k = 0; k < 5; ++k) {
        // The gap between saved offsets is the piece's ByteLength, less 2 for a question piece,
        // whose ByteLength counts two bytes beyond where the next piece starts.
        EXPECT_EQ(static_cast<std::size_t>(store.Pieces()[k].ByteLength) -
                      (dialogue::IsQuestionPiece(store.Pieces()[k].Text) ? 2 : 0),
                  store.SavedOffsets()[k + 1] - store.SavedOffsets()[k]);
    }
}

// Both stores read the same file; the second one's save is refused after the first has saved.
TEST_F(DialogueStoreTest, ASaveNeverUndoesWhatAnotherEditorSavedMeanwhile) {
    // Two editors on one image, as a dialogue import made while the editor
    // is open: the second save would write the text it read before.
    write(cli::BuildSampleImage());
    DialogueStore first;
    DialogueStore second;
    load(first);
    load(second);
    first.EditText(3, u"Saved~first.");
    ASSERT_TRUE(first.SaveDialogue().ok());
    const Bytes afterFirst = ReadBytes(path());
    // The first save leaves a right checksum over the ROM after the 512-byte header.
    EXPECT_TRUE(romimage::ChecksumIsRight(std::span(afterFirst).subspan(512)));

    second.EditText(4, u"Saved~second.");
    const auto refused = second.SaveDialogue();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.code(), romimage::ErrorCode::Refused);
    EXPECT_NE(refused.error().find(" was changed on disk by another program after it was opened, "
                                   "where its dialogue lies. Open it again and redo the change."),
              std::string::npos)
        << refused.error();
    EXPECT_EQ(ReadBytes(path()), afterFirst);

    // The first editor's own save moved on what it knows: it saves again.
    first.EditText(5, u"Saved~again.");
    // The first store's own save updated what it compares against, so its next save is not
    // refused.
    EXPECT_TRUE(first.SaveDialogue().ok());
}

TEST_F(DialogueStoreTest, ZerosBeforeABankBoundaryAreNotText) {
    const Bytes sample = cli::BuildSampleImage();
    write(sample);
    DialogueStore store;
    load(store);
    // Read as one block, the zeros in front of a piece at a boundary would be
    // letters "a" at its head; read from its own entry they are not there.
    const auto block = std::span(sample).subspan(512 + kBlock);
    // Two zero bytes decode as the letter 'a', so reading the whole block as one text would put
    // these letters at the head of a piece.
    const auto asOneBlock = dialogue::SplitPieces(dialogue::DecodeTextBlock(block));
    std::size_t boundaries = 0;
    for (std::size_t k = 1; k < store.EntryOffsets().size(); ++k) {
        const auto at = static_cast<std::uint32_t>(store.EntryOffsets()[k]);
        const auto before = static_cast<std::uint32_t>(store.EntryOffsets()[k - 1]);
        // Only entries at the start of a bank with a gap of zeros before them are checked; a piece
        // directly following the one before it has no such gap.
        if (at % dialogue::kBankSize != 0 ||
            before + store.Pieces()[k - 1].loaded.bytes.size() == at) {
            continue;
        }
        ++boundaries;
        const std::size_t zeros = at - before - store.Pieces()[k - 1].loaded.bytes.size();
        // The zero gap of zeros bytes shows up as zeros / 2 letters 'a' in front of the piece's
        // text.
        EXPECT_EQ(asOneBlock[k], std::u16string(zeros / 2, u'a') + store.Pieces()[k].Text);
    }
    EXPECT_GE(boundaries, 1u);
}

TEST_F(DialogueStoreTest, AnEditKeepsTheCodeTextOfItsPiece) {
    write(cli::BuildSampleImage());
    DialogueStore store;
    load(store);
    const auto& pieces = store.Pieces();
    // The first piece that holds code groups is taken.
    const auto withCode = std::find_if(pieces.begin(), pieces.end(), [](const auto& piece) {
        return !piece.loaded.groups.empty();
    });
    ASSERT_NE(withCode, pieces.end());
    const std::size_t k = static_cast<std::size_t>(withCode - pieces.begin());
    Bytes expected = withCode->loaded.bytes;
    // The loaded bytes, with their last two replaced by the stored words of "~Yes", are what the
    // edited piece should hold, so the code groups stay byte for byte.
    expected.resize(expected.size() - 2);
    const Bytes added = testsupport::StoredWords(words(u"~Yes"));
    expected.insert(expected.end(), added.begin(), added.end());

    store.EditText(k, withCode->Text + u"~Yes");
    ASSERT_TRUE(store.SaveDialogue().ok());
    DialogueStore again;
    load(again);
    EXPECT_EQ(again.Pieces()[k].loaded.bytes, expected);
    EXPECT_EQ(again.Pieces()[k].Text, store.Pieces()[k].Text);
}

TEST_F(DialogueStoreTest, QuestionPieceIsFollowedDirectly) {
    DialogueImage setup;
    setup.tableAt = dialogue::kMovedTable;
    setup.listed = DialogueImage::inARow(kBlock, {words(u"Xx"), words(u"Yy"), words(u"Zz")});
    write(setup.build());
    DialogueStore store;
    load(store);
    // "Hi^2\r\n\r\n" is a question piece with ByteLength 10, but the next piece follows it 8 bytes
    // on. "No" and "Ok" take 2 × 2 + 2 = 6 bytes each, which gives offsets kBlock, kBlock + 8 and
    // kBlock + 14.
    store.EditText(0, u"Hi^2\r\n\r\n");
    store.EditText(1, u"No");
    store.EditText(2, u"Ok");
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_EQ(store.SavedOffsets(), (std::vector<std::uint32_t>{kBlock, kBlock + 8, kBlock + 14}));
    EXPECT_EQ(store.Pieces()[0].ByteLength, 10);
    EXPECT_EQ(store.Pieces()[1].ByteLength, 6);
    EXPECT_EQ(store.Pieces()[2].ByteLength, 6);
    const Bytes file = ReadBytes(path());
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(entryAt(file, 512, dialogue::kMovedTable, k), store.SavedOffsets()[k]);
    }
    EXPECT_EQ(Bytes(file.begin() + 512 + kBlock, file.begin() + 512 + kBlock + 8),
              testsupport::StoredWords(question(u"Hi", 2)));
}

TEST_F(DialogueStoreTest, ShorterTextFreesItsBytesForALongerOneLater) {
    // The text has 20 free bytes after it, then something else.
    DialogueImage setup;
    setup.listed = DialogueImage::inARow(kBlock, {words(u"Hello~there"), words(u"Bye")});
    // "Hello~there" is 11 × 2 + 2 = 24 bytes and "Bye" 3 × 2 + 2 = 8, so end is just after both.
    // The unlisted word at end + 20 leaves 20 free bytes.
    const std::uint32_t end = kBlock + 24 + 8;
    setup.other = {{end + 20, {0x5A5A}}};
    write(setup.build());
    const Bytes original = ReadBytes(path());
    DialogueStore store;
    load(store);

    store.EditText(0, u"Hi");
    ASSERT_TRUE(store.SaveDialogue().ok());
    Bytes file = ReadBytes(path());
    const std::size_t block = 512 + kBlock;
    // "Hi" (6 bytes) then "Bye" (8 bytes) fill the first 14 bytes; the other 18 of the original 32
    // are cleared.
    EXPECT_EQ(Bytes(file.begin() + block, file.begin() + block + 14), testsupport::StoredWords([] {
                  Words both = words(u"Hi");
                  const Words bye = words(u"Bye");
                  both.insert(both.end(), bye.begin(), bye.end());
                  return both;
              }()));
    // The old end is zero again: free for the next save.
    EXPECT_TRUE(std::all_of(file.begin() + block + 14, file.begin() + block + 32,
                            [](std::uint8_t b) { return b == 0; }));

    // Longer than at first, into the free zeros: fits.
    store.EditText(0, u"Hello~there~you~three");  // 44 bytes: 52 in all, 52 free
    // The free space is 32 + 20 = 52 bytes, and "Hello~there~you~three" (44) plus "Bye" (8) fill
    // it exactly, so "Bye" starts at kBlock + 44.
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_EQ(store.SavedOffsets()[1], kBlock + 44);

    // One letter more does not fit: refused, nothing written.
    const Bytes before = ReadBytes(path());
    // One more letter makes 46 + 8 = 54 bytes, 2 more than the 52 free.
    store.EditText(0, u"Hello~there~you~threee");
    const auto refusal = store.SaveDialogue();
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.error(),
              "The dialogue needs 54 bytes, but only 52 bytes are free for it (ROM 0x1B0000 to "
              "0x1B0034): 2 bytes too many. Nothing was saved.");
    EXPECT_EQ(ReadBytes(path()), before);
    EXPECT_NE(before, original);
}

TEST_F(DialogueStoreTest, MovedPointersKeepTheFormOfTheTable) {
    // A table stored without the bits the game ignores (bank bit 7, address
    // bit 15): pointers that move must not come back with them, or the
    // next scan stops where the banks no longer look alike.
    DialogueImage setup;
    setup.listed = DialogueImage::inARow(
        kBlock, {words(u"One"), words(u"Two"), words(u"Three"), words(u"Four")});
    Bytes file = setup.build();
    for (std::size_t k = 0; k < setup.listed.size(); ++k) {
        // Clears bit 7 of the address high byte and of the bank byte of each entry, so the table
        // is stored without the high bits.
        file[512 + setup.tableAt + 3 * k + 1] &= 0x7F;
        file[512 + setup.tableAt + 3 * k + 2] &= 0x7F;
    }
    write(file);
    DialogueStore store;
    load(store);
    store.EditText(1, u"Twenty~two");
    ASSERT_TRUE(store.AddEntry().ok());
    ASSERT_TRUE(store.SaveDialogue().ok());

    const Bytes saved = ReadBytes(path());
    for (std::size_t k = 0; k < setup.listed.size() + 1; ++k) {
        // The pointers rewritten for the longer text and the new entry must also be stored without
        // bit 7 in both bytes.
        EXPECT_EQ(saved[512 + setup.tableAt + 3 * k + 1] & 0x80, 0) << k;
        EXPECT_EQ(saved[512 + setup.tableAt + 3 * k + 2] & 0x80, 0) << k;
    }
    DialogueStore reopened;
    load(reopened);
    EXPECT_EQ(reopened.EntryOffsets().size(), setup.listed.size() + 1);
    // InFormOf copies the form of its second pointer: that pointer lacks bit 7 in bytes 1 and 2,
    // so CB B5 become 4B 35.
    EXPECT_EQ(dialogue::InFormOf({0x70, 0xCB, 0xB5}, {0x00, 0x10, 0x36}),
              (dialogue::LongPointer{0x70, 0x4B, 0x35}));
}

TEST_F(DialogueStoreTest, EntriesSharingAPieceKeepSharingIt) {
    DialogueImage setup;
    setup.listed = DialogueImage::inARow(kBlock, {words(u"Same"), words(u"Other"), words(u"Last")});
    // Entry 2 gets a copy of entry 0's pointer, so the entries read Same, Other, Same, Last.
    setup.listed.insert(setup.listed.begin() + 2, setup.listed[0]);  // entry 2 shows entry 0's text
    write(setup.build());
    const Bytes original = ReadBytes(path());
    DialogueStore store;
    load(store);
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_EQ(ReadBytes(path()), original);

    // Once one of them says something else, it has a piece of its own.
    store.EditText(2, u"Changed");
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_EQ(store.SavedOffsets()[0], kBlock);
    EXPECT_NE(store.SavedOffsets()[2], kBlock);
    DialogueStore reopened;
    load(reopened);
    EXPECT_EQ(reopened.Pieces()[0].Text, u"Same");
    EXPECT_EQ(reopened.Pieces()[2].Text, u"Changed");
    EXPECT_EQ(reopened.Pieces()[3].Text, u"Last");
}

TEST_F(DialogueStoreTest, PiecesNeverCrossABankBoundary) {
    // Piece 0 ends 20 bytes before a boundary; piece 1 (22 bytes) starts at it.
    const std::uint32_t boundary = kBlock + dialogue::kBankSize;
    // "Hello" is 12 bytes, so piece 0 ends 20 bytes before the boundary. "World~and~you" takes 13
    // × 2 + 2 = 28 bytes, so "End" starts at boundary + 28.
    const std::uint32_t start = boundary - 32;
    DialogueImage setup;
    setup.tableAt = dialogue::kMovedTable;
    setup.listed = {{start, words(u"Hello")}, {boundary, words(u"World~and~you")}};
    setup.listed.push_back({boundary + 28, words(u"End")});
    write(setup.build());
    const Bytes original = ReadBytes(path());
    DialogueStore store;
    load(store);
    EXPECT_EQ(store.Pieces()[1].Text, u"World~and~you");
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_EQ(ReadBytes(path()), original);

    struct Case {
        std::u16string first;
        std::uint32_t second;  // where piece 1 goes
    };
    // Piece 1 moves before the boundary only if its 28 bytes fit there. "Hi" leaves 26 and
    // "Hello~again" leaves 8, so it stays at the boundary. "" takes 2 bytes and leaves 30, so it
    // starts at boundary - 30. Back to "Hello", it returns to the boundary.
    for (const Case& c : {Case{u"Hi", boundary}, Case{u"Hello~again", boundary},
                          Case{u"", boundary - 30}, Case{u"Hello", boundary}}) {
        SCOPED_TRACE(std::string(c.first.begin(), c.first.end()));
        store.EditText(0, c.first);
        ASSERT_TRUE(store.SaveDialogue().ok());
        EXPECT_EQ(store.SavedOffsets()[1], c.second);
        const Bytes file = ReadBytes(path());
        // File offset of the first byte after piece 0: its characters, two bytes each, plus 2
        // more.
        const std::size_t endOfFirst = 512 + start + c.first.size() * 2 + 2;
        // Zeros between the first piece and the second.
        EXPECT_TRUE(std::all_of(file.begin() + endOfFirst, file.begin() + 512 + c.second,
                                [](std::uint8_t b) { return b == 0; }));
        DialogueStore again;
        load(again);
        EXPECT_EQ(again.Pieces()[1].Text, u"World~and~you");
        EXPECT_EQ(again.Pieces()[2].Text, u"End");
    }
}

TEST_F(DialogueStoreTest, MoveTableClearsTheOldPlaceAndWritesTheNew) {
    const Bytes sample = cli::BuildSampleImage();
    write(sample);
    DialogueStore store;
    load(store);
    ASSERT_TRUE(store.IsTableAtOriginalPlace());
    ASSERT_TRUE(store.MoveTable().ok());
    EXPECT_FALSE(store.IsTableAtOriginalPlace());
    // 0x1ACD70 is ROM 0x1ACB70 plus the 512-byte header, and TableAddress is that offset as a
    // LoRom pointer.
    EXPECT_EQ(store.TableOffset(), 0x1ACD70);
    EXPECT_EQ(store.TableAddress(), (dialogue::LongPointer{0x70, 0xCB, 0xB5}));

    const Bytes file = ReadBytes(path());
    Bytes expected = sample;
    // The region from the old table's file offset through 0x1ABBD is expected to be zero after the
    // move.
    std::fill(expected.begin() + 0x19DF6, expected.begin() + 0x1ABBD + 1, 0);
    // The two places that hold the table's address get the new pointer 70 CB B5.
    for (std::size_t at : {0x19599u, 0x195A3u}) {
        expected[at] = 0x70;
        expected[at + 1] = 0xCB;
        expected[at + 2] = 0xB5;
    }
    // The 3528 bytes of the table, three per entry, are copied unchanged to the new place. The
    // expected image then gets its checksum fixed before comparing.
    std::copy(sample.begin() + 0x19DF6, sample.begin() + 0x19DF6 + 3528,
              expected.begin() + 0x1ACD70);
    EXPECT_EQ(file, testsupport::WithRightChecksum(expected));

    DialogueStore again;
    load(again);
    EXPECT_FALSE(again.IsTableAtOriginalPlace());
    EXPECT_EQ(again.EntryOffsets(), store.EntryOffsets());
    // Moved once, not again.
    EXPECT_FALSE(again.MoveTable().ok());
}

TEST_F(DialogueStoreTest, AddedEntryFollowsTheLastListedPiece) {
    // Listed text, 64 free bytes, then a piece no entry points at.
    DialogueImage setup;
    setup.tableAt = dialogue::kMovedTable;
    setup.listed = DialogueImage::inARow(kBlock, {words(u"One"), words(u"Two")});
    setup.other = {{kBlock + 16 + 64, words(u"Orphan")}};
    write(setup.build());
    DialogueStore store;
    load(store);
    ASSERT_EQ(store.Pieces().size(), 3u);
    // The 64 zero bytes in front of the orphan read as 32 letters 'a' at its head.
    EXPECT_EQ(store.Pieces()[2].Text, std::u16string(32, u'a') + u"Orphan");

    ASSERT_TRUE(store.AddEntry().ok());
    ASSERT_EQ(store.EntryOffsets().size(), 3u);
    EXPECT_EQ(store.EntryOffsets()[2], dialogue::kNewEntry);
    EXPECT_EQ(store.Pieces()[2].Text, u"New");
    EXPECT_EQ(store.Pieces()[3].Text.substr(32), u"Orphan");
    ASSERT_TRUE(store.SaveDialogue().ok());
    // "One" and "Two" take 8 bytes each, so the new entry is saved directly after them, at kBlock
    // + 16.
    EXPECT_EQ(store.SavedOffsets()[2], kBlock + 16);

    DialogueStore again;
    load(again);
    ASSERT_EQ(again.EntryOffsets().size(), 3u);
    EXPECT_EQ(again.Pieces()[2].Text, u"New");
    // "New" took 8 of the 64 zero bytes, so the prefix is 28 letters now; only the last six
    // characters are compared.
    EXPECT_EQ(again.Pieces()[3].Text.substr(again.Pieces()[3].Text.size() - 6), u"Orphan");
}

TEST_F(DialogueStoreTest, TableMayNotGrowIntoTheText) {
    // Room for exactly two entries between the moved table and the text.
    DialogueImage setup;
    setup.tableAt = dialogue::kMovedTable;
    // The text starts 6 bytes after the table: room for two entries of 3 bytes each, not the three
    // that AddEntry makes.
    const std::uint32_t text = dialogue::kMovedTable + 6;
    setup.listed = DialogueImage::inARow(text, {words(u"One"), words(u"Two")});
    write(setup.build());
    const Bytes before = ReadBytes(path());
    DialogueStore store;
    load(store);
    ASSERT_TRUE(store.AddEntry().ok());
    const auto refusal = store.SaveDialogue();
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.error(),
              "The pointer table needs 9 bytes at ROM 0x1ACB70, but only 6 bytes are free before "
              "the text at ROM 0x1ACB76. Nothing was saved.");
    EXPECT_EQ(ReadBytes(path()), before);

    // At its original place the table holds no more than it was made for.
    write(cli::BuildSampleImage());
    DialogueStore sample;
    load(sample);
    // Adding to the sample's table at its original place is allowed in memory, but the save is
    // refused and the file stays as built.
    ASSERT_TRUE(sample.AddEntry().ok());
    ASSERT_FALSE(sample.SaveDialogue().ok());
    EXPECT_EQ(ReadBytes(path()), cli::BuildSampleImage());
}

TEST_F(DialogueStoreTest, TextTheGameCannotStoreIsRefusedWithItsEntry) {
    const Bytes sample = cli::BuildSampleImage();
    write(sample);
    DialogueStore store;
    load(store);
    // Two unstorable texts; the refusal names the first, entry 3, at index 5, where "=" stands.
    store.EditText(3, u"Hello=there");
    store.EditText(7, u"a b");
    const auto refusal = store.SaveDialogue();
    ASSERT_FALSE(refusal.ok());
    EXPECT_EQ(refusal.error(),
              "Entry 3 holds the character \"=\" (U+003D), which the game cannot store. Nothing "
              "was saved.");
    ASSERT_TRUE(store.RefusedAt().has_value());
    EXPECT_EQ(store.RefusedAt()->entry, 3u);
    EXPECT_EQ(store.RefusedAt()->position, 5u);
    EXPECT_EQ(ReadBytes(path()), sample);
    // Moving the table saves too, so it is refused the same way.
    EXPECT_FALSE(store.MoveTable().ok());
    EXPECT_EQ(ReadBytes(path()), sample);
    EXPECT_TRUE(store.IsTableAtOriginalPlace());
}

}  // namespace

namespace {

using namespace dialoguetest;

// The map editor's password fields lie inside the zeros after the text: the
// text goes on after them, and they keep what they hold.
TEST_F(DialogueStoreTest, TextGoesOnAfterThePasswordFieldsAndNeverWritesThem) {
    // The field here is the single byte at 0x1EECEE: LayOutPieces below puts a 16-byte piece from
    // 0x1EECE0 at 0x1EECEF.
    constexpr std::uint32_t kField = 0x1EECEE;
    DialogueImage setup;
    setup.tableAt = dialogue::kMovedTable;
    // "Hi~there" takes 18 bytes from kField - 30, so entry 1 starts at kField - 12. "Ok" ends 6
    // bytes before the field.
    setup.listed = DialogueImage::inARow(kField - 30, {words(u"Hi~there"), words(u"Ok")});
    Bytes file = setup.build();
    file[512 + kField] = 0x5A;
    write(file);
    DialogueStore store;
    load(store);
    const std::uint32_t second = kField - 30 + 18;
    ASSERT_EQ(store.EntryOffsets()[1], static_cast<std::int32_t>(second));

    // The 34 bytes of "Okay~then~friend" do not fit in the 12 bytes before the field, so the piece
    // goes directly after it, at kField + 1.
    ASSERT_TRUE(store.EditText(1, u"Okay~then~friend").ok());
    ASSERT_TRUE(store.SaveDialogue().ok());
    EXPECT_EQ(store.SavedOffsets()[1], kField + 1);

    // Only the old piece's bytes, the new piece after the field and its
    // table entry changed (and the checksum).
    Bytes rom(file.begin() + 512, file.end());
    // The expected ROM: the old "Ok" bytes cleared, the new piece after the field, and entry 1's
    // pointer at table + 3. The field byte keeps its 0x5A.
    std::fill(rom.begin() + second, rom.begin() + second + 6, 0);
    const Bytes stored = testsupport::StoredWords(words(u"Okay~then~friend"));
    std::copy(stored.begin(), stored.end(), rom.begin() + kField + 1);
    const auto entry = dialogue::OffsetToLoRom(kField + 1);
    std::copy(entry.begin(), entry.end(), rom.begin() + dialogue::kMovedTable + 3);
    romimage::FixChecksum(rom);
    Bytes expected(file.begin(), file.begin() + 512);
    expected.insert(expected.end(), rom.begin(), rom.end());
    EXPECT_EQ(ReadBytes(path()), expected);

    DialogueStore again;
    load(again);
    EXPECT_EQ(again.Pieces()[0].Text, u"Hi~there");
    EXPECT_EQ(again.Pieces()[1].Text, u"Okay~then~friend");
}

TEST(DialogueLayout, PiecesStepOverThePasswordFields) {
    struct Case {
        std::uint32_t start;
        std::vector<std::size_t> lengths;
        std::vector<std::uint32_t> offsets;
    };
    // The fields are 0x1EECEE and 0x1FFE00 up to 0x1FFE0A. A 20-byte piece from 0x1FFDF8 would run
    // into the second field, so it starts at 0x1FFE0A, and the 4-byte piece follows at 0x1FFE0A +
    // 20 = 0x1FFE1E.
    const std::vector<Case> cases = {
        {0x1EECE0, {14, 2}, {0x1EECE0, 0x1EECEF}},  // ends right before the field
        {0x1EECE0, {16}, {0x1EECEF}},               // would run into it
        {0x1FFDF0, {8, 20, 4}, {0x1FFDF0, 0x1FFE0A, 0x1FFE1E}},
        {0x1FFE02, {6}, {0x1FFE0A}},  // starts inside it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dialogue::LayOutPieces(c.start, c.lengths).offsets, c.offsets) << c.start;
    }
    // A block over both fields is written around them.
    const Bytes block(0x1FFE20 - 0x1EECE0, 0x11);
    // The block is split into three parts that leave out both fields: 0x0E bytes up to 0x1EECEE,
    // then 0x1EECEF to 0x1FFE00, then 0x1FFE0A to the end.
    const auto parts = dialogue::AroundPasswordFields(0x1EECE0, block);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].first, 0x1EECE0u);
    EXPECT_EQ(parts[0].second.size(), 0x0Eu);
    EXPECT_EQ(parts[1].first, 0x1EECEFu);
    EXPECT_EQ(parts[1].first + parts[1].second.size(), 0x1FFE00u);
    EXPECT_EQ(parts[2].first, 0x1FFE0Au);
    EXPECT_EQ(parts[2].first + parts[2].second.size(), 0x1FFE20u);
}

}  // namespace
