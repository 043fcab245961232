/*
 * Tests DialogueStore and the dialogue layout helpers against images written to a temporary file,
 * some built piece by piece and some patched from the sample image. Each store test follows the
 * order the store needs: OpenImage, then ScanPointerTable, then LoadPieces, and only after that
 * edits with SetPieceText or AddEntry and writes with SaveDialogue or MoveTable. Results are
 * checked by reading the file back and often by loading it into a fresh store. Refusals come back
 * as a value with a message, and a byte-for-byte compare of the file shows that nothing was
 * written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "cli/SampleDialogue.h"
#include "cli/SampleImage.h"
#include "dialogue/DialogueLayout.h"
#include "dialogue/DialogueStore.h"
#include "romimage/Addressing.h"
#include "support/DialogueReference.h"
#include "support/TempDir.h"

namespace {

using dialogue::DialogueStore;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

// Both are ROM offsets, not file positions: in a file with a copier header every position is 512
// bytes further on.
constexpr std::uint32_t kRomSize = 0x200000;
constexpr std::uint32_t kBlock = 0x1B0000;

// Stored words of a plain text of letters and "~".
Words words(std::u16string_view text, std::uint16_t end = 0xFFFF) {
    Words out;
    for (char16_t c : text) {
        // Lowercase letters become 0 to 25 and uppercase letters start at 0x1A. So words(u"Hi")
        // gives {0x1A + 7, 8, end} = {0x21, 0x08, 0xFFFF}. Only letters and "~" are meant to be
        // passed.
        out.push_back(c == u'~'                ? 0x00B1
                      : c >= u'a' && c <= u'z' ? static_cast<std::uint16_t>(c - u'a')
                                               : static_cast<std::uint16_t>(0x1A + (c - u'A')));
    }
    // The end word closes the piece; question() passes 0xFFFE here so that an answers word can
    // follow it.
    out.push_back(end);
    return out;
}

// For example, question(u"Hi", 2) is {0x21, 0x08, 0xFFFE, 2}, four words or eight bytes. This is
// what QuestionPieceIsFollowedDirectly expects in the file after saving the text "Hi^2\r\n\r\n".
Words question(std::u16string_view text, std::uint16_t answers) {
    Words out = words(text, 0xFFFE);
    out.push_back(answers);
    return out;
}

// A 2 MiB image with its dialogue: each piece at its own ROM offset, the
// table's entries pointing at the listed ones.
struct DialogueImage {
    // One piece of text: its ROM offset without any header, and the words stored there.
    struct Placed {
        std::uint32_t at;
        Words words;
    };
    // Listed in table order: entry k points at listed[k].at, so two equal elements make two
    // entries share one piece.
    std::vector<Placed> listed;
    std::vector<Placed> other;  // text no entry points at
    // Header size in bytes: 512 writes a copier header in front of the ROM, and 0 writes none.
    std::int16_t header = 512;
    // ROM offset of the pointer table; build() also writes its address in both places the store
    // reads it from.
    std::uint32_t tableAt = dialogue::kOriginalTable;

    // Pieces one after another from `at`.
    static std::vector<Placed> inARow(std::uint32_t at, const std::vector<Words>& pieces) {
        std::vector<Placed> out;
        for (const Words& piece : pieces) {
            out.push_back({at, piece});
            // Each word takes two bytes, so "Hello~there" (12 words) puts the next piece 24 bytes
            // on.
            at += static_cast<std::uint32_t>(piece.size() * 2);
        }
        return out;
    }

    // Text goes in first, then the three-byte table entries, then the table address, and the
    // header is put in front last. Every ROM offset is therefore written without the header.
    Bytes build() const {
        Bytes rom(kRomSize, 0);
        auto put = [&](std::uint32_t at, const Bytes& bytes) {
            std::copy(bytes.begin(), bytes.end(), rom.begin() + at);
        };
        for (const auto& piece : listed) {
            // A listed piece with no words writes nothing. This lets an entry point past the
            // image, as the entry at 0x3F0000 does, well beyond kRomSize.
            if (!piece.words.empty()) {
                put(piece.at, testsupport::StoredWords(piece.words));
            }
        }
        for (const auto& piece : other) {
            put(piece.at, testsupport::StoredWords(piece.words));
        }
        for (std::size_t k = 0; k < listed.size(); ++k) {
            const auto entry = dialogue::OffsetToLoRom(listed[k].at);
            // Entry k sits 3 * k bytes into the table as a LoROM pointer with its high bits set.
            put(tableAt + 3 * static_cast<std::uint32_t>(k), {entry.begin(), entry.end()});
        }
        const auto address = dialogue::OffsetToLoRom(tableAt);
        put(dialogue::kTableAddressAt, {address.begin(), address.end()});
        // Both address copies get the same pointer.
        put(dialogue::kTableAddressCopyAt, {address.begin(), address.end()});
        Bytes file(static_cast<std::size_t>(header), 0);
        if (header != 0) {
            // A nonzero first word marks the header; with header 0 the vector is empty and these
            // bytes are not touched.
            file[0] = 0x00;
            file[1] = 0x01;
        }
        file.insert(file.end(), rom.begin(), rom.end());
        return file;
    }
};

// The sample's ROM as a real one begins: with program code, not zeros, so
// that nothing can take its first word for a copier header's.
Bytes sampleRom() {
    const Bytes sample = cli::BuildSampleImage();
    // The sample image carries a 512-byte header, so dropping it leaves the bare ROM.
    Bytes rom(sample.begin() + 512, sample.end());
    rom[0] = 0x78;
    rom[1] = 0x18;
    return rom;
}

// The sample image with entry `from` pointing at entry `to`'s piece.
Bytes sharingSample(std::size_t from, std::size_t to) {
    Bytes image = cli::BuildSampleImage();
    // File position of the sample's table: the 512 header bytes plus the table's ROM offset.
    const std::size_t table = 512 + dialogue::kOriginalTable;
    // Copying entry `to`'s three pointer bytes over entry `from` makes both point at one piece,
    // and `from`'s own piece is no longer listed.
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(table + 3 * to), 3,
                image.begin() + static_cast<std::ptrdiff_t>(table + 3 * from));
    return image;
}

// The sample image with pointers stored in the table's other form, without
// the bits the game ignores: address bit 15 of every `every`-th entry, and
// with `banks` bank bit 7 too (which the scan needs alike in all entries).
Bytes otherFormSample(std::size_t every, bool banks) {
    Bytes image = cli::BuildSampleImage();
    for (std::size_t k = 0; k < dialogue::kOriginalEntries; ++k) {
        const std::size_t at = 512 + dialogue::kOriginalTable + 3 * k;
        if (k % every == 0) {
            // The middle byte's bit 7 is address bit 15 and the third byte's bit 7 is bank bit 7;
            // clearing them gives the table's other form. With every = 1, every entry is changed.
            image[at + 1] &= 0x7F;
        }
        if (banks) {
            image[at + 2] &= 0x7F;
        }
    }
    return image;
}

class DialogueStoreTest : public ::testing::Test {
  protected:
    // Writes the image to the fixture's single path, so each call replaces the previous image.
    std::string write(const Bytes& file) {
        WriteBytes(path(), file);
        return path().string();
    }
    std::filesystem::path path() const { return dir_ / "game.smc"; }

    // Opens, scans and loads; the test fails if any step does.
    void load(DialogueStore& store) {
        // Each step needs the one before: the table is scanned from the opened image and the
        // pieces are loaded from the scanned entries.
        ASSERT_TRUE(store.OpenImage(path().string()).ok());
        ASSERT_TRUE(store.ScanPointerTable().ok());
        const auto loaded = store.LoadPieces();
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }

    std::uint32_t entryAt(const Bytes& file, std::int16_t header, std::uint32_t tableAt,
                          std::size_t k) {
        // The header size and table offset are passed in because the file bytes alone are read
        // here, without a store.
        const std::size_t at = header + tableAt + 3 * k;
        // For example, the bytes 70 CB B5 give ROM offset 0x1ACB70.
        return romimage::LoRomToOffset(file[at], file[at + 1], file[at + 2]);
    }

    TempDir dir_;
};

TEST_F(DialogueStoreTest, HeaderSizeComesFromTheFirstWordAndFindsTheTable) {
    struct Case {
        std::int16_t header;
        std::uint32_t tableAt;
        bool original;
    };
    // Every header size with every table place: the header shifts TableOffset but not which table
    // place is recognised.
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
        // TableOffset is a file position, so it includes the header.
        EXPECT_EQ(store.TableOffset(), static_cast<std::int32_t>(c.tableAt) + c.header);
        EXPECT_EQ(store.IsTableAtOriginalPlace(), c.original);
        EXPECT_EQ(store.RomPath(), path().string());
    }
    // The address as the game keeps it: F6 9B 83, and without the high bits.
    Bytes file = DialogueImage{}.build();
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
    // A path with no file fails.
    EXPECT_FALSE(store.OpenImage((dir_ / "missing.smc").string()).ok());
    // A small file of zeros fails too.
    write(Bytes(0x19000, 0));
    EXPECT_FALSE(store.OpenImage(path().string()).ok());
    // A failed open leaves no path behind.
    EXPECT_TRUE(store.RomPath().empty());
}

TEST(DialogueLayout, OffsetToLoRomSetsTheHighBits) {
    // Cases traced: 0x1ACB70 is bank 0x35, remainder 0x4B70. With bit 7 set in the address and
    // bank bytes this gives 70 CB B5. Likewise 0x12345 is bank 2, remainder 0x2345, giving 45 A3
    // 82.
    for (const auto& [offset, pointer] :
         std::vector<std::pair<std::uint32_t, dialogue::LongPointer>>{
             {0x1ACB70, {0x70, 0xCB, 0xB5}},
             {0x12345, {0x45, 0xA3, 0x82}},
             {0x000000, {0x00, 0x80, 0x80}},
             {0x3FFFFF, {0xFF, 0xFF, 0xFF}}}) {
        EXPECT_EQ(dialogue::OffsetToLoRom(offset), pointer) << offset;
        // The mapping must round-trip, including both ends of the 4 MiB range.
        EXPECT_EQ(romimage::LoRomToOffset(pointer[0], pointer[1], pointer[2]), offset);
    }
}

TEST(DialogueLayout, TableEndsWhereTheBankJumps) {
    struct Case {
        const char* name;
        Bytes table;
        std::size_t entries;
    };
    // Entries are counted while each bank equals the one before or is one more. A jump forward by
    // two, or a step back, ends the table after the last matching entry.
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
        // The scan starts at file position 0 of the given bytes.
        const auto found = dialogue::ScanTable(c.table, 0);
        EXPECT_EQ(found.offsets.size(), c.entries) << c.name;
    }
    // From position 9 of a 10-byte buffer not even one three-byte entry fits, and a start past the
    // end reads none.
    EXPECT_EQ(dialogue::ScanTable(Bytes(10, 0), 9).offsets.size(), 0u);
    EXPECT_EQ(dialogue::ScanTable(Bytes(10, 0), 100).offsets.size(), 0u);
}

TEST(DialogueLayout, BlockIsReadInWholeChunksBeforeTheFileEnds) {
    struct Case {
        std::uint64_t start;
        std::uint64_t fileLength;
        std::size_t chunks;
    };
    // The length counts only 1024-byte chunks that end before the last byte of the file. For
    // example, 0x80000 to 0x100000 spans 512 chunks, but the last one would end exactly at the
    // file end, so 511 are counted. In the same way, 1024 bytes give 0 chunks and 1025 bytes give
    // 1.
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
    // The store's entries must be the offsets the sample was built with, in the same order.
    ASSERT_EQ(store.EntryOffsets().size(), dialogue.entryOffsets.size());
    for (std::size_t k = 0; k < dialogue.entryOffsets.size(); ++k) {
        ASSERT_EQ(store.EntryOffsets()[k], static_cast<std::int32_t>(dialogue.entryOffsets[k]));
    }
    // Nothing but zeros follows the sample's text: no piece after the listed ones.
    EXPECT_EQ(store.Pieces().size(), dialogue.entryOffsets.size());
    // An empty result means the save was not refused.
    EXPECT_FALSE(store.SaveDialogue().has_value());
    // Saving unedited text must reproduce the file exactly.
    EXPECT_EQ(ReadBytes(path()), sample);
    EXPECT_EQ(store.SavedOffsets(), std::vector<std::uint32_t>(dialogue.entryOffsets.begin(),
                                                               dialogue.entryOffsets.end()));
    for (std::size_t k = 0; k < 5; ++k) {
        // A question piece's ByteLength is two bytes more than the space it takes up. Subtracting
        // 2 makes it match the distance to the next saved piece, as in
        // QuestionPieceIsFollowedDirectly, where "Hi^2" has ByteLength 10 but takes 8 bytes.
        EXPECT_EQ(static_cast<std::size_t>(store.Pieces()[k].ByteLength) -
                      (dialogue::IsQuestionPiece(store.Pieces()[k].Text) ? 2 : 0),
                  store.SavedOffsets()[k + 1] - store.SavedOffsets()[k]);
    }
}

TEST_F(DialogueStoreTest, ZerosBeforeABankBoundaryAreNotText) {
    const Bytes sample = cli::BuildSampleImage();
    write(sample);
    DialogueStore store;
    load(store);
    // Read as one block, the zeros in front of a piece at a boundary would be
    // letters "a" at its head; read from its own entry they are not there.
    const auto block = std::span(sample).subspan(512 + kBlock);
    // Decoding from kBlock as one run turns zero words into "a", because word 0 is "a" in words().
    const auto asOneBlock = dialogue::SplitPieces(dialogue::DecodeTextBlock(block));
    std::size_t boundaries = 0;
    for (std::size_t k = 1; k < store.EntryOffsets().size(); ++k) {
        const auto at = static_cast<std::uint32_t>(store.EntryOffsets()[k]);
        const auto before = static_cast<std::uint32_t>(store.EntryOffsets()[k - 1]);
        // Only entries that start exactly on a bank boundary with a gap after the previous piece
        // are checked; any other entry decodes the same both ways.
        if (at % dialogue::kBankSize != 0 ||
            before + store.Pieces()[k - 1].loaded.bytes.size() == at) {
            continue;
        }
        ++boundaries;
        // The gap in bytes: every two zero bytes become one leading "a" in the one-block decoding.
        const std::size_t zeros = at - before - store.Pieces()[k - 1].loaded.bytes.size();
        EXPECT_EQ(asOneBlock[k], std::u16string(zeros / 2, u'a') + store.Pieces()[k].Text);
    }
    // The sample must contain at least one such boundary, or the loop proves nothing.
    EXPECT_GE(boundaries, 1u);
}

TEST_F(DialogueStoreTest, AnEditKeepsTheCodeTextOfItsPiece) {
    write(cli::BuildSampleImage());
    DialogueStore store;
    load(store);
    const auto& pieces = store.Pieces();
    // Picks the first piece whose loaded form has code groups.
    const auto withCode = std::find_if(pieces.begin(), pieces.end(), [](const auto& piece) {
        return !piece.loaded.groups.empty();
    });
    ASSERT_NE(withCode, pieces.end());
    const std::size_t k = static_cast<std::size_t>(withCode - pieces.begin());
    // The expected bytes are the loaded bytes without their two-byte end word, followed by "~Yes"
    // with a new end word. The code bytes stay as they were loaded, not re-encoded from Text.
    Bytes expected = withCode->loaded.bytes;
    expected.resize(expected.size() - 2);
    const Bytes added = testsupport::StoredWords(words(u"~Yes"));
    expected.insert(expected.end(), added.begin(), added.end());

    store.SetPieceText(k, withCode->Text + u"~Yes");
    ASSERT_FALSE(store.SaveDialogue().has_value());
    DialogueStore again;
    load(again);
    // A fresh store reads the saved file back.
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
    // The trailing empty line is given here; in OnlyEntriesWhoseBytesChangeAreCountedAndRewritten,
    // leaving it out makes no change to the stored bytes.
    store.SetPieceText(0, u"Hi^2\r\n\r\n");
    store.SetPieceText(1, u"No");
    store.SetPieceText(2, u"Ok");
    ASSERT_FALSE(store.SaveDialogue().has_value());
    // The question takes 8 bytes and "No" takes 6, so the pieces sit at +0, +8 and +14 with no
    // gap.
    EXPECT_EQ(store.SavedOffsets(), (std::vector<std::uint32_t>{kBlock, kBlock + 8, kBlock + 14}));
    EXPECT_EQ(store.Pieces()[0].ByteLength, 10);
    EXPECT_EQ(store.Pieces()[1].ByteLength, 6);
    EXPECT_EQ(store.Pieces()[2].ByteLength, 6);
    const Bytes file = ReadBytes(path());
    for (std::size_t k = 0; k < 3; ++k) {
        // Each table entry in the file must hold the offset the store reports for it.
        EXPECT_EQ(entryAt(file, 512, dialogue::kMovedTable, k), store.SavedOffsets()[k]);
    }
    EXPECT_EQ(Bytes(file.begin() + 512 + kBlock, file.begin() + 512 + kBlock + 8),
              testsupport::StoredWords(question(u"Hi", 2)));
}

TEST_F(DialogueStoreTest, ShorterTextFreesItsBytesForALongerOneLater) {
    // The text has 20 free bytes after it, then something else.
    DialogueImage setup;
    setup.listed = DialogueImage::inARow(kBlock, {words(u"Hello~there"), words(u"Bye")});
    // "Hello~there" is 24 bytes and "Bye" is 8, so the listed text ends 32 bytes in. The 0x5A5A
    // word placed 20 bytes later, at kBlock + 52, marks the end of the free space.
    const std::uint32_t end = kBlock + 24 + 8;
    setup.other = {{end + 20, {0x5A5A}}};
    write(setup.build());
    const Bytes original = ReadBytes(path());
    DialogueStore store;
    load(store);

    store.SetPieceText(0, u"Hi");
    ASSERT_FALSE(store.SaveDialogue().has_value());
    Bytes file = ReadBytes(path());
    const std::size_t block = 512 + kBlock;
    // "Hi" (6 bytes) followed directly by "Bye" (8 bytes): "Bye" moves forward to close the gap.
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
    store.SetPieceText(0, u"Hello~there~you~three");  // 44 bytes: 52 in all, 52 free
    ASSERT_FALSE(store.SaveDialogue().has_value());
    // The new text is 21 characters plus its end word, 44 bytes, so "Bye" follows at +44. 44 + 8 =
    // 52 fills the space up to the 0x5A5A word exactly.
    EXPECT_EQ(store.SavedOffsets()[1], kBlock + 44);

    // One letter more does not fit: refused, nothing written.
    const Bytes before = ReadBytes(path());
    // One more letter makes 46 + 8 = 54 bytes, two more than the 52 free (0x34 bytes), so the save
    // is refused.
    store.SetPieceText(0, u"Hello~there~you~threee");
    const auto refusal = store.SaveDialogue();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message,
              "The dialogue needs 54 bytes, but only 52 bytes are free for it (ROM 0x1B0000 to "
              "0x1B0034). Nothing was saved.");
    EXPECT_EQ(ReadBytes(path()), before);
    // Confirms that the earlier saves changed the file, so the unchanged file above shows a
    // refusal and not a save that did nothing.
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
        // The middle byte's bit 7 is address bit 15 and the third byte's bit 7 is bank bit 7;
        // these are cleared in every entry.
        file[512 + setup.tableAt + 3 * k + 1] &= 0x7F;
        file[512 + setup.tableAt + 3 * k + 2] &= 0x7F;
    }
    write(file);
    DialogueStore store;
    load(store);
    // A longer text moves entries 2 and 3, and AddEntry adds a fifth entry, so new pointers are
    // written.
    store.SetPieceText(1, u"Twenty~two");
    store.AddEntry();
    ASSERT_FALSE(store.SaveDialogue().has_value());

    const Bytes saved = ReadBytes(path());
    for (std::size_t k = 0; k < setup.listed.size() + 1; ++k) {
        // The four original entries and the added one must all be written in the cleared form.
        EXPECT_EQ(saved[512 + setup.tableAt + 3 * k + 1] & 0x80, 0) << k;
        EXPECT_EQ(saved[512 + setup.tableAt + 3 * k + 2] & 0x80, 0) << k;
    }
    DialogueStore reopened;
    load(reopened);
    // All five entries must be found again; a set high bit would end the scan early.
    EXPECT_EQ(reopened.EntryOffsets().size(), setup.listed.size() + 1);
    // InFormOf takes the high bits from the second pointer: with both clear there, 70 CB B5
    // becomes 70 4B 35.
    EXPECT_EQ(dialogue::InFormOf({0x70, 0xCB, 0xB5}, {0x00, 0x10, 0x36}),
              (dialogue::LongPointer{0x70, 0x4B, 0x35}));
}

TEST_F(DialogueStoreTest, EntriesSharingAPieceKeepSharingIt) {
    DialogueImage setup;
    setup.listed = DialogueImage::inARow(kBlock, {words(u"Same"), words(u"Other"), words(u"Last")});
    // The copied element has entry 0's offset, so the table gets four entries with entries 0 and 2
    // at kBlock. "Last" becomes entry 3.
    setup.listed.insert(setup.listed.begin() + 2, setup.listed[0]);  // entry 2 shows entry 0's text
    write(setup.build());
    const Bytes original = ReadBytes(path());
    DialogueStore store;
    load(store);
    // The shared piece is stored once, so saving unchanged text leaves the file as it was.
    ASSERT_FALSE(store.SaveDialogue().has_value());
    EXPECT_EQ(ReadBytes(path()), original);

    // Once one of them says something else, it has a piece of its own.
    store.SetPieceText(2, u"Changed");
    ASSERT_FALSE(store.SaveDialogue().has_value());
    EXPECT_EQ(store.SavedOffsets()[0], kBlock);
    // Entry 0 keeps kBlock and entry 2 gets its own offset.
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
    // "Hello" (12 bytes) starting 32 bytes before the boundary ends 20 bytes before it.
    // "World~and~you" takes 28 bytes and "End" follows it at boundary + 28.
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
    ASSERT_FALSE(store.SaveDialogue().has_value());
    // Saving unedited text must not close the gap before the boundary.
    EXPECT_EQ(ReadBytes(path()), original);

    struct Case {
        std::u16string first;
        std::uint32_t second;  // where piece 1 goes
    };
    // Piece 1 moves before the boundary only when its 28 bytes fit there. "Hi" ends 26 bytes
    // before the boundary and "Hello~again" (24 bytes) ends 8 bytes before it, so in both piece 1
    // stays at the boundary. The empty text's end word alone ends 30 bytes before the boundary, so
    // piece 1 moves to boundary - 30. "Hello" sends it back to the boundary.
    for (const Case& c : {Case{u"Hi", boundary}, Case{u"Hello~again", boundary},
                          Case{u"", boundary - 30}, Case{u"Hello", boundary}}) {
        SCOPED_TRACE(std::string(c.first.begin(), c.first.end()));
        store.SetPieceText(0, c.first);
        ASSERT_FALSE(store.SaveDialogue().has_value());
        EXPECT_EQ(store.SavedOffsets()[1], c.second);
        const Bytes file = ReadBytes(path());
        // The first piece takes two bytes per character plus its two-byte end word.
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
    // An empty result means the move succeeded.
    ASSERT_FALSE(store.MoveTable().has_value());
    EXPECT_FALSE(store.IsTableAtOriginalPlace());
    // File position: ROM 0x1ACB70 plus the 512 header bytes.
    EXPECT_EQ(store.TableOffset(), 0x1ACD70);
    EXPECT_EQ(store.TableAddress(), (dialogue::LongPointer{0x70, 0xCB, 0xB5}));

    const Bytes file = ReadBytes(path());
    Bytes expected = sample;
    // The old table, from file position 0x19DF6 (512 + 0x19BF6) through 0x1ABBD, is 3528 bytes and
    // must be zeroed. These are the same 3528 bytes copied below.
    std::fill(expected.begin() + 0x19DF6, expected.begin() + 0x1ABBD + 1, 0);
    // The table address is written in two places in the file, and both must hold the new pointer.
    for (std::size_t at : {0x19599u, 0x195A3u}) {
        expected[at] = 0x70;
        expected[at + 1] = 0xCB;
        expected[at + 2] = 0xB5;
    }
    // The table's bytes are copied unchanged to the new place.
    std::copy(sample.begin() + 0x19DF6, sample.begin() + 0x19DF6 + 3528,
              expected.begin() + 0x1ACD70);
    EXPECT_EQ(file, expected);

    DialogueStore again;
    load(again);
    EXPECT_FALSE(again.IsTableAtOriginalPlace());
    // Reloading from the moved table must find the same entries.
    EXPECT_EQ(again.EntryOffsets(), store.EntryOffsets());
    // Moved once, not again.
    EXPECT_TRUE(again.MoveTable().has_value());
}

TEST_F(DialogueStoreTest, AddedEntryFollowsTheLastListedPiece) {
    // Listed text, 64 free bytes, then a piece no entry points at.
    DialogueImage setup;
    setup.tableAt = dialogue::kMovedTable;
    setup.listed = DialogueImage::inARow(kBlock, {words(u"One"), words(u"Two")});
    // "One" and "Two" take 8 bytes each, and the unlisted piece starts 64 bytes after them.
    setup.other = {{kBlock + 16 + 64, words(u"Orphan")}};
    write(setup.build());
    DialogueStore store;
    load(store);
    ASSERT_EQ(store.Pieces().size(), 3u);
    // The 64 zero bytes before the unlisted piece load as 32 letters "a" at its head, because the
    // piece after the last listed one is read from where that one ends.
    EXPECT_EQ(store.Pieces()[2].Text, std::u16string(32, u'a') + u"Orphan");

    store.AddEntry();
    ASSERT_EQ(store.EntryOffsets().size(), 3u);
    // Until it is saved, an added entry holds kNewEntry instead of an offset.
    EXPECT_EQ(store.EntryOffsets()[2], dialogue::kNewEntry);
    EXPECT_EQ(store.Pieces()[2].Text, u"New");
    // The added piece goes in before the unlisted piece, which now has index 3.
    EXPECT_EQ(store.Pieces()[3].Text.substr(32), u"Orphan");
    ASSERT_FALSE(store.SaveDialogue().has_value());
    // It is saved right after "Two", in the free zeros.
    EXPECT_EQ(store.SavedOffsets()[2], kBlock + 16);

    DialogueStore again;
    load(again);
    ASSERT_EQ(again.EntryOffsets().size(), 3u);
    EXPECT_EQ(again.Pieces()[2].Text, u"New");
    // The leading "a" count changes, since "New" now takes some of the zeros, so only the tail is
    // compared.
    EXPECT_EQ(again.Pieces()[3].Text.substr(again.Pieces()[3].Text.size() - 6), u"Orphan");
}

TEST_F(DialogueStoreTest, TableMayNotGrowIntoTheText) {
    // Room for exactly two entries between the moved table and the text.
    DialogueImage setup;
    setup.tableAt = dialogue::kMovedTable;
    // Two three-byte entries fill the 6 bytes before the text, and a third would need 9.
    const std::uint32_t text = dialogue::kMovedTable + 6;
    setup.listed = DialogueImage::inARow(text, {words(u"One"), words(u"Two")});
    write(setup.build());
    const Bytes before = ReadBytes(path());
    DialogueStore store;
    load(store);
    store.AddEntry();
    const auto refusal = store.SaveDialogue();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message,
              "The pointer table needs 9 bytes at ROM 0x1ACB70, but only 6 bytes are free before "
              "the text at ROM 0x1ACB76. Nothing was saved.");
    // The refused save leaves the file untouched.
    EXPECT_EQ(ReadBytes(path()), before);

    // At its original place the table holds no more than it was made for.
    write(cli::BuildSampleImage());
    DialogueStore sample;
    load(sample);
    sample.AddEntry();
    // At the original place there is no room to grow, so the sample with one more entry is refused
    // and the file stays as it was built.
    ASSERT_TRUE(sample.SaveDialogue().has_value());
    EXPECT_EQ(ReadBytes(path()), cli::BuildSampleImage());
}

TEST_F(DialogueStoreTest, TextTheGameCannotStoreIsRefusedWithItsEntry) {
    const Bytes sample = cli::BuildSampleImage();
    write(sample);
    DialogueStore store;
    load(store);
    store.SetPieceText(3, u"Hello=there");
    store.SetPieceText(7, u"a b");
    const auto refusal = store.SaveDialogue();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message,
              "Entry 3 holds the character \"=\" (U+003D), which the game cannot store. Nothing "
              "was saved.");
    EXPECT_EQ(refusal->entry, 3u);
    // The position is the index of "=" in "Hello=there".
    EXPECT_EQ(refusal->position, 5u);
    EXPECT_EQ(ReadBytes(path()), sample);
    // Moving the table saves too, so it is refused the same way.
    EXPECT_TRUE(store.MoveTable().has_value());
    EXPECT_EQ(ReadBytes(path()), sample);
    // The refused move leaves the store's table where it was.
    EXPECT_TRUE(store.IsTableAtOriginalPlace());
}

TEST_F(DialogueStoreTest, BrokenTablesLoadNothing) {
    struct Case {
        const char* name;
        std::vector<DialogueImage::Placed> listed;
        const char* message;
    };
    // The message's block start is the first entry's offset, and its length comes from
    // BlockLength. For the second case the first entry is at 0x1B0010, file position 0x1B0210 in a
    // 0x200200-byte file, so 319 chunks (0x4FC00 bytes) reach 0x1FFC10.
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
        // Opening and scanning succeed; only loading the pieces fails.
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error(), c.message);
        // A failed load keeps no pieces, and the store reports nothing loaded.
        EXPECT_TRUE(store.Pieces().empty());
        EXPECT_FALSE(store.loaded());
        const auto refusal = store.SaveDialogue();
        ASSERT_TRUE(refusal.has_value());
        // With nothing loaded, a save is refused before any text is looked at.
        EXPECT_EQ(refusal->message, "No dialogue is loaded, so there is nothing to save.");
    }
}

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
    // sampleRom begins with nonzero program bytes, so the bare ROM can be told apart from a headed
    // file.
    Bytes headerless = sampleRom();
    cases.push_back({"no copier header", headerless});
    // A header of all zeros in front of that same ROM.
    Bytes zeroHeader(512, 0);
    zeroHeader.insert(zeroHeader.end(), headerless.begin(), headerless.end());
    cases.push_back({"copier header of zeros", zeroHeader});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.image);
        DialogueStore store;
        load(store);
        // Every variant must yield the full table; a scan cut short by the changed pointer form
        // would fail here.
        ASSERT_EQ(store.EntryOffsets().size(), dialogue::kOriginalEntries);
        EXPECT_TRUE(store.TableDamage().empty());
        // Every text stored again as it is, as a script import does.
        for (std::size_t k = 0; k < store.EntryOffsets().size(); ++k) {
            // Setting each text to itself must count as no change.
            store.SetPieceText(k, std::u16string(store.Pieces()[k].Text));
        }
        ASSERT_FALSE(store.SaveDialogue().has_value());
        // No bytes written, and no entry counted as changed.
        EXPECT_FALSE(store.LastSave().wrote);
        EXPECT_EQ(store.LastSave().changedEntries, 0u);
        EXPECT_EQ(ReadBytes(path()), c.image);
    }
}

TEST_F(DialogueStoreTest, OnlyEntriesWhoseBytesChangeAreCountedAndRewritten) {
    const Bytes image = sharingSample(3, 50);
    write(image);
    DialogueStore store;
    load(store);
    const std::u16string shared = store.Pieces()[50].Text;
    ASSERT_EQ(store.Pieces()[3].Text, shared);
    // The piece both entries show lies at entry 50's offset.
    const auto at50 = static_cast<std::size_t>(store.EntryOffsets()[50]);

    // Entry 50 gets a text of its own; entry 3 keeps the shared piece. What
    // lies before that piece is not touched.
    store.SetPieceText(50, u"A~new~text.");
    ASSERT_FALSE(store.SaveDialogue().has_value());
    EXPECT_TRUE(store.LastSave().wrote);
    EXPECT_EQ(store.LastSave().changedEntries, 1u);
    Bytes saved = ReadBytes(path());
    // Entry 50's pointer starts 150 bytes into the table (3 * 50), and everything before it must
    // be unchanged.
    EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 512 + dialogue::kOriginalTable + 150,
                           image.begin()));
    // The block from kBlock through the end of the shared piece must keep its bytes, because entry
    // 3 still points there.
    const std::size_t sharedEnd = 512 + at50 + store.Pieces()[3].loaded.bytes.size();
    EXPECT_TRUE(std::equal(saved.begin() + 512 + kBlock,
                           saved.begin() + static_cast<std::ptrdiff_t>(sharedEnd),
                           image.begin() + 512 + kBlock));
    DialogueStore reopened;
    load(reopened);
    EXPECT_EQ(reopened.Pieces()[3].Text, shared);
    EXPECT_EQ(reopened.Pieces()[50].Text, u"A~new~text.");
    // The piece after the edited one must still read the same.
    EXPECT_EQ(reopened.Pieces()[51].Text, store.Pieces()[51].Text);

    // Saving again without an edit writes nothing: the store knows what the
    // image now holds.
    ASSERT_FALSE(store.SaveDialogue().has_value());
    EXPECT_FALSE(store.LastSave().wrote);
    EXPECT_EQ(ReadBytes(path()), saved);

    // A text that reads differently but is stored alike is no change: a
    // question's empty line after "^2" is implied.
    const auto question = std::find_if(
        store.Pieces().begin(), store.Pieces().end(), [](const dialogue::TextPiece& piece) {
            return dialogue::IsQuestionPiece(piece.Text) && piece.Text.ends_with(u"\r\n\r\n");
        });
    ASSERT_NE(question, store.Pieces().end());
    const auto q = static_cast<std::size_t>(question - store.Pieces().begin());
    // Removing the question's trailing "\r\n\r\n" leaves its stored bytes the same, so only the
    // edit to entry 7 counts.
    store.SetPieceText(q, question->Text.substr(0, question->Text.size() - 4));
    store.SetPieceText(7, store.Pieces()[7].Text + u"!");
    ASSERT_FALSE(store.SaveDialogue().has_value());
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
    // One copy with a 512-byte header and one without, in separate directories.
    const auto headed = testsupport::WriteImage(dir_ / "game.smc", rom);
    const auto bare =
        testsupport::WriteImage(other / "GAME.SFC", rom, testsupport::CopierHeader::Without);
    DialogueStore withHeader;
    DialogueStore without;
    // Both stores go through the same open, scan and load, differing only in header size.
    for (auto& [store, image, header] :
         {std::tuple{&withHeader, headed, 512}, std::tuple{&without, bare, 0}}) {
        ASSERT_TRUE(store->OpenImage(image.string()).ok());
        EXPECT_EQ(store->HeaderSize(), header);
        // The table's file position differs by exactly the header.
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
    // Both files must hold identical ROM bytes, with the headed copy's 512 header bytes all zero.
    auto sameRom = [&] {
        const Bytes a = ReadBytes(headed);
        const Bytes b = ReadBytes(bare);
        ASSERT_EQ(a.size(), b.size() + 512);
        EXPECT_TRUE(std::equal(b.begin(), b.end(), a.begin() + 512));
        EXPECT_TRUE(std::all_of(a.begin(), a.begin() + 512, [](std::uint8_t x) { return x == 0; }));
    };
    for (DialogueStore* store : {&withHeader, &without}) {
        store->SetPieceText(5, u"Edited~in~both.");
        // The same edit saved into each file.
        ASSERT_FALSE(store->SaveDialogue().has_value());
    }
    sameRom();
    // Confirms that the edit actually reached the file.
    EXPECT_NE(ReadBytes(bare), rom);
    for (DialogueStore* store : {&withHeader, &without}) {
        ASSERT_FALSE(store->MoveTable().has_value());
    }
    sameRom();
    // Without a header the file position equals the ROM offset.
    EXPECT_EQ(without.TableOffset(), static_cast<std::int32_t>(dialogue::kMovedTable));
    for (DialogueStore* store : {&withHeader, &without}) {
        ASSERT_FALSE(store->AddEntry().has_value());
        ASSERT_FALSE(store->SaveDialogue().has_value());
    }
    sameRom();
    DialogueStore reopened;
    // A fresh store reads the bare file after all three actions.
    ASSERT_TRUE(reopened.OpenImage(bare.string()).ok() && reopened.ScanPointerTable().ok() &&
                reopened.LoadPieces().ok());
    EXPECT_EQ(reopened.EntryOffsets().size(), dialogue::kOriginalEntries + 1);
    EXPECT_EQ(reopened.Pieces()[5].Text, u"Edited~in~both.");
    // The added entry comes after the kOriginalEntries entries and is saved with the text "New".
    EXPECT_EQ(reopened.Pieces()[dialogue::kOriginalEntries].Text, u"New");
}

TEST(DialogueLayout, ATableCutShortByADamagedEntryIsTold) {
    // Five entries in bank B6, then what follows them.
    auto table = [](const Bytes& after) {
        Bytes bytes;
        for (std::uint8_t k = 0; k < 5; ++k) {
            // Entry k points at address k * 16 in bank B6.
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
    // An all-zero entry after the table ends it quietly. Nonzero bytes whose bank does not follow
    // B6, or a file that ends inside an entry, are reported as damage at entry 5, at file position
    // 0x0F (5 * 3 bytes).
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
        // However the table ends, the five good entries are kept.
        EXPECT_EQ(found.offsets.size(), 5u);
        EXPECT_EQ(dialogue::TableDamage(found, 0, 0), c.damage);
    }
    // A whole table ends where it ends, whatever follows it.
    Bytes whole;
    // A table of exactly kOriginalEntries entries is complete.
    for (std::size_t k = 0; k < dialogue::kOriginalEntries; ++k) {
        whole.insert(whole.end(), {0x00, 0x80, 0xB6});
    }
    whole.insert(whole.end(), {0x12, 0x34, 0x56});
    const auto all = dialogue::ScanTable(whole, 0);
    EXPECT_EQ(all.offsets.size(), dialogue::kOriginalEntries);
    // Bytes after a full table are not taken as damage.
    EXPECT_EQ(dialogue::TableDamage(all, 0, 0), "");
}

TEST_F(DialogueStoreTest, ADamagedTableIsReadButNeverWritten) {
    Bytes image = cli::BuildSampleImage();
    // Entry 5's bank byte becomes 00, so the scan stops after entry 4 and reports the damage.
    image[512 + dialogue::kOriginalTable + 3 * 5 + 2] = 0x00;  // entry 5's bank
    const std::string damage =
        "The pointer table seems damaged at entry 5 (bytes C0 82 00 at file position 0x019E05: "
        "bank 00 does not follow bank B6 of entry 4); 5 entries were read.";
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved table" : "table at its place");
        Bytes file = image;
        if (moved) {
            // Only entries 0 to 5 are copied to the moved place; entry 5 still has the damaged
            // bank.
            std::copy_n(image.begin() + 512 + dialogue::kOriginalTable, 3 * 6,
                        file.begin() + 512 + dialogue::kMovedTable);
            for (const std::uint32_t at :
                 {dialogue::kTableAddressAt, dialogue::kTableAddressCopyAt}) {
                // Both address spots point at the moved table.
                std::copy(dialogue::kMovedTableAddress.begin(), dialogue::kMovedTableAddress.end(),
                          file.begin() + 512 + at);
            }
        }
        write(file);
        DialogueStore store;
        load(store);
        EXPECT_EQ(store.EntryOffsets().size(), 5u);
        // The damaged entry is 15 bytes into the table: 0x19DF6 + 0xF at the original place, and
        // 0x1ACD70 + 0xF at the moved one.
        const std::string at = moved ? "0x1ACD7F" : "0x019E05";
        const std::string told = std::string(damage).replace(damage.find("0x019E05"), 8, at);
        EXPECT_EQ(store.TableDamage(), told);
        store.SetPieceText(1, u"Edited");
        const auto saved = store.SaveDialogue();
        ASSERT_TRUE(saved.has_value());
        // Each action repeats the damage message and adds its own refusal.
        EXPECT_EQ(saved->message, told + " Nothing was saved.");
        const auto movedTable = store.MoveTable();
        ASSERT_TRUE(movedTable.has_value());
        EXPECT_EQ(movedTable->message, told + " The table was not moved; nothing was saved.");
        const auto added = store.AddEntry();
        ASSERT_TRUE(added.has_value());
        EXPECT_EQ(added->message, told + " No entry was added.");
        // The refused AddEntry leaves the entry count at five.
        EXPECT_EQ(store.EntryOffsets().size(), 5u);
        // No action wrote to the damaged image.
        EXPECT_EQ(ReadBytes(path()), file);
    }
}

}  // namespace
