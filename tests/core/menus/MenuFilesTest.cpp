#include <gtest/gtest.h>

#include "core/menus/MenuFiles.h"
#include "core/menus/MenuPicture.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace menufile;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Each of the nine values becomes exactly three digits with leading zeros kept, so every cell text
// is 27 characters.
TEST(CellText, ThreeDigitsAValue) {
    EXPECT_EQ(CellText({1, 32, 2, 32, 17, 32, 18, 32, 7}), "001032002032017032018032007");
    EXPECT_EQ(CellText({0, 0, 0, 0, 0, 0, 0, 0, 255}), "000000000000000000000000255");
}

// Cells are 16 pixels square in rows of eight: (40, 20) is column 40 / 16 = 2 of row 20 / 16 = 1,
// so cell 1 × 8 + 2 = 10, and the last pixel (127, 175) is column 7 of row 10, cell 87.
TEST(CellAtPixel, RowsOfEight) {
    EXPECT_EQ(CellAtPixel(40, 20), 10);
    EXPECT_EQ(CellAtPixel(0, 0), 0);
    EXPECT_EQ(CellAtPixel(127, 175), 87);
    EXPECT_EQ(CellAtPixel(16, 15), 1);
}

TEST(ValueText, ANewMenuIsAllZeros) {
    // 88 cells of 27 zeros each give 2376 zeros.
    EXPECT_EQ(WriteValueText(MenuValues{}), std::string(2376, '0'));
}

TEST(ValueText, ReadsGroupsOfThreeIntoCells) {
    const std::string first = CellText({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const std::string second = CellText({10, 20, 30, 40, 50, 60, 70, 80, 90});
    // The text is cut into 27-character cells with no digit check. In the last case 33 characters
    // give a first cell of "ab1cd2" plus 21 characters of first, and a second cell of first's last
    // 6.
    const struct {
        const char* what;
        std::string text;
        std::string cell0, cell1, cell2;
    } cases[] = {
        {"two cells", first + second, first, second, ""},
        // A group may start at the second-to-last byte, not at the last.
        {"two bytes over", first + "12", first, "12", ""},
        {"one byte over", first + "1", first, "", ""},
        {"letters read as they stand", "ab1cd2" + first, "ab1cd2" + first.substr(0, 21),
         first.substr(21), ""},
    };
    for (const auto& c : cases) {
        const MenuValues values = ReadValueText(testsupport::BytesOf(c.text));
        EXPECT_EQ(values.cells[0], c.cell0) << c.what;
        EXPECT_EQ(values.cells[1], c.cell1) << c.what;
        EXPECT_EQ(values.cells[2], c.cell2) << c.what;
    }
}

TEST(ValueText, StopsAfterCell87AndPadsWhatIsMissing) {
    // Of 2382 ones, cells 0 to 87 take the first 2376 and the six extra digits are ignored, so
    // writing back gives exactly 2376 ones.
    std::string long_text(2376, '1');
    long_text += "999999";
    const MenuValues values = ReadValueText(testsupport::BytesOf(long_text));
    EXPECT_EQ(values.cells[87], std::string(27, '1'));
    EXPECT_EQ(WriteValueText(values), std::string(2376, '1'));

    // A short file: its last cell is completed, the rest become zeros.
    const MenuValues shortValues = ReadValueText(testsupport::BytesOf(std::string(30, '2')));
    // Thirty characters read as cell 0 plus a 3-character cell 1. Writing pads cell 1 with 24
    // zeros and fills the 86 empty cells, so 24 + 86 × 27 = 2346 zeros follow.
    const std::string written = WriteValueText(shortValues);
    ASSERT_EQ(written.size(), 2376u);
    EXPECT_EQ(written.substr(0, 30), std::string(30, '2'));
    EXPECT_EQ(written.substr(30), std::string(2346, '0'));
}

TEST(ReadCompiled, SplitsAtTheMarker) {
    const std::string values(2376, '0');
    const Bytes picture = {'B', 'M', 'X', 'X', 'X', 1, 2};
    Bytes compiled = testsupport::BytesOf(values + "XXX");
    compiled.insert(compiled.end(), picture.begin(), picture.end());
    // The marker at offset 2376 splits the file. The picture's own "XXX" sits at offset 2378,
    // which is not a multiple of three, so it is no marker.
    const auto menu = ReadCompiled(compiled);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->valueText, values);
    EXPECT_EQ(menu->picture, picture);

    // The marker counts only at a multiple of three.
    const auto shifted = ReadCompiled(testsupport::BytesOf("0XXX00XXXpic"));
    // In "0XXX00XXXpic" the first "XXX" starts at offset 1 and is skipped; the one at offset 6
    // makes the split.
    ASSERT_TRUE(shifted.has_value());
    EXPECT_EQ(shifted->valueText, "0XXX00");
    EXPECT_EQ(shifted->picture, testsupport::BytesOf("pic"));
    EXPECT_FALSE(ReadCompiled(testsupport::BytesOf("000111")).has_value());
    EXPECT_FALSE(ReadCompiled(Bytes{}).has_value());
}

// Writes a little-endian value into a bitmap's headers.
void put(Bytes& bytes, std::size_t at, std::uint32_t value, int width) {
    // A negative height passed as uint32_t keeps its two's-complement bytes, so -3 is written as
    // FD FF FF FF.
    for (int k = 0; k < width; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

TEST(ReadBitmap, CompleteBitmapsOnly) {
    const Bytes whole = testsupport::BitmapBytes(128, 176, 3);
    // The size is 54 header bytes plus 176 rows of 384 bytes; 384 is already a multiple of four,
    // so the rows carry no padding.
    ASSERT_EQ(whole.size(), 54u + 128 * 3 * 176);
    const auto facts = ReadBitmap(whole);
    ASSERT_TRUE(facts.ok()) << facts.error();
    EXPECT_EQ(facts->width, 128);
    EXPECT_EQ(facts->height, 176);
    EXPECT_EQ(facts->neededBytes, whole.size());

    // 8 bits a pixel: a colour table of 256 entries between headers and pixels.
    Bytes paletted(54 + 1024 + 4 * 3, 0);
    // A 3 × 3 picture at 8 bits a pixel: the pixels start at 54 + 1024, after the colour table,
    // and each 3-byte row is padded to 4, giving 12 pixel bytes. The fields set are the pixel
    // start at 10, header size at 14, width at 18, height at 22, planes at 26 and bits at 28.
    paletted[0] = 'B';
    paletted[1] = 'M';
    put(paletted, 10, 54 + 1024, 4);
    put(paletted, 14, 40, 4);
    put(paletted, 18, 3, 4);
    put(paletted, 22, static_cast<std::uint32_t>(-3), 4);  // rows top-down
    put(paletted, 26, 1, 2);
    put(paletted, 28, 8, 2);
    // The oldest header: 16-bit sizes, three-byte colour entries.
    Bytes core(14 + 12 + 2 * 3 + 2 * 4, 0);
    // A 2 × 2 picture at 1 bit a pixel: 2 colour entries of 3 bytes put the pixels at 14 + 12 + 6
    // = 32, and each 2-bit row padded to 4 bytes gives 8 pixel bytes. The 12-byte header holds
    // width, height, planes and bits at 18, 20, 22 and 24.
    core[0] = 'B';
    core[1] = 'M';
    put(core, 10, 14 + 12 + 6, 4);
    put(core, 14, 12, 4);
    put(core, 18, 2, 2);
    put(core, 20, 2, 2);
    put(core, 22, 1, 2);
    put(core, 24, 1, 2);

    const auto with = [](Bytes bytes, std::size_t at, std::uint32_t value, int width) {
        put(bytes, at, value, width);
        return bytes;
    };
    const auto cut = [](const Bytes& bytes, std::size_t size) {
        return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    };
    // "Headers only" needs 54 + 384 × 176 = 67,638 bytes. The altered fields are header size at
    // 14, width and height at 18 and 22, planes at 26, bits at 28, compression at 30, pixel-data
    // size at 34, pixel start at 10 and colour count at 46. 257 colours cannot all be told apart
    // by 8 bits, and compression 1 at 8 bits is run-length coding, whose pixel-data size must then
    // be given.
    const struct {
        const char* what;
        Bytes bytes;
        bool complete;
        const char* says;
    } cases[] = {
        {"paletted, top-down", paletted, true, ""},
        {"oldest header", core, true, ""},
        {"empty", Bytes{}, false, "holds no picture"},
        {"one byte", cut(whole, 1), false, "cut short"},
        {"file header only", cut(whole, 14), false, "cut short"},
        {"inside the info header", cut(whole, 30), false, "cut short"},
        {"headers only", cut(whole, 54), false,
         "cut short: 54 bytes where its bitmap needs 67,638"},
        {"a truncated file", cut(whole, 621), false, "621 bytes"},
        {"one byte short", cut(whole, whole.size() - 1), false, "cut short"},
        {"paletted, colour table cut", cut(paletted, 54 + 1000), false, "cut short"},
        {"paletted, pixels cut", cut(paletted, paletted.size() - 1), false, "cut short"},
        {"not a bitmap", testsupport::BytesOf("GIF89a and more bytes than a header"), false,
         "not a bitmap"},
        {"unknown header", with(whole, 14, 41, 4), false, "cannot be read"},
        {"no width", with(whole, 18, 0, 4), false, "0 x 176"},
        {"no height", with(whole, 22, 0, 4), false, "128 x 0"},
        {"absurd width", with(whole, 18, 1u << 30, 4), false, "cannot be"},
        {"two planes", with(whole, 26, 2, 2), false, "cannot be read"},
        {"7 bits a pixel", with(whole, 28, 7, 2), false, "cannot be read"},
        {"unknown compression", with(whole, 30, 4, 4), false, "cannot be read"},
        {"run-length without its length", with(with(with(whole, 28, 8, 2), 30, 1, 4), 34, 0, 4),
         false, "does not give its length"},
        {"pixels inside the header", with(whole, 10, 20, 4), false, "inside its header"},
        {"more colours than bits allow", with(paletted, 46, 257, 4), false, "colour table"},
    };
    for (const auto& c : cases) {
        const auto read = ReadBitmap(c.bytes);
        EXPECT_EQ(read.ok(), c.complete) << c.what;
        if (!read.ok()) {
            EXPECT_NE(read.error().find(c.says), std::string::npos)
                << c.what << ": " << read.error();
        }
    }
}

TEST(ValueTextProblem, TwentyThreeSeventySixDigits) {
    // The letter at index 100 is reported as position 101, counted from 1, and as cell 3, counted
    // from 0, since 100 / 27 = 3.
    std::string letter(2376, '0');
    letter[100] = 'a';
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"a menu", std::string(2376, '7'), ""},
        {"one short", std::string(2375, '0'), "holds 2375 characters"},
        {"one over", std::string(2377, '0'), "holds 2377 characters"},
        {"empty", "", "holds 0 characters"},
        {"a letter", letter, "position 101 (cell 3)"},
    };
    for (const auto& c : cases) {
        const std::string problem = ValueTextProblem(testsupport::BytesOf(c.text));
        if (std::string(c.says).empty()) {
            EXPECT_EQ(problem, "") << c.what;
        } else {
            EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
        }
    }
}

TEST(MenuEntries, TwentySevenCharactersEach) {
    const std::string a = CellText({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const std::string b = CellText({9, 8, 7, 6, 5, 4, 3, 2, 1});
    // Entries are whole 27-character pieces, so the trailing four characters "0001" make no entry.
    EXPECT_EQ(MenuEntries(a + b + "0001"), (std::vector<std::string>{a, b}));
}

class MenuFolderTest : public ::testing::Test {
  protected:
    // Each test starts from a folder holding Ranch_Fields' value file, with cell 0 set and the
    // rest zeros, and its picture, but no compiled file.
    void SetUp() override {
        MenuValues values;
        values.cells[0] = CellText({1, 32, 2, 32, 17, 32, 18, 32, 7});
        ASSERT_TRUE(folder_.writeValues("Ranch_Fields", values).ok());
        ASSERT_TRUE(folder_.writePicture("Ranch_Fields", picture_).ok());
    }

    TempDir dir_;
    // Members are initialised in declaration order, so dir_ exists before folder_ takes its path.
    MenuFolder folder_{dir_.path()};
    Bytes picture_ = testsupport::BitmapBytes(128, 176, 1);
};

// Holds names and contents of every entry, sorted, so two listings compare equal only when the
// folder is unchanged, whatever order the directory iterator gives.
std::vector<std::pair<std::string, Bytes>> listing(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(MenuFolderTest, CompileJoinsValuesMarkerAndPicture) {
    ASSERT_TRUE(folder_.compile("Ranch_Fields").ok());
    const Bytes compiled = ReadBytes(dir_ / "Ranch_Fields");
    // The compiled file is 2376 value bytes, "XXX" at offsets 2376 to 2378, then the picture
    // unchanged from 2379.
    ASSERT_EQ(compiled.size(), 2376u + 3 + picture_.size());
    EXPECT_EQ(std::string(compiled.begin() + 2376, compiled.begin() + 2379), "XXX");
    EXPECT_TRUE(std::equal(picture_.begin(), picture_.end(), compiled.begin() + 2379));
    EXPECT_EQ(ReadBytes(dir_ / "Ranch_Fields.zkm").size(), 2376u);
}

TEST_F(MenuFolderTest, DecompileThenCompileGivesTheSameFile) {
    ASSERT_TRUE(folder_.compile("Ranch_Fields").ok());
    const Bytes compiled = ReadBytes(dir_ / "Ranch_Fields");
    std::filesystem::remove(dir_ / "Ranch_Fields.zkm");
    WriteBytes(dir_ / "Ranch_Fields.bmp", Bytes(3, 0));  // replaced, not kept
    ASSERT_TRUE(folder_.decompile("Ranch_Fields").ok());
    EXPECT_EQ(ReadBytes(dir_ / "Ranch_Fields.bmp"), picture_);
    ASSERT_TRUE(folder_.compile("Ranch_Fields").ok());
    EXPECT_EQ(ReadBytes(dir_ / "Ranch_Fields"), compiled);

    const auto values = folder_.readValues("Ranch_Fields");
    ASSERT_TRUE(values.ok());
    EXPECT_EQ(values->cells[0], "001032002032017032018032007");
    EXPECT_EQ(values->cells[1], std::string(27, '0'));
}

TEST_F(MenuFolderTest, FailuresLeaveTheFolderAsItWas) {
    WriteBytes(dir_ / "NoMarker", testsupport::BytesOf("000000111"));
    WriteBytes(dir_ / "Empty", Bytes{});
    // Taken before the failures; afterwards only the picture removed below may be missing from it.
    const auto before = listing(dir_.path());
    for (const char* name : {"NoMarker", "Empty", "Missing"}) {
        const auto result = folder_.decompile(name);
        EXPECT_FALSE(result.ok()) << name;
        EXPECT_FALSE(result.error().empty());
    }
    EXPECT_FALSE(folder_.compile("Missing").ok());
    std::filesystem::remove(dir_ / "Ranch_Fields.bmp");
    EXPECT_FALSE(folder_.compile("Ranch_Fields").ok());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Ranch_Fields"));
    auto after = listing(dir_.path());
    auto expected = before;
    expected.erase(
        std::remove_if(expected.begin(), expected.end(),
                       [](const auto& file) { return file.first == "Ranch_Fields.bmp"; }),
        expected.end());
    EXPECT_EQ(after, expected);
}

TEST_F(MenuFolderTest, ACompiledMenuCutShortIsNotDecompiled) {
    ASSERT_TRUE(folder_.compile("Ranch_Fields").ok());
    const Bytes compiled = ReadBytes(dir_ / "Ranch_Fields");
    // 2379 keeps the marker and nothing after it, 2380 one picture byte, 2379 + 621 part of the
    // pixels, and the last length is one byte short. Each is refused with a message naming the
    // file and its picture, and writes no .zkm or .bmp file.
    for (const std::size_t kept :
         {std::size_t{2379}, std::size_t{2380}, std::size_t{2379 + 621}, compiled.size() - 1}) {
        WriteBytes(dir_ / "Cut",
                   Bytes(compiled.begin(), compiled.begin() + static_cast<std::ptrdiff_t>(kept)));
        const auto before = listing(dir_.path());
        const auto result = folder_.decompile("Cut");
        ASSERT_FALSE(result.ok()) << kept;
        EXPECT_NE(result.error().find("Cut: its picture "), std::string::npos) << result.error();
        EXPECT_EQ(listing(dir_.path()), before) << kept;
        std::filesystem::remove(dir_ / "Cut");
    }
}

TEST_F(MenuFolderTest, CompileRefusesABadValueFileOrPictureAndWritesNothing) {
    // This leaves a compiled Ranch_Fields in the folder; each refused compile below must leave it,
    // and the rewritten source files, exactly as they were.
    ASSERT_TRUE(folder_.compile("Ranch_Fields").ok());
    const Bytes goodBytes = ReadBytes(dir_ / "Ranch_Fields.zkm");
    const std::string good(goodBytes.begin(), goodBytes.end());
    ASSERT_EQ(good.size(), 2376u);
    std::string letter = good;
    // One character changes, so the length stays 2376 and only the digit check can fail.
    letter[2000] = 'x';
    const struct {
        const char* what;
        std::string values;
        Bytes picture;
        const char* names;
    } cases[] = {
        {"values one short", good.substr(1), picture_, "Ranch_Fields.zkm holds 2375"},
        {"values one over", good + "0", picture_, "Ranch_Fields.zkm holds 2377"},
        {"a letter", letter, picture_, "Ranch_Fields.zkm holds a character"},
        {"picture cut short", good, Bytes(picture_.begin(), picture_.begin() + 621),
         "Ranch_Fields.bmp is cut short"},
        {"picture of another kind", good, testsupport::BytesOf("GIF89a"),
         "Ranch_Fields.bmp is not a bitmap"},
    };
    for (const auto& c : cases) {
        WriteBytes(dir_ / "Ranch_Fields.zkm", testsupport::BytesOf(c.values));
        WriteBytes(dir_ / "Ranch_Fields.bmp", c.picture);
        const auto before = listing(dir_.path());
        const auto result = folder_.compile("Ranch_Fields");
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_NE(result.error().find(c.names), std::string::npos)
            << c.what << ": " << result.error();
        EXPECT_EQ(listing(dir_.path()), before) << c.what;
    }
}

}  // namespace

namespace {

TEST(MenuFolderSpelling, FilesKeepTheSpellingTheFolderAlreadyHas) {
    TempDir dir;
    // Names are matched against existing files without regard to letter case, and the spelling
    // found on disk is used. With nothing found, valueFile falls back to the name as typed plus
    // ".zkm".
    const MenuFolder folder(dir.path());
    EXPECT_EQ(folder.findMenu("Barn"), std::nullopt);
    EXPECT_EQ(folder.valueFile("Barn"), dir / "Barn.zkm");

    WriteBytes(dir / "BARN.ZKM", testsupport::BytesOf(std::string(2376, '0')));
    WriteBytes(dir / "barn.Bmp", Bytes(4, 1));
    std::filesystem::create_directory(dir / "barn.bmp");  // a folder is no picture
    for (const char* typed : {"Barn", "barn", "BARN"}) {
        EXPECT_EQ(folder.findMenu(typed), "BARN") << typed;
        EXPECT_EQ(folder.valueFile(typed), dir / "BARN.ZKM") << typed;
        EXPECT_EQ(folder.pictureFile(typed), dir / "barn.Bmp") << typed;
    }
    // The write goes into the existing barn.Bmp rather than creating a differently spelled file.
    ASSERT_TRUE(folder.writePicture("Barn", Bytes(2, 7)).ok());
    EXPECT_EQ(ReadBytes(dir / "barn.Bmp"), Bytes(2, 7));

    // The exact spelling wins over one that differs in letter case.
    WriteBytes(dir / "Barn.zkm", testsupport::BytesOf(std::string(2376, '1')));
    EXPECT_EQ(folder.findMenu("Barn"), "Barn");
    // With two matches that differ only in case and neither exact, "bARN" gives BARN; "Bar"
    // matches nothing, since a whole name must match.
    EXPECT_EQ(folder.findMenu("bARN"), "BARN");
    EXPECT_EQ(folder.findMenu("Bar"), std::nullopt);
    // The compiled file is taken exactly as named.
    EXPECT_EQ(folder.compiledFile("barn"), dir / "barn");
}

}  // namespace
