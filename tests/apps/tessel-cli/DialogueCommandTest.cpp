/*
 * Runs the dialogue subcommands export, import, wrap and check on the sample image and on
 * hand-written scripts, checking their exact messages and what they leave on disk. The fixture
 * writes the sample as game.smc and exports it to game.txt, so most tests start from the script
 * the image itself produced, edit it and import it. A refused import must leave the image byte for
 * byte as the sample, and a refused wrap must leave the script untouched. Some tests call
 * ReadScript, WriteScript and DialogueStore directly to check what was stored. A second group runs
 * wrap and check on scripts alone, with no image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "apps/tessel-cli/CliApp.h"
#include "apps/tessel-cli/CliRun.h"
#include "core/dialogue/CharacterTable.h"
#include "core/dialogue/DialogueScript.h"
#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/DialogueTestImages.h"
#include "core/image/ImagePaths.h"
#include "core/sample/SampleImage.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

using clitest::CliRun;
constexpr auto run = &clitest::Run;

// Returns the raw bytes as a std::string with no decoding or line-end change, so CR LF and any
// non-UTF-8 byte stay visible to the checks.
std::string textOf(const std::filesystem::path& path) {
    const Bytes bytes = ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    WriteBytes(path, Bytes(text.begin(), text.end()));
}

// Replaces only the first match. A missing match is recorded as a test failure and the text comes
// back unchanged, so the case built on it still runs.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class DialogueCommandTest : public ::testing::Test {
  protected:
    // text_ keeps the script exactly as exported, for comparisons later.
    void SetUp() override {
        sample_ = cli::BuildSampleImage();
        WriteBytes(image(), sample_);
        const CliRun exported = run({"dialogue", "export", image(), script()});
        ASSERT_EQ(exported.status, cli::kExitOk) << exported.err;
        EXPECT_EQ(exported.out,
                  "Wrote the texts of the 1176 entries of " + image() + " to " + script() + ".\n");
        text_ = textOf(script());
    }
    std::string image() const { return (dir_ / "game.smc").string(); }
    std::string script() const { return (dir_ / "game.txt").string(); }

    TempDir dir_;
    Bytes sample_;
    std::string text_;
};

// "The~sky" ends at the box's edge and "will" starts the next line.
TEST_F(DialogueCommandTest, WrapWithTheImageNeverJoinsWordsItsOwnTextPartsAtTheEdge) {
    // This is entry 0's text, where "~" is the game's space, as ASpaceIsTheGamesSpace shows.
    const std::string edge = "[0]\r\naaaaa~bbbb~cccc~dddd~The~skywill~be~clear.";
    const std::string one = (dir_ / "one.txt").string();
    writeText(one, edge);
    // The text is imported first, so the image's entry 0 already holds it when wrap is given the
    // image.
    ASSERT_EQ(run({"dialogue", "import", one, image()}).status, cli::kExitOk);
    const CliRun kept = run({"dialogue", "wrap", one, image()});
    ASSERT_EQ(kept.status, cli::kExitOk) << kept.err;
    EXPECT_EQ(textOf(one), edge);
    // Without the image the letters alone decide: one word cut in two.
    ASSERT_EQ(run({"dialogue", "wrap", one}).status, cli::kExitOk);
    EXPECT_NE(textOf(one), edge);
}

// A page that runs past the box: saved all the same, and told.
TEST_F(DialogueCommandTest, ImportWarnsOfPagesTheGameDoesNotShowAndCheckListsThem) {
    ASSERT_EQ(run({"dialogue", "check", image()}).status, cli::kExitOk);
    // Page 1 is 90 letters and page 2 is 84. Check reports page 1 as 6 columns past the box and
    // page 2 as having a character under the prompt.
    const std::string longPage =
        std::string(90, 'a') + "\r\n\r\n" + std::string(84, 'b') + "\r\n\r\nLast.";
    // "\r\n[3]\r\n" is 7 characters, so from is the first character of entry 3's text and to is
    // the line end before [4]. Only that text is replaced.
    const std::size_t from = text_.find("\r\n[3]\r\n") + 7;
    const std::size_t to = text_.find("\r\n[4]\r\n");
    writeText(script(), text_.substr(0, from) + longPage + text_.substr(to));
    const CliRun imported = run({"dialogue", "import", script(), image()});
    ASSERT_EQ(imported.status, cli::kExitOk) << imported.err;
    // The import still succeeds. The warning goes to standard error and names entry 3.
    EXPECT_EQ(imported.err,
              "tessel-cli: warning: 1 entry has a page the game will not wholly show: 3. "
              "tessel-cli dialogue check lists them.\n");
    // Check takes an image or a script, finds the same two problems in both, and fails in both.
    for (const std::string& file : {image(), script()}) {
        const CliRun checked = run({"dialogue", "check", file});
        EXPECT_EQ(checked.status, cli::kExitFailure) << file;
        EXPECT_EQ(checked.out,
                  "entry 3, page 1: 6 columns past the box\n"
                  "entry 3, page 2: a character under the \u25BC prompt\n")
            << file;
    }
}

TEST_F(DialogueCommandTest, ExportThenImportChangesNoByte) {
    // The script opens with a one-line header naming the image file, followed by sections [0] to
    // [1175].
    EXPECT_TRUE(text_.starts_with("Tessel dialogue script: the 1176 entries of game.smc.\r\n"));
    EXPECT_NE(text_.find("\r\n[0]\r\n"), std::string::npos);
    EXPECT_NE(text_.find("\r\n[1175]\r\n"), std::string::npos);
    const CliRun imported = run({"dialogue", "import", script(), image()});
    ASSERT_EQ(imported.status, cli::kExitOk) << imported.err;
    // Nothing is counted as changed, and the image stays byte for byte the sample.
    EXPECT_EQ(imported.out, "Saved the texts of 1176 entries into " + image() + " (0 changed).\n");
    EXPECT_EQ(ReadBytes(image()), sample_);

    // An editor that keeps LF alone as line end changes nothing either.
    std::string unix;
    for (char c : text_) {
        if (c != '\r') {
            unix += c;
        }
    }
    writeText(script(), unix);
    EXPECT_EQ(run({"dialogue", "import", script(), image()}).status, cli::kExitOk);
    EXPECT_EQ(ReadBytes(image()), sample_);
}

TEST_F(DialogueCommandTest, EditedTextsAreSavedAndReadBack) {
    // Entry 1 gets a new text with an empty line, the last one loses its
    // section (and keeps its text).
    const std::size_t one = text_.find("\r\n[1]\r\n") + 7;
    const std::size_t two = text_.find("\r\n[2]\r\n");
    std::string edited =
        text_.substr(0, one) + "Hello~=you!\r\n\r\nHow~are~you?" + text_.substr(two);
    edited = edited.substr(0, edited.find("\r\n[1175]\r\n")) + "\r\n";
    writeText(script(), edited);
    // Read before the import, so the other entries can be compared with what they held.
    dialogue::DialogueStore before;
    ASSERT_TRUE(before.OpenImage(image()).ok() && before.ScanPointerTable().ok() &&
                before.LoadPieces().ok());

    const CliRun imported = run({"dialogue", "import", script(), image()});
    ASSERT_EQ(imported.status, cli::kExitOk) << imported.err;
    // 1175 sections were read and only entry 1 changed.
    EXPECT_EQ(imported.out, "Saved the texts of 1175 entries into " + image() + " (1 changed).\n");
    dialogue::DialogueStore after;
    ASSERT_TRUE(after.OpenImage(image()).ok() && after.ScanPointerTable().ok() &&
                after.LoadPieces().ok());
    EXPECT_EQ(after.Pieces()[1].Text, u"Hello~=you!\r\n\r\nHow~are~you?");
    // Entry 1175 has no section in the script and keeps its text, like the entries whose sections
    // were unchanged.
    for (std::size_t k : {0u, 2u, 600u, 1175u}) {
        EXPECT_EQ(after.Pieces()[k].Text, before.Pieces()[k].Text) << k;
    }
}

TEST_F(DialogueCommandTest, BadScriptsAreRefusedWithTheirLine) {
    // Gives the 1-based number of the line holding the first occurrence of what: one more than the
    // count of line ends before it.
    const auto lineOf = [&](const std::string& script, const std::string& what) {
        const std::size_t at = script.find(what);
        return std::to_string(1 + std::count(script.begin(), script.begin() + at, '\n'));
    };
    struct Case {
        const char* name;
        std::string script;
        std::string mark;  // the text on the line the message names
        std::string message;
    };
    // The first 6 characters of entries 3 and 7, used to anchor replacements and to pick the right
    // occurrence of a line.
    const std::string entry3 = text_.substr(text_.find("\r\n[3]\r\n") + 7, 6);
    const std::string entry7 = text_.substr(text_.find("\r\n[7]\r\n") + 7, 6);
    // Each case changes one thing in the exported script, except the no-section and UTF-16 cases,
    // which replace it whole. In "entry twice" the mark includes entry 7's text, so lineOf finds
    // the second [6] while the message names the first. In the UTF-8 cases the bad byte is the
    // fourth of its line, counted from 1.
    std::vector<Case> cases = {
        {"no such entry", replaced(text_, "\r\n[7]\r\n", "\r\n[1300]\r\n"), "[1300]",
         "There is no entry 1300: the table has 1176 entries (0 to 1175). Nothing was saved."},
        {"entry twice", replaced(text_, "\r\n[7]\r\n", "\r\n[6]\r\n"), "[6]\r\n" + entry7,
         "Entry 6 was already given on line " + lineOf(text_, "[6]\r\n") + ". Nothing was saved."},
        {"character with no stored form",
         replaced(text_, "\r\n[3]\r\n" + entry3, "\r\n[3]\r\n" + entry3 + "\r\n\r\nso-so"), "so-so",
         "Entry 3 holds the character \"-\" (U+002D), which the game cannot store. Nothing was "
         "saved."},
        {"not UTF-8", replaced(text_, "\r\n[9]\r\n", "\r\n[9]\r\nbad\xFF\r\n"), "bad\xFF",
         "The line is not UTF-8 text (byte 4 of the line). Nothing was saved."},
        {"no section", "Just some words\r\n", "Just",
         "The script has no section: no line \"[N]\" was found. Nothing was saved."},
        {"not UTF-8 above the first section", "Caf\xE9 script\r\n" + text_, "Caf",
         "The line is not UTF-8 text (byte 4 of the line). Nothing was saved."},
        {"UTF-16",
         "\xFF\xFE[\0"
         "0\0]\0",
         "[",
         "The script is UTF-16 text (it begins with the byte order mark FF FE), not UTF-8. Save "
         "it as UTF-8. Nothing was saved."},
        {"NUL bytes", replaced(text_, "\r\n[9]\r\n", std::string("\r\n[9]\r\nA\0B\r\n", 11)),
         std::string("A\0B", 3),
         "The line holds a NUL byte (byte 2 of the line): the script is not UTF-8 text. Nothing "
         "was saved."},
        {"a single line end", replaced(text_, "\r\n[3]\r\n" + entry3, "\r\n[3]\r\nOne\r\nTwo"),
         "One",
         "A single line end inside the text of entry 3, after this line: the game's line break "
         "is an empty line. Add an empty line or join the two lines. Nothing was saved."},
        {"three line ends",
         replaced(text_, "\r\n[3]\r\n" + entry3, "\r\n[3]\r\nOne\r\n\r\n\r\nTwo"), "One",
         "3 line ends in a row inside the text of entry 3, after this line: the game's line break "
         "is an empty line, so line ends come in pairs. Add or remove an empty line. Nothing was "
         "saved."},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(script(), c.script);
        const CliRun imported = run({"dialogue", "import", script(), image()});
        EXPECT_EQ(imported.status, cli::kExitFailure);
        // Each refusal names the script, the line and the reason on one line, and the image stays
        // the sample.
        EXPECT_EQ(imported.err, "tessel-cli: " + script() + ", line " + lineOf(c.script, c.mark) +
                                    ": " + c.message + "\n");
        EXPECT_EQ(ReadBytes(image()), sample_);
    }
}

// The sample with entry `from` pointing at entry `to`'s piece.
Bytes sharingSample(std::size_t from, std::size_t to) {
    Bytes image = cli::BuildSampleImage();
    // The dialogue pointer table sits 0x19BF6 bytes past the 512-byte header, 3 bytes per entry.
    // For example, sharingSample(3, 50) copies the 3 bytes at table + 150 over those at table + 9.
    const std::size_t table = 512 + 0x19BF6;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(table + 3 * to), 3,
                image.begin() + static_cast<std::ptrdiff_t>(table + 3 * from));
    return image;
}

TEST_F(DialogueCommandTest, ImportingAnImagesOwnScriptWritesNothing) {
    // Two entries showing one piece; a table stored without the bits the
    // game ignores; no copier header (a ROM that begins with code).
    Bytes otherForm = sample_;
    for (std::size_t k = 0; k < 1176; ++k) {
        otherForm[512 + 0x19BF6 + 3 * k + 1] &= 0x7F;
        otherForm[512 + 0x19BF6 + 3 * k + 2] &= 0x7F;
    }
    Bytes bare(sample_.begin() + 512, sample_.end());
    bare[0] = 0x78;
    bare[1] = 0x18;
    struct Case {
        const char* name;
        Bytes image;
        const char* file;
    };
    const std::vector<Case> cases = {
        {"entry 3 shows entry 50's piece", sharingSample(3, 50), "shared.smc"},
        {"entries 8 and 9 share a piece", sharingSample(9, 8), "twins.smc"},
        {"table without its high bits", otherForm, "other.smc"},
        {"no copier header", bare, "GAME.SFC"},
    };
    // Each image is exported and its own script imported at once. Nothing is counted as changed
    // and every byte is kept, so neither sharing, the table's stored form nor the missing header
    // leads import to rewrite anything.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string image = (dir_ / c.file).string();
        WriteBytes(image, c.image);
        ASSERT_EQ(run({"dialogue", "export", image, script()}).status, cli::kExitOk);
        const CliRun imported = run({"dialogue", "import", script(), image});
        ASSERT_EQ(imported.status, cli::kExitOk) << imported.err;
        EXPECT_EQ(imported.out,
                  "Saved the texts of 1176 entries into " + image + " (0 changed).\n");
        EXPECT_EQ(ReadBytes(image), c.image);
    }
    // Without a header the script is the sample's own.
    const std::string script = textOf(this->script());
    // Compared from [0] on, because the first line names the image file, which differs.
    EXPECT_EQ(script.substr(script.find("\r\n[0]\r\n")), text_.substr(text_.find("\r\n[0]\r\n")));
}

TEST_F(DialogueCommandTest, TheCountIsOfTextsThatReallyChanged) {
    WriteBytes(image(), sharingSample(3, 50));
    ASSERT_EQ(run({"dialogue", "export", image(), script()}).status, cli::kExitOk);
    std::string edited = textOf(script());
    // Entry 50 changes (entry 3 keeps the piece they shared); a question
    // written without the empty line after it is stored as it was.
    const std::size_t fifty = edited.find("\r\n[50]\r\n") + 8;
    edited.insert(fifty, "So,~");
    // Finds a text that ends in ^2 followed by an empty line. Erasing the 4 characters after ^2
    // removes that empty line, and import stores the text as it was, so it is not counted.
    const std::size_t question = edited.find("^2\r\n\r\n\r\n[");
    ASSERT_NE(question, std::string::npos);
    edited.erase(question + 2, 4);
    writeText(script(), edited);
    const CliRun imported = run({"dialogue", "import", script(), image()});
    ASSERT_EQ(imported.status, cli::kExitOk) << imported.err;
    // Only entry 50 counts, though it gets a new piece and the question was written differently.
    EXPECT_EQ(imported.out, "Saved the texts of 1176 entries into " + image() + " (1 changed).\n");
    dialogue::DialogueStore after;
    ASSERT_TRUE(after.OpenImage(image()).ok() && after.ScanPointerTable().ok() &&
                after.LoadPieces().ok());
    EXPECT_TRUE(after.Pieces()[50].Text.starts_with(u"So,~"));
    EXPECT_EQ(u"So,~" + after.Pieces()[3].Text, after.Pieces()[50].Text);
}

TEST_F(DialogueCommandTest, NoOutputOverTheImage) {
    const std::filesystem::path link = dir_ / "link.txt";
    // A symlink to the image, named like a script, is refused just as the image path itself is.
    // Nothing is printed to standard output and the image is unchanged.
    std::filesystem::create_symlink(image(), link);
    for (const std::string& output : {image(), link.string()}) {
        SCOPED_TRACE(output);
        const CliRun exported = run({"dialogue", "export", image(), output});
        EXPECT_EQ(exported.status, cli::kExitFailure);
        EXPECT_EQ(exported.err,
                  "tessel-cli: " + romimage::OutputIsImageProblem(output, image()) + "\n");
        EXPECT_EQ(exported.out, "");
        EXPECT_EQ(ReadBytes(image()), sample_);
    }
}

TEST_F(DialogueCommandTest, ADamagedTableIsExportedWithAWarningAndNeverImported) {
    Bytes damaged = sample_;
    damaged[512 + 0x19BF6 + 3 * 5 + 2] = 0x00;  // entry 5's bank
    WriteBytes(image(), damaged);
    // 0x019E05 is 512 + 0x19BF6 + 3 * 5, the start of entry 5; the zeroed byte is the last of the
    // three bytes quoted. Reading stops there, so 5 entries (0 to 4) are read.
    const std::string damage =
        "The pointer table seems damaged at entry 5 (bytes C0 82 00 at file position 0x019E05: "
        "bank 00 does not follow bank B6 of entry 4); 5 entries were read.";
    // Export still writes the 5 entries it read, but exits with failure.
    const CliRun exported = run({"dialogue", "export", image(), script()});
    EXPECT_EQ(exported.status, cli::kExitFailure);
    EXPECT_EQ(exported.err, "tessel-cli: " + damage + "\n");
    EXPECT_TRUE(textOf(script()).starts_with("Tessel dialogue script: the 5 entries of game.smc."));
    // Neither that script nor the whole one goes back in.
    for (const std::string& text : {textOf(script()), text_}) {
        writeText(script(), text);
        const CliRun imported = run({"dialogue", "import", script(), image()});
        EXPECT_EQ(imported.status, cli::kExitFailure);
        // Import refuses because of the damaged table itself, whatever the script holds.
        EXPECT_EQ(imported.err, "tessel-cli: " + damage + " Nothing was saved.\n");
        EXPECT_EQ(ReadBytes(image()), damaged);
    }
}

TEST_F(DialogueCommandTest, AScriptLargerThan16MiBIsNotRead) {
    // kLargestScript is 16 MiB (16,777,216 bytes), and the file is padded to one byte more.
    const std::filesystem::path large = dir_ / "large.txt";
    writeText(large, text_);
    std::filesystem::resize_file(large, dialogue::kLargestScript + 1);
    const CliRun imported = run({"dialogue", "import", large.string(), image()});
    EXPECT_EQ(imported.status, cli::kExitFailure);
    EXPECT_EQ(imported.err, "tessel-cli: " + large.string() +
                                " holds 16,777,217 bytes; a script holds at most 16,777,216 "
                                "bytes (16 MiB). Nothing was read.\n");
    EXPECT_EQ(ReadBytes(image()), sample_);
    // A file that does not say its size is read no further than that.
    const auto endless = dialogue::ReadScriptFile("/dev/zero");
    ASSERT_FALSE(endless.ok());
    EXPECT_EQ(endless.error(),
              "/dev/zero holds more than 16,777,216 bytes; a script holds at most 16,777,216 "
              "bytes (16 MiB). Nothing was read.");
    // Up to the limit is read.
    std::filesystem::resize_file(large, dialogue::kLargestScript);
    const auto read = dialogue::ReadScriptFile(large);
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().size(), dialogue::kLargestScript);
}

TEST_F(DialogueCommandTest, UsageAndMissingFiles) {
    // A bare dialogue, export with one path, and an unknown subcommand are all usage errors.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"dialogue"}, {"dialogue", "export", "a"}, {"dialogue", "rewrite", "a", "b"}}) {
        EXPECT_EQ(run(args).status, cli::kExitUsage);
    }
    // A missing script is reported with "cannot read" and its path, and a missing image gives a
    // one-line failure.
    const CliRun missing = run({"dialogue", "import", (dir_ / "none.txt").string(), image()});
    EXPECT_EQ(missing.status, cli::kExitFailure);
    EXPECT_EQ(missing.err, "tessel-cli: cannot read " + (dir_ / "none.txt").string() + ".\n");
    const CliRun noImage = run({"dialogue", "export", (dir_ / "none.smc").string(), script()});
    EXPECT_EQ(noImage.status, cli::kExitFailure);
    EXPECT_EQ(std::count(noImage.err.begin(), noImage.err.end(), '\n'), 1);
}

TEST(DialogueScript, EveryTextComesBackExactly) {
    // The six texts are an empty text, a trailing line break, a text that is only a line break, a
    // section-like line with non-ASCII characters, four line ends in a row, and a plain last text.
    std::vector<dialogue::TextPiece> pieces(6);
    pieces[0].Text = u"";
    pieces[1].Text = u"Ask^2\r\n\r\n";
    pieces[2].Text = u"\r\n\r\n";
    pieces[3].Text = u"[not~a~section]\r\n\r\n\u0152\u2013";
    pieces[4].Text = u"Line\r\n\r\n\r\n\r\nthree";
    pieces[5].Text = u"last";
    const std::string script = dialogue::WriteScript(pieces, pieces.size(), "x.smc");
    const auto read = dialogue::ReadScript(script, pieces.size());
    ASSERT_TRUE(read.problems.empty());
    ASSERT_EQ(read.sections.size(), pieces.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        EXPECT_EQ(read.sections[k].entry, k);
        EXPECT_EQ(read.sections[k].text, pieces[k].Text) << k;
    }
    // The position of "three" is on the fifth line of its section.
    EXPECT_EQ(dialogue::LineOfPosition(read.sections[4], 16), read.sections[4].firstLine + 4);
    // A file whose editor dropped the last line end reads the same.
    const auto trimmed = dialogue::ReadScript(script.substr(0, script.size() - 2), pieces.size());
    EXPECT_EQ(trimmed.sections.back().text, u"last");
}

TEST(DialogueScript, ASpaceIsTheGamesSpace) {
    // Each space becomes "~": two spaces give two, a trailing space is kept, and a section of one
    // space holds one "~".
    const auto read =
        dialogue::ReadScript("[0]\r\nHello =you,  bye~now\r\n\r\nLine two \r\n[1]\r\n ", 2);
    ASSERT_TRUE(read.problems.empty());
    ASSERT_EQ(read.sections.size(), 2u);
    EXPECT_EQ(read.sections[0].text, u"Hello~=you,~~bye~now\r\n\r\nLine~two~");
    EXPECT_EQ(read.sections[1].text, u"~");
}

TEST_F(DialogueCommandTest, ScriptsWrittenWithSpacesWrapAndImport) {
    const std::string spaced = (dir_ / "spaced.txt").string();
    // The first line sits above any section and is kept as written; entry 4 is the only section.
    writeText(spaced, "Typed with spaces.\r\n[4]\r\nHello you are the one who supposed to work.");
    const CliRun wrapped = run({"dialogue", "wrap", spaced});
    ASSERT_EQ(wrapped.status, cli::kExitOk) << wrapped.err;
    EXPECT_EQ(wrapped.out, "Wrapped 1 of the 1 texts in " + spaced + ".\n");
    // The wrap pads with "~" and keeps the spaces as they were written.
    EXPECT_EQ(textOf(spaced),
              "Typed with spaces.\r\n[4]\r\nHello you are the one who ~~supposed to work.");
    const CliRun imported = run({"dialogue", "import", spaced, image()});
    ASSERT_EQ(imported.status, cli::kExitOk) << imported.err;
    dialogue::DialogueStore after;
    ASSERT_TRUE(after.OpenImage(image()).ok() && after.ScanPointerTable().ok() &&
                after.LoadPieces().ok());
    // Import turns each space into "~", so the two added tildes and the space before them give
    // three.
    EXPECT_EQ(after.Pieces()[4].Text, u"Hello~you~are~the~one~who~~~supposed~to~work.");
}

// "é" and "ü" drawn at codes 00C6 and 0100 and named in the table beside
// the image: a script stores them as those codes and exports them again.
TEST_F(DialogueCommandTest, ACharacterTableTypesItsCodesInScripts) {
    namespace dt = dialoguetest;
    // A small image with two listed pieces, Hello and Bye, stored in a row.
    dt::DialogueImage setup;
    setup.listed = dt::DialogueImage::inARow(dt::kBlock, {dt::words(u"Hello"), dt::words(u"Bye")});
    const std::string small = (dir_ / "small.smc").string();
    WriteBytes(small, setup.build());
    // The table has the image's name with .tbl; each line is a hex code, "=", and the character in
    // UTF-8.
    writeText(dir_ / "small.tbl", "00C6=\xC3\xA9\r\n0100=\xC3\xBC\r\n");
    // As long as "Bye": the pieces keep their places.
    writeText(script(), "[1]\r\nN\xC3\xBC\xC3\xA9");
    const CliRun imported = run({"dialogue", "import", script(), small});
    ASSERT_EQ(imported.status, cli::kExitOk) << imported.err;
    EXPECT_EQ(imported.err, "");
    // In entry 1's words, 0x0100 and 0x00C6 follow in script order after the first character's
    // word. The image must equal this build with its checksum made right.
    setup.listed[1].words = {0x27, 0x0100, 0x00C6, 0xFFFF};
    EXPECT_EQ(ReadBytes(small), testsupport::WithRightChecksum(setup.build()));

    const CliRun exported = run({"dialogue", "export", small, script()});
    ASSERT_EQ(exported.status, cli::kExitOk) << exported.err;
    EXPECT_EQ(exported.err, "");
    // Export writes those codes back as the table's characters.
    EXPECT_TRUE(textOf(script()).ends_with("\r\n[0]\r\nHello\r\n[1]\r\nN\xC3\xBC\xC3\xA9\r\n"))
        << textOf(script());
}

TEST_F(DialogueCommandTest, ARefusedCharacterTableIsToldAndNoScriptIsImported) {
    // The second line repeats 00C6 in lower case, and the table is refused for it.
    writeText(dir_ / "game.tbl", "00C6=\xC3\xA9\r\n00c6=\xC3\xBC\r\n");
    const std::string problem =
        (dir_ / "game.tbl").string() + ", line 2: The code 00C6 was already given on line 1.";
    // Each command tells it once and reads the image without the table.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"dialogue", "export", image(), script()},
          {"dialogue", "wrap", script(), image()},
          {"dialogue", "check", image()}}) {
        SCOPED_TRACE(args[1]);
        const CliRun ran = run(args);
        // Export, wrap and check still succeed, with the warning.
        EXPECT_EQ(ran.status, cli::kExitOk);
        EXPECT_EQ(ran.err, "tessel-cli: warning: " + problem + " " +
                               std::string(dialogue::kTableNotUsed) + "\n");
    }
    writeText(script(), text_);
    // Import fails instead of reading the script without the table, and the image is unchanged.
    const CliRun imported = run({"dialogue", "import", script(), image()});
    EXPECT_EQ(imported.status, cli::kExitFailure);
    EXPECT_EQ(imported.err,
              "tessel-cli: " + problem + " " + std::string(dialogue::kImportNeedsTable) + "\n");
    EXPECT_EQ(ReadBytes(image()), sample_);
}

}  // namespace

namespace {

// Scripts alone, with no image, so wrap and check judge by the letters.
class DialogueWrapTest : public ::testing::Test {
  protected:
    std::string script() const { return (dir_ / "texts.txt").string(); }
    TempDir dir_;
};

TEST_F(DialogueWrapTest, WrapRewritesTheTextsAndKeepsEverythingElse) {
    const std::string header = "My texts, translated.\r\n";
    // Entry 0's first line needs wrapping, entry 1 is short, and entry 7 already has its padding.
    // The first line, above any section, is not a text.
    writeText(script(), header +
                            "[0]\r\nHello~you~are~the~one~who~supposed~to~work.\r\n\r\nBye.\r\n"
                            "[1]\r\nShort.\r\n[7]\r\nHello.~You~are~the~one~who~~is.");
    const CliRun wrapped = run({"dialogue", "wrap", script()});
    ASSERT_EQ(wrapped.status, cli::kExitOk) << wrapped.err;
    // Only entry 0 is counted as wrapped; the header and the other sections are written back
    // unchanged.
    EXPECT_EQ(wrapped.out, "Wrapped 1 of the 3 texts in " + script() + ".\n");
    const std::string expected =
        header +
        "[0]\r\nHello~you~are~the~one~who~~~supposed~to~work.\r\n\r\nBye.\r\n"
        "[1]\r\nShort.\r\n[7]\r\nHello.~You~are~the~one~who~~is.";
    EXPECT_EQ(textOf(script()), expected);
    // Once wrapped, a second run finds nothing to do.
    EXPECT_EQ(run({"dialogue", "wrap", script()}).out,
              "Wrapped 0 of the 3 texts in " + script() + ".\n");
    EXPECT_EQ(textOf(script()), expected);
}

TEST_F(DialogueWrapTest, WrapStartsPagesSoThatCheckFindsNothing) {
    // This script uses LF line ends only.
    const std::string header = "Translated.\n";
    const std::string seven =
        "Bonjour~et~bienvenue~dans~notre~petite~ville.~Je~suis~le~maire~et~je~suis~tres~"
        "heureux~de~te~voir~ici.~Ton~grand_pere~nous~parlait~souvent~de~toi~et~de~ta~"
        "famille.~Nous~esperons~que~tu~aimeras~la~vie~a~la~ferme.";
    writeText(script(), header + "[0]\n" + seven + "\n\nFin.\n[5]\nShort.");
    const CliRun before = run({"dialogue", "check", script()});
    EXPECT_EQ(before.status, cli::kExitFailure);
    // Before wrapping, entry 0's first page runs 127 columns past the box.
    EXPECT_EQ(before.out, "entry 0, page 1: 127 columns past the box\n");
    ASSERT_EQ(run({"dialogue", "wrap", script()}).status, cli::kExitOk);
    const std::string wrapped = textOf(script());
    // The new lines take the script's own line ends; the rest stays.
    EXPECT_TRUE(wrapped.starts_with(header + "[0]\nBonjour~et~bienvenue")) << wrapped;
    // Wrap breaks pages with an empty line in the script's own line ends, here "\n\n".
    EXPECT_NE(wrapped.find("ville.\n\nJe~suis"), std::string::npos) << wrapped;
    EXPECT_TRUE(wrapped.ends_with("\n\nFin.\n[5]\nShort.")) << wrapped;
    EXPECT_EQ(wrapped.find('\r'), std::string::npos);
    const CliRun after = run({"dialogue", "check", script()});
    // After wrapping, check exits OK and prints nothing.
    EXPECT_EQ(after.status, cli::kExitOk) << after.out;
    EXPECT_EQ(after.out, "");
}

TEST_F(DialogueWrapTest, ABrokenScriptIsRefusedAndLeftAsItIs) {
    const std::string broken =
        "[0]\r\nHello~you~are~the~one~who~supposed~to~work.\r\n[0]\r\nTwice.\r\n";
    writeText(script(), broken);
    const Bytes before = ReadBytes(script());
    const CliRun refused = run({"dialogue", "wrap", script()});
    // Any status other than OK is accepted here, and the script's bytes must not change.
    EXPECT_NE(refused.status, cli::kExitOk);
    EXPECT_NE(refused.err.find(script() + ", line 3: "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("Nothing was written."), std::string::npos);
    EXPECT_EQ(ReadBytes(script()), before);
}

}  // namespace
