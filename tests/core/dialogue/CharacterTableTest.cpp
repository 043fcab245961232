// The user's character table beside the image: how it is read, how the codec
// reads and writes its characters, and what the store does with a table it
// has to refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dialogue/CharacterTable.h"
#include "core/dialogue/DialogueScript.h"
#include "core/dialogue/DialogueTestImages.h"
#include "core/dialogue/TextCodec.h"
#include "core/dialogue/Utf.h"
#include "support/DialogueReference.h"
#include "support/TempDir.h"

namespace {

using namespace dialoguetest;
using dialogue::CharacterTable;
using testsupport::StoredWords;

// The two characters twoLetters maps; the tests below also spell them as UTF-8 bytes in table
// lines, and CharacterOf confirms the match.
constexpr char16_t kEAcute = u'\u00E9';
constexpr char16_t kUUmlaut = u'\u00FC';

// A table built in code, mapping codes 0x00C6 and 0x0100, for codec tests that need no file.
CharacterTable twoLetters() {
    CharacterTable table;
    table.add(0x00C6, kEAcute);
    table.add(0x0100, kUUmlaut);
    return table;
}

TEST(CharacterTable, ReadsEitherLetterCaseAndEitherLineEnd) {
    // The text starts with a UTF-8 byte order mark, writes one code in lower case, mixes CRLF and
    // LF endings and has blank lines, and still gives exactly three entries.
    const auto table = dialogue::ReadCharacterTable(
        "\xEF\xBB\xBF"
        "00c6=\xC3\xA9\r\n\r\n0100=\xC3\xBC\n\n027F=\xE2\x82\xAC",
        "game.tbl");
    ASSERT_TRUE(table.ok()) << table.error();
    EXPECT_EQ(table->size(), 3u);
    EXPECT_EQ(table->CharacterOf(0x00C6), kEAcute);
    EXPECT_EQ(table->CodeOf(kUUmlaut), 0x0100);
    EXPECT_EQ(table->CharacterOf(0x027F), u'\u20AC');
    // A code or a character the table does not hold gives an empty optional; an empty text reads
    // as an empty table, not as an error.
    EXPECT_FALSE(table->CharacterOf(0x00C7).has_value());
    EXPECT_FALSE(table->CodeOf(u'a').has_value());
    EXPECT_TRUE(dialogue::ReadCharacterTable("", "game.tbl")->empty());
}

// Each text is refused as a whole, and the message gives the file, then the line counted from 1
// with blank lines included, then the reason.
TEST(CharacterTable, RefusesEachKindOfBadLineWithItsLine) {
    struct Case {
        std::string text;
        std::size_t line;
        std::string why;
    };
    const std::string form =
        "The line is not of the form XXXX=c: four hexadecimal digits, \"=\" and one character.";
    const std::string good = "00C6=\xC3\xA9\r\n\r\n";  // lines 1 and 2
    // Characters the editor's texts use for purposes of their own; the message quotes each one.
    const auto reserved = [](const char* shown) {
        return "The character " + std::string(shown) +
               " has a meaning of its own in the editor's texts.";
    };
    // Codes 0280 and FFFF lie past 027F, the last code named in the message. A code the game
    // already uses for a character or the page break is refused, as is a character the game
    // already writes with a code. A second CR before the line end leaves U+000D as the character,
    // which counts as reserved, while a tab is refused as a control character. A repeated
    // character or code names the line where it was first given.
    const std::vector<Case> cases = {
        {"00C6\xC3\xA9", 1, form},
        {good + "C6=\xC3\xBC", 3, form},
        {good + "00C7=", 3, form},
        {good + "00C7=\xC3\xBC\xC3\xBC", 3, form},
        {good + "00G7=\xC3\xBC", 3, form},
        {good + "00C7 =\xC3\xBC", 3, form},
        {good + "00C7=\xC3\xBC ", 3, form},
        {good + "00C7=\xFC", 3, "The line is not UTF-8 text."},
        {"00C7=\xF0\x9F\x98\x80", 1,
         "The character \"\xF0\x9F\x98\x80\" (U+01F600) lies outside the Basic Multilingual "
         "Plane; the editor takes characters up to U+FFFF."},
        {good + "0280=\xC3\xBC", 3,
         "The code 0280 is past 027F, the last code the game's font has a glyph for."},
        {"FFFF=\xC3\xBC", 1,
         "The code FFFF is past 027F, the last code the game's font has a glyph for."},
        {good + "0000=\xC3\xBC", 3, "The code 0000 is already the character \"a\" (U+0061)."},
        {"0073=\xC3\xBC", 1, "The code 0073 is already the character \"\xC2\xB9\" (U+00B9)."},
        {"00a2=\xC3\xBC", 1, "The code 00A2 is already the page break."},
        {"00B1=\xC3\xBC", 1, "The code 00B1 is already the character \"~\" (U+007E)."},
        {"00BB=\xC3\xBC", 1, "The code 00BB is already the character \"9\" (U+0039)."},
        {good + "00C7=a", 3, "The character \"a\" (U+0061) is already written as the code 0000."},
        {"00C7=\xE2\x80\x99", 1,
         "The character \"\xE2\x80\x99\" (U+2019) is already written as the code 003F."},
        {"00C7=\xC2\xBA", 1,
         "The character \"\xC2\xBA\" (U+00BA) is already written as the code 003B."},
        {good + "00C7= ", 3, reserved("\" \" (U+0020)")},
        {"00C7=~", 1, reserved("\"~\" (U+007E)")},
        {"00C7==", 1, reserved("\"=\" (U+003D)")},
        {"00C7=#", 1, reserved("\"#\" (U+0023)")},
        {"00C7=^", 1, reserved("\"^\" (U+005E)")},
        {"00C7=*", 1, reserved("\"*\" (U+002A)")},
        {"00C7=|", 1, reserved("\"|\" (U+007C)")},
        {"00C7={", 1, reserved("\"{\" (U+007B)")},
        {"00C7=}", 1, reserved("\"}\" (U+007D)")},
        {good + "00C7=\r\r\n", 3, reserved("U+000D")},
        {"00C7=\t", 1, "The character U+0009 is a control character, which a text cannot show."},
        {good + "00C7=\xC3\xA9", 3,
         "The character \"\xC3\xA9\" (U+00E9) was already given on line 1."},
        {good + "00c6=\xC3\xBC", 3, "The code 00C6 was already given on line 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The path passed in only shows as the message's prefix here.
        const auto table = dialogue::ReadCharacterTable(c.text, "/roms/game.tbl");
        ASSERT_FALSE(table.ok());
        EXPECT_EQ(table.error(), "/roms/game.tbl, line " + std::to_string(c.line) + ": " + c.why);
    }
}

TEST(CharacterTable, TheFileBesideTheImageIsFoundInAnyLetterCase) {
    TempDir dir;
    const std::string image = (dir / "game.smc").string();
    // CharacterTablePath gives the image's base name with .tbl, and a table that does not exist
    // loads as an empty table.
    EXPECT_EQ(dialogue::CharacterTablePath(image), (dir / "game.tbl").string());
    const auto missing = dialogue::LoadCharacterTable(dialogue::CharacterTablePath(image));
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(missing->empty());

    WriteBytes(dir / "GAME.TBL", testsupport::BytesOf("00C6=\xC3\xA9\r\n"));
    // Once GAME.TBL exists, the lookup returns that name, so the file is found whatever its letter
    // case.
    const std::string path = dialogue::CharacterTablePath(image);
    EXPECT_EQ(std::filesystem::path(path).filename().string(), "GAME.TBL");
    const auto table = dialogue::LoadCharacterTable(path);
    ASSERT_TRUE(table.ok()) << table.error();
    EXPECT_EQ(table->CodeOf(kEAcute), 0x00C6);
}

TEST(CharacterTable, TheCodecReadsAndWritesItsCharactersAndLeavesTheRest) {
    const CharacterTable table = twoLetters();
    // "=you" "é" 0x00C7 "ü": a code the table does not name stays code text.
    const Bytes stored = StoredWords({0xFFFD, 0x0004, 0x0009, 0x00C6, 0x00C7, 0x0100, 0xFFFF});
    const auto read = dialogue::DecodeStoredText(stored, &table);
    EXPECT_EQ(read.text, u"=you\u00E9C700\u00FC***");
    EXPECT_EQ(read.groups, (std::vector<dialogue::CodeGroup>{{5, 0x00C7}}));
    EXPECT_EQ(dialogue::DecodeStoredText(stored).text, u"=youC600C7000001***");
    EXPECT_EQ(dialogue::CodeToText(0x00C6, &table), u"\u00E9");
    EXPECT_EQ(dialogue::CharToCode(kUUmlaut, &table), 0x0100);
    EXPECT_FALSE(dialogue::CharToCode(kUUmlaut).has_value());

    // "Caf" takes codes 0x1C, 0x00 and 0x05, "~" takes 0xB1, and é and ü take the table's codes.
    const Bytes written = StoredWords({0x1C, 0x00, 0x05, 0x00C6, 0xB1, 0x0100});
    EXPECT_EQ(dialogue::EncodeText(u"Caf\u00E9~\u00FC", &table), written);
    // MeasurePiece counts two bytes more than the encoded words, the room for the end word 0xFFFF
    // that EncodePieceForSave appends.
    EXPECT_EQ(dialogue::MeasurePiece(u"Caf\u00E9~\u00FC", &table), written.size() + 2);
    const auto saved = dialogue::EncodePieceForSave(u"Caf\u00E9", {}, &table);
    ASSERT_FALSE(saved.refusal.has_value());
    EXPECT_EQ(saved.bytes, StoredWords({0x1C, 0x00, 0x05, 0x00C6, 0xFFFF}));
    // Without the table the game has no word for it.
    const auto refused = dialogue::EncodePieceForSave(u"Caf\u00E9", {});
    ASSERT_TRUE(refused.refusal.has_value());
    // The refusal points at position 3, the é, the first character with no code.
    EXPECT_EQ(refused.refusal->position, 3u);
}

// Three entries; entry 1 is "Caf" and the code 00C6.
DialogueImage cafeImage() {
    DialogueImage setup;
    // The three entries are placed one after another from kBlock.
    setup.listed = DialogueImage::inARow(
        kBlock, {words(u"Hello"), {0x1C, 0x00, 0x05, 0x00C6, 0xFFFF}, words(u"Bye")});
    return setup;
}

TEST_F(DialogueStoreTest, TableCharactersAreShownAndSavedAsTheirCodes) {
    DialogueImage setup = cafeImage();
    write(setup.build());
    // A valid game.tbl beside the image is read when the store loads: no problem is reported and
    // code 0x00C6 shows as its character.
    WriteBytes(dir_ / "game.tbl", testsupport::BytesOf("00C6=\xC3\xA9\r\n0100=\xC3\xBC\r\n"));
    DialogueStore store;
    load(store);
    EXPECT_EQ(store.CharacterTableProblem(), "");
    EXPECT_EQ(store.Pieces()[1].Text, u"Caf\u00E9");
    // The same length as "Bye": every piece keeps its place.
    ASSERT_TRUE(store.EditText(2, u"N\u00FC\u00E9").ok());
    // 2 bytes times (6 + 5 + 4) words: "Hello" and its end word, entry 1's five words, then three
    // characters and the end word for entry 2.
    EXPECT_EQ(store.lengths().blockUsed, 2u * (6 + 5 + 4));
    const auto saved = store.SaveDialogue();
    ASSERT_TRUE(saved.ok()) << saved.error();
    // The expected image is the setup with entry 2's words replaced: the word for N, then the
    // table's codes for ü and é, then the end word.
    setup.listed[2].words = {0x27, 0x0100, 0x00C6, 0xFFFF};
    EXPECT_EQ(ReadBytes(path()), testsupport::WithRightChecksum(setup.build()));
}

// A missing table and a refused one read alike: no characters, 0x00C6 shown as the code text C600,
// and saving writes back the image unchanged. Only a refused table reports a problem, and then the
// script import is refused with that problem followed by kImportNeedsTable.
TEST_F(DialogueStoreTest, WithoutAUsableTableItsCodesAreCodeTextAndScriptsWait) {
    struct Case {
        const char* name;
        const char* table;  // nullptr: no file
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"no table", nullptr, ""},
        {"refused table", "00C6=\xC3\xA9\r\n0280=\xC3\x9F\r\n",
         (dir_ / "game.tbl").string() +
             ", line 2: The code 0280 is past 027F, the last code the game's font has a glyph "
             "for."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes image = cafeImage().build();
        write(image);
        // Each case removes any game.tbl left by the one before it.
        std::filesystem::remove(dir_ / "game.tbl");
        if (c.table != nullptr) {
            WriteBytes(dir_ / "game.tbl", testsupport::BytesOf(c.table));
        }
        DialogueStore store;
        load(store);
        EXPECT_EQ(store.CharacterTableProblem(), c.problem);
        EXPECT_TRUE(store.Characters().empty());
        EXPECT_EQ(store.Pieces()[1].Text, u"CafC600");
        ASSERT_TRUE(store.SaveDialogue().ok());
        EXPECT_EQ(ReadBytes(path()), image);

        const std::vector<dialogue::ScriptSection> sections = {{2, 2, u"Nob"}};
        const auto imported = dialogue::ImportScript(store, "game.txt", sections);
        if (c.problem.empty()) {
            EXPECT_TRUE(imported.ok()) << imported.error();
            continue;
        }
        ASSERT_FALSE(imported.ok());
        EXPECT_EQ(imported.error(), c.problem + " " + std::string(dialogue::kImportNeedsTable));
        EXPECT_EQ(ReadBytes(path()), image);
    }
}

}  // namespace
