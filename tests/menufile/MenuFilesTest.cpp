#include <gtest/gtest.h>

#include "menufile/MenuFiles.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace menufile;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

Bytes bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(CellText, ThreeDigitsAValue) {
    EXPECT_EQ(CellText({1, 32, 2, 32, 17, 32, 18, 32, 7}), "001032002032017032018032007");
    EXPECT_EQ(CellText({0, 0, 0, 0, 0, 0, 0, 0, 255}), "000000000000000000000000255");
}

TEST(CellAtPixel, RowsOfEight) {
    // Cells are 16 pixels square, eight to a row: x 40 gives column 2 and y 20 gives row 1, so the
    // cell is 1 * 8 + 2 = 10. The bottom-right pixel, 127 by 175, lands in cell 10 * 8 + 7 = 87.
    EXPECT_EQ(CellAtPixel(40, 20), 10);
    EXPECT_EQ(CellAtPixel(0, 0), 0);
    EXPECT_EQ(CellAtPixel(127, 175), 87);
    EXPECT_EQ(CellAtPixel(16, 15), 1);
}

TEST(ValueText, ANewMenuIsAllZeros) {
    // 88 cells of 27 zero characters make 2376.
    EXPECT_EQ(WriteValueText(MenuValues{}), std::string(2376, '0'));
}

TEST(ValueText, ReadsGroupsOfThreeIntoCells) {
    const std::string first = CellText({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const std::string second = CellText({10, 20, 30, 40, 50, 60, 70, 80, 90});
    // The text is cut every 27 characters whatever it holds, so in the letters case the six extra
    // characters push the last six of first into cell 1, and a single leftover byte makes no cell.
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
        const MenuValues values = ReadValueText(bytesOf(c.text));
        EXPECT_EQ(values.cells[0], c.cell0) << c.what;
        EXPECT_EQ(values.cells[1], c.cell1) << c.what;
        EXPECT_EQ(values.cells[2], c.cell2) << c.what;
    }
}

TEST(ValueText, StopsAfterCell87AndPadsWhatIsMissing) {
    // Bytes past the 2376th are ignored, so the six nines never reach a cell.
    std::string long_text(2376, '1');
    long_text += "999999";
    const MenuValues values = ReadValueText(bytesOf(long_text));
    EXPECT_EQ(values.cells[87], std::string(27, '1'));
    EXPECT_EQ(WriteValueText(values), std::string(2376, '1'));

    // A short file: its last cell is completed, the rest become zeros.
    const MenuValues shortValues = ReadValueText(bytesOf(std::string(30, '2')));
    // 30 characters fill cell 0 and three characters of cell 1; writing pads cell 1 with 24 zeros
    // and each later cell with 27.
    const std::string written = WriteValueText(shortValues);
    ASSERT_EQ(written.size(), 2376u);
    EXPECT_EQ(written.substr(0, 30), std::string(30, '2'));
    EXPECT_EQ(written.substr(30), std::string(2346, '0'));
}

TEST(ReadCompiled, SplitsAtTheMarker) {
    const std::string values(2376, '0');
    // The picture's own XXX would sit at offset 2381, which is not a multiple of three, so it
    // stays in the picture.
    const Bytes picture = {'B', 'M', 'X', 'X', 'X', 1, 2};
    Bytes compiled = bytesOf(values + "XXX");
    compiled.insert(compiled.end(), picture.begin(), picture.end());
    const auto menu = ReadCompiled(compiled);
    ASSERT_TRUE(menu.has_value());
    EXPECT_EQ(menu->valueText, values);
    EXPECT_EQ(menu->picture, picture);

    // The marker counts only at a multiple of three.
    const auto shifted = ReadCompiled(bytesOf("0XXX00XXXpic"));
    ASSERT_TRUE(shifted.has_value());
    EXPECT_EQ(shifted->valueText, "0XXX00");
    EXPECT_EQ(shifted->picture, bytesOf("pic"));
    // No aligned marker, or no bytes at all, gives no menu.
    EXPECT_FALSE(ReadCompiled(bytesOf("000111")).has_value());
    EXPECT_FALSE(ReadCompiled(Bytes{}).has_value());
}

TEST(MenuEntries, TwentySevenCharactersEach) {
    const std::string a = CellText({1, 2, 3, 4, 5, 6, 7, 8, 9});
    const std::string b = CellText({9, 8, 7, 6, 5, 4, 3, 2, 1});
    // The four characters after the second cell make no whole entry and are dropped.
    EXPECT_EQ(MenuEntries(a + b + "0001"), (std::vector<std::string>{a, b}));
}

class MenuFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MenuValues values;
        values.cells[0] = CellText({1, 32, 2, 32, 17, 32, 18, 32, 7});
        // SetUp leaves Ranch_Fields.zkm and a 500-byte picture in the folder for each test.
        ASSERT_TRUE(folder_.writeValues("Ranch_Fields", values).ok());
        ASSERT_TRUE(folder_.writePicture("Ranch_Fields", picture_).ok());
    }

    TempDir dir_;
    MenuFolder folder_{dir_.path()};
    Bytes picture_ = testsupport::RandomBytes(500, 1);
};

TEST_F(MenuFolderTest, CompileJoinsValuesMarkerAndPicture) {
    ASSERT_TRUE(folder_.compile("Ranch_Fields").ok());
    const Bytes compiled = ReadBytes(dir_ / "Ranch_Fields");
    // The compiled file has no extension, and compiling leaves the .zkm at 2376 bytes.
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
    // Cells that SetUp left empty read back as 27 zeros.
    EXPECT_EQ(values->cells[1], std::string(27, '0'));
}

TEST_F(MenuFolderTest, FailuresLeaveTheFolderAsItWas) {
    WriteBytes(dir_ / "NoMarker", bytesOf("000000111"));
    WriteBytes(dir_ / "Empty", Bytes{});
    const auto listing = [&] {
        std::vector<std::pair<std::string, Bytes>> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            files.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = listing();
    for (const char* name : {"NoMarker", "Empty", "Missing"}) {
        const auto result = folder_.decompile(name);
        EXPECT_FALSE(result.ok()) << name;
        // Each failure carries a message.
        EXPECT_FALSE(result.error().empty());
    }
    EXPECT_FALSE(folder_.compile("Missing").ok());
    std::filesystem::remove(dir_ / "Ranch_Fields.bmp");
    // Without its picture, compiling fails and creates no compiled file.
    EXPECT_FALSE(folder_.compile("Ranch_Fields").ok());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Ranch_Fields"));
    auto after = listing();
    auto expected = before;
    // Only the picture the test removed may be missing afterwards.
    expected.erase(
        std::remove_if(expected.begin(), expected.end(),
                       [](const auto& file) { return file.first == "Ranch_Fields.bmp"; }),
        expected.end());
    EXPECT_EQ(after, expected);
}

}  // namespace

namespace {

TEST(MenuFolderSpelling, FilesKeepTheSpellingTheFolderAlreadyHas) {
    TempDir dir;
    const MenuFolder folder(dir.path());
    EXPECT_EQ(folder.findMenu("Barn"), std::nullopt);
    // With no file to match, valueFile uses the name as typed plus .zkm.
    EXPECT_EQ(folder.valueFile("Barn"), dir / "Barn.zkm");

    WriteBytes(dir / "BARN.ZKM", bytesOf(std::string(2376, '0')));
    WriteBytes(dir / "barn.Bmp", Bytes(4, 1));
    // The folder named barn.bmp is passed over, so pictureFile finds barn.Bmp.
    std::filesystem::create_directory(dir / "barn.bmp");  // a folder is no picture
    for (const char* typed : {"Barn", "barn", "BARN"}) {
        EXPECT_EQ(folder.findMenu(typed), "BARN") << typed;
        EXPECT_EQ(folder.valueFile(typed), dir / "BARN.ZKM") << typed;
        EXPECT_EQ(folder.pictureFile(typed), dir / "barn.Bmp") << typed;
    }
    ASSERT_TRUE(folder.writePicture("Barn", Bytes(2, 7)).ok());
    // Writing goes to the existing spelling instead of creating a new file.
    EXPECT_EQ(ReadBytes(dir / "barn.Bmp"), Bytes(2, 7));

    // The exact spelling wins over one that differs in letter case.
    WriteBytes(dir / "Barn.zkm", bytesOf(std::string(2376, '1')));
    EXPECT_EQ(folder.findMenu("Barn"), "Barn");
    // bARN matches no file exactly, so it resolves to BARN here.
    EXPECT_EQ(folder.findMenu("bARN"), "BARN");
    // A prefix of a menu name is no match.
    EXPECT_EQ(folder.findMenu("Bar"), std::nullopt);
    // The compiled file is taken exactly as named.
    EXPECT_EQ(folder.compiledFile("barn"), dir / "barn");
}

}  // namespace
