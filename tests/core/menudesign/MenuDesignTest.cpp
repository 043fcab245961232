#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/image/ImageArguments.h"
#include "core/menudesign/ErrorCodes.h"
#include "core/menudesign/MenuDesign.h"
#include "core/menudesign/TileValues.h"
#include "core/menus/MenuFiles.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using namespace zarnick;
using Bytes = std::vector<std::uint8_t>;
using Fields = TileValues::Fields;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

TEST(FieldNumber, LeadingDigitsOrZero) {
    const std::pair<const char*, int> cases[] = {
        {"", 0}, {"005", 5}, {"255", 255}, {"300", 300}, {"12a", 12}, {" 7", 7}, {"abc", 0}};
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(FieldNumber(text), number) << text;
    }
}

TEST(TileValues, OpeningReadsPaletteAndPriorityFromTheUpperLeftHighByte) {
    struct Case {
        int high;
        int palette;
        bool priority;
    };
    // Palette is bits 2-4 and priority is bit 5 of the upper-left high byte. 44 gives palette 3
    // with priority; 28 gives palette 7 without. The flip states start off even when bits 6 and 7
    // are set, as in 96 and 255.
    for (const Case& c : {Case{44, 3, true}, Case{0, 0, false}, Case{28, 7, false},
                          Case{255, 7, true}, Case{96, 0, true}, Case{4, 1, false}}) {
        const TileValues values(Fields{0, c.high, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_EQ(values.palette(), c.palette) << c.high;
        EXPECT_EQ(values.priority(), c.priority) << c.high;
        EXPECT_FALSE(values.horizontalFlip());
        EXPECT_FALSE(values.verticalFlip());
    }
    // Three digits per field. 24 digits fill the first eight fields and the ninth becomes 0.
    const TileValues fromText = TileValues::FromCellText("001044002250017032018032");
    EXPECT_EQ(fromText.fields(), (Fields{1, 44, 2, 250, 17, 32, 18, 32, 0}));
}

struct Step {
    const char* name;
    Fields before;
    void (*apply)(TileValues&);
    Fields after;
};

TEST(TileValues, PalettePriorityAndFlipArithmetic) {
    const Step steps[] = {
        {"palette 3 to 5 adds 8 to every high byte",
         {0, 44, 0, 44, 0, 12, 0, 44, 9},
         [](TileValues& v) { v.choosePalette(5); },
         {0, 52, 0, 52, 0, 20, 0, 52, 9}},
        {"a high byte that would pass 255 stays",
         {0, 44, 0, 250, 0, 44, 0, 44, 0},
         [](TileValues& v) { v.choosePalette(5); },
         {0, 52, 0, 250, 0, 52, 0, 52, 0}},
        {"a high byte that would go below 0 stays",
         {0, 44, 0, 2, 0, 44, 0, 44, 0},
         [](TileValues& v) { v.choosePalette(1); },
         {0, 36, 0, 2, 0, 36, 0, 36, 0}},
        {"a palette never carries into the priority bit",
         {0, 12, 0, 28, 0, 12, 0, 12, 0},
         [](TileValues& v) { v.choosePalette(5); },
         {0, 20, 0, 28, 0, 20, 0, 20, 0}},
        {"choosing the current palette changes nothing",
         {0, 44, 0, 44, 0, 44, 0, 44, 0},
         [](TileValues& v) { v.choosePalette(3); },
         {0, 44, 0, 44, 0, 44, 0, 44, 0}},
        {"priority off takes 32 where the bit is set",
         {0, 44, 0, 44, 0, 12, 0, 255, 0},
         [](TileValues& v) { v.togglePriority(); },
         {0, 12, 0, 12, 0, 12, 0, 223, 0}},
        {"priority on adds 32 where the bit is clear",
         {0, 12, 0, 0, 0, 44, 0, 240, 0},
         [](TileValues& v) { v.togglePriority(); },
         {0, 44, 0, 32, 0, 44, 0, 240, 0}},
        {"horizontal flip: bit 6, then left and right swapped",
         {1, 32, 2, 32, 17, 32, 18, 32, 7},
         [](TileValues& v) { v.flipHorizontally(); },
         {2, 96, 1, 96, 18, 96, 17, 96, 7}},
        {"horizontal flip twice gives the values back",
         {1, 32, 2, 32, 17, 32, 18, 32, 7},
         [](TileValues& v) {
             v.flipHorizontally();
             v.flipHorizontally();
         },
         {1, 32, 2, 32, 17, 32, 18, 32, 7}},
        {"horizontal flip clears a set bit 6",
         {1, 96, 2, 224, 3, 64, 4, 0, 0},
         [](TileValues& v) { v.flipHorizontally(); },
         {2, 160, 1, 32, 4, 64, 3, 0, 0}},
        {"vertical flip: bit 7, then upper and lower swapped",
         {1, 32, 2, 32, 17, 32, 18, 160, 7},
         [](TileValues& v) { v.flipVertically(); },
         {17, 160, 18, 32, 1, 160, 2, 160, 7}},
        {"both flips",
         {1, 0, 2, 0, 3, 0, 4, 0, 0},
         [](TileValues& v) {
             v.flipHorizontally();
             v.flipVertically();
         },
         {4, 192, 3, 192, 2, 192, 1, 192, 0}},
        {"a typed value past 255 is left as typed by a flip",
         {0, 300, 0, 0, 0, 0, 0, 0, 0},
         [](TileValues& v) { v.flipVertically(); },
         {0, 128, 0, 128, 0, 300, 0, 128, 0}},
        {"and by the palette",
         {0, 12, 0, 300, 0, 12, 0, 12, 0},
         [](TileValues& v) { v.choosePalette(4); },
         {0, 16, 0, 300, 0, 16, 0, 16, 0}},
    };
    for (const Step& step : steps) {
        TileValues values(step.before);
        step.apply(values);
        EXPECT_EQ(values.fields(), step.after) << step.name;
    }
}

TEST(TileValues, StateFollowsTheButtons) {
    // Every high byte is 44: palette 3 with priority.
    TileValues values(Fields{0, 44, 0, 44, 0, 44, 0, 44, 0});
    values.choosePalette(5);
    EXPECT_EQ(values.palette(), 5);
    values.choosePalette(3);
    // Going back to palette 3 undoes the move to 5 exactly.
    EXPECT_EQ(values.fields(), (Fields{0, 44, 0, 44, 0, 44, 0, 44, 0}));
    values.togglePriority();
    EXPECT_FALSE(values.priority());
    values.togglePriority();
    EXPECT_TRUE(values.priority());
    EXPECT_EQ(values.fields(), (Fields{0, 44, 0, 44, 0, 44, 0, 44, 0}));
    values.flipVertically();
    EXPECT_TRUE(values.verticalFlip());
    EXPECT_FALSE(values.horizontalFlip());
    values.flipVertically();
    EXPECT_FALSE(values.verticalFlip());
}

TEST(TileValues, SetValuesNeedsEveryFieldWithin0To255) {
    TileValues values(Fields{1, 32, 2, 32, 17, 32, 18, 32, 7});
    EXPECT_EQ(values.cellText(), "001032002032017032018032007");
    values.setField(6, 300);
    // A field over 255 makes cellText empty. The lowest such index is reported, so 2 wins over 6
    // below.
    EXPECT_EQ(values.firstOutOfRange(), 6);
    EXPECT_EQ(values.cellText(), std::nullopt);
    values.setField(2, 256);
    EXPECT_EQ(values.firstOutOfRange(), 2);
    values.setField(2, 255);
    values.setField(6, 0);
    EXPECT_EQ(values.firstOutOfRange(), std::nullopt);
    // Nine fields of three digits each make the 27-character cell text.
    EXPECT_EQ(values.cellText(), "001032255032017032000032007");
}

TEST(ReduceMenuName, BareNameWithoutExtensionOrFolders) {
    // Folders are stripped whether they are separated by / or \. Only one trailing .zkm is
    // dropped, in any case; other extensions stay, and ".zkm" alone leaves an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"Barn", "Barn"},
        {"Barn.ZKM", "Barn"},
        {"Barn.zkm", "Barn"},
        {"Barn.Zkm.zkm", "Barn.Zkm"},
        {"/home/me/menus/Ranch_Fields.zkm", "Ranch_Fields"},
        {"C:\\ZK\\menus\\Town_Roofs", "Town_Roofs"},
        {"Barn.bmp", "Barn.bmp"},
        {"Ranch_Auto 01", "Ranch_Auto 01"},
        {".zkm", ""},
    };
    for (const auto& [chosen, name] : cases) {
        EXPECT_EQ(ReduceMenuName(chosen), name) << chosen;
    }
}

class MenuDesignTest : public ::testing::Test {
  protected:
    TempDir dir_;
    // dir_ comes first, so the folder path exists before design_ is built from it.
    MenuDesign design_{dir_.path() / "menus"};
    // 128 x 176, the largest picture a menu accepts.
    const Bytes picture_ = testsupport::BitmapBytes(128, 176, 9);
};

// Every file of the folder with its bytes.
std::vector<std::pair<std::string, Bytes>> folderBytes(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, Bytes>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
    }
    // Sorted by name, so folders can be compared whatever order the directory listing returns.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(MenuDesignTest, ANewMenuIsSavedAsZerosAndItsPicture) {
    ASSERT_TRUE(design_.MakeFolder());
    ASSERT_TRUE(design_.MakeFolder());  // an existing folder is fine
    EXPECT_EQ(design_.existingMenu("Barn"), std::nullopt);
    ASSERT_TRUE(design_.StartNew("Barn"));
    ASSERT_TRUE(design_.Save(picture_));
    EXPECT_EQ(ReadBytes(dir_.path() / "menus" / "Barn.zkm"),
              testsupport::BytesOf(std::string(2376, '0')));
    EXPECT_EQ(ReadBytes(dir_.path() / "menus" / "Barn.bmp"), picture_);
    // The lookup ignores case and returns the name as it is spelt on disk.
    EXPECT_EQ(design_.existingMenu("BARN"), "Barn");
}

TEST_F(MenuDesignTest, SlotsCopyTextsAndAnUnfilledSlotEmptiesTheCell) {
    ASSERT_TRUE(design_.MakeFolder());
    ASSERT_TRUE(design_.StartNew("Barn"));
    ASSERT_TRUE(design_.SetCell(10, "001032002032017032018032007"));
    ASSERT_TRUE(design_.CopyToSlot(3, 10));
    ASSERT_TRUE(design_.PasteSlot(3, 20));
    EXPECT_EQ(design_.cell(20), "001032002032017032018032007");
    // Slot 4 was never filled, so pasting it empties the cell.
    ASSERT_TRUE(design_.PasteSlot(4, 10));
    EXPECT_EQ(design_.cell(10), "");
    ASSERT_TRUE(design_.Save(picture_));
    const auto read = design_.folder().readValues("Barn");
    ASSERT_TRUE(read.ok());
    // An empty cell is saved as 27 zeros.
    EXPECT_EQ(read->cells[10], std::string(27, '0'));
    EXPECT_EQ(read->cells[20], "001032002032017032018032007");
    ASSERT_TRUE(design_.ClearCell(20));
    EXPECT_EQ(design_.cell(20), std::string(27, '0'));
}

TEST_F(MenuDesignTest, OpeningReadsTheValueFileAsItIsSpelt) {
    ASSERT_TRUE(design_.MakeFolder());
    // A value file of nine digits, far shorter than 2376: it is read as it is and not refused on
    // opening.
    WriteBytes(dir_.path() / "menus" / "Null_Menu.zkm", testsupport::BytesOf("001002003"));
    const auto name = design_.existingMenu("null_menu");
    ASSERT_EQ(name, "Null_Menu");
    ASSERT_TRUE(design_.Open(*name));
    EXPECT_EQ(design_.name(), "Null_Menu");
    EXPECT_EQ(design_.cell(0), "001002003");
    EXPECT_EQ(design_.cell(1), "");
    const auto missing = design_.Open("Nothing");
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().starts_with(ErrorLead(ErrorCode::FileMissing))) << missing.error();
    // The message begins with the lead of the design's own FileMissing kind, while the code is the
    // image layer's Unreadable.
    EXPECT_EQ(missing.code(), romimage::ErrorCode::Unreadable);
    EXPECT_EQ(design_.name(), "Null_Menu");  // the open menu stays
}

TEST_F(MenuDesignTest, CompileAndDecompileReportTheirFailuresByKind) {
    ASSERT_TRUE(design_.MakeFolder());
    const auto menus = dir_.path() / "menus";
    ASSERT_TRUE(design_.StartNew("Barn"));
    ASSERT_TRUE(design_.Save(picture_));
    ASSERT_TRUE(design_.Compile());
    // 2376 value digits, the 3-byte marker, then the picture.
    EXPECT_EQ(ReadBytes(menus / "Barn").size(), 2376u + 3 + picture_.size());

    WriteBytes(menus / "Empty", Bytes{});
    WriteBytes(menus / "NoMarker", testsupport::BytesOf("000111222"));
    const std::pair<const char*, ErrorCode> failures[] = {
        {"Missing", ErrorCode::FileMissing},  {"Empty", ErrorCode::BadMenuFile},
        {"NoMarker", ErrorCode::BadMenuFile}, {"../menus/Barn", ErrorCode::BadMenuName},
        {"..", ErrorCode::BadMenuName},       {"sub\\Barn", ErrorCode::BadMenuName},
    };
    for (const auto& [typed, code] : failures) {
        const auto outcome = design_.Decompile(typed);
        ASSERT_FALSE(outcome.ok()) << typed;
        EXPECT_TRUE(outcome.error().starts_with(ErrorLead(code))) << typed;
    }
    for (const char* leftOver : {"Empty.zkm", "Empty.bmp", "NoMarker.zkm", "NoMarker.bmp"}) {
        EXPECT_FALSE(std::filesystem::exists(menus / leftOver)) << leftOver;
    }
    EXPECT_TRUE(design_.Decompile("Barn"));

    std::filesystem::remove(menus / "Barn.bmp");
    const auto noPicture = design_.Compile();
    ASSERT_FALSE(noPicture.ok());
    // The message is the lead of the kind with the path in parentheses.
    EXPECT_EQ(noPicture.error(),
              ErrorLead(ErrorCode::FileMissing) + " (" + (menus / "Barn.bmp").string() + ")");
}

TEST_F(MenuDesignTest, RefusalsOfCompileAndDecompileWriteNothing) {
    ASSERT_TRUE(design_.MakeFolder());
    const auto menus = dir_.path() / "menus";
    ASSERT_TRUE(design_.StartNew("Barn"));
    ASSERT_TRUE(design_.Save(picture_));
    ASSERT_TRUE(design_.Compile());
    const Bytes compiled = ReadBytes(menus / "Barn");
    const Bytes values = ReadBytes(menus / "Barn.zkm");
    const Bytes cutPicture(picture_.begin(), picture_.begin() + 621);

    // A compiled file cut short inside its picture: the 621-byte picture of
    // a truncated file, or its headers only.
    for (const std::size_t kept : {std::size_t{2379 + 621}, std::size_t{2379 + 54}}) {
        WriteBytes(menus / "Cut",
                   Bytes(compiled.begin(), compiled.begin() + static_cast<std::ptrdiff_t>(kept)));
        const auto before = folderBytes(menus);
        const auto outcome = design_.Decompile("Cut");
        ASSERT_FALSE(outcome.ok()) << kept;
        EXPECT_TRUE(outcome.error().starts_with(ErrorLead(ErrorCode::BadPicture)));
        EXPECT_NE(outcome.error().find("Cut: its picture is cut short"), std::string::npos)
            << outcome.error();
        EXPECT_EQ(folderBytes(menus), before) << kept;
    }

    std::string letter(values.begin(), values.end());
    letter[30] = '-';
    const struct {
        const char* what;
        Bytes values;
        Bytes picture;
        ErrorCode code;
        const char* says;
    } cases[] = {
        {"values one short", Bytes(values.begin() + 1, values.end()), picture_,
         ErrorCode::BadValueFile, "Barn.zkm: it holds 2375 characters"},
        {"a value file of a menu of Tessel's own making, with more after it",
         testsupport::BytesOf(std::string(2376 + 27, '0')), picture_, ErrorCode::BadValueFile,
         "holds 2403"},
        {"a sign among the digits", testsupport::BytesOf(letter), picture_, ErrorCode::BadValueFile,
         "position 31 (cell 1)"},
        {"the picture cut short", values, cutPicture, ErrorCode::BadPicture,
         "Barn.bmp: it is cut short: 621 bytes"},
    };
    for (const auto& c : cases) {
        WriteBytes(menus / "Barn.zkm", c.values);
        WriteBytes(menus / "Barn.bmp", c.picture);
        const auto before = folderBytes(menus);
        const auto outcome = design_.Compile();
        ASSERT_FALSE(outcome.ok()) << c.what;
        EXPECT_TRUE(outcome.error().starts_with(ErrorLead(c.code))) << c.what;
        EXPECT_NE(outcome.error().find(c.says), std::string::npos) << outcome.error();
        EXPECT_EQ(folderBytes(menus), before) << c.what;
        // The compiled file from before stays as it was.
        EXPECT_EQ(ReadBytes(menus / "Barn"), compiled) << c.what;
    }
}

TEST(MenuPictureChecks, CutShortOrLargerThanAMenu) {
    const Bytes whole = testsupport::BitmapBytes(16, 16, 2);
    const std::filesystem::path file = "menus/Barn.bmp";
    EXPECT_TRUE(PictureFileProblem(file, whole));
    // Other kinds are the picture loader's to judge.
    EXPECT_TRUE(PictureFileProblem(file, testsupport::BytesOf("GIF89a")));
    const auto cut = PictureFileProblem(file, Bytes(whole.begin(), whole.end() - 1));
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.code(), romimage::ErrorCode::Damaged);
    EXPECT_EQ(cut.error(),
              "481 = Not a picture that can be used (menus/Barn.bmp: it is cut short: 821 bytes "
              "where its bitmap needs 822)");

    const struct {
        int width, height;
        bool refused;
    } sizes[] = {{128, 176, false}, {64, 64, false},  {129, 176, true},
                 {128, 177, true},  {256, 352, true}, {1, 1000, true}};
    for (const auto& size : sizes) {
        const auto outcome = PictureSizeProblem(file, size.width, size.height);
        EXPECT_EQ(!outcome.ok(), size.refused) << size.width << " x " << size.height;
    }
    // The second argument of ErrorBoxText picks the lead line; 0 gives the one this text expects.
    EXPECT_EQ(ErrorBoxText(PictureSizeProblem(file, 256, 352).failure(), 0),
              "This ERROR is brought to you by Turnip Futures Weekly:\r\n\r\n481 = Not a "
              "picture that can be used (menus/Barn.bmp: 256 x 352 pixels, larger than a menu's "
              "128 x 176; it would be cut down at the next save)");
}

TEST(MenuArguments, TheEditorsArgumentsWithAMenu) {
    TempDir dir;
    WriteBytes(dir / "Barn.zkm", testsupport::BytesOf(std::string(2376, '0')));
    const std::string menu = (dir / "Barn.zkm").string();
    const struct {
        std::vector<std::string> args;
        std::optional<int> status;
        const char* out;
        const char* err;
    } cases[] = {
        {{}, std::nullopt, "", ""},
        {{menu}, std::nullopt, "", ""},
        {{menu, "--screenshot", "x.png"}, std::nullopt, "", ""},
        {{"--screenshot", "x.png"}, std::nullopt, "", ""},
        {{"--help"}, 0, "usage: Zarnick [MENU.zkm] [--screenshot FILE.png]\n", ""},
        {{menu, menu}, 2, "", "usage: Zarnick [MENU.zkm] [--screenshot FILE.png]\n"},
        {{"--shot"}, 2, "", "usage: Zarnick [MENU.zkm] [--screenshot FILE.png]\n"},
        {{(dir / "None.zkm").string()}, 1, "", "Zarnick: no menu at "},
        // A screenshot over the menu's own value file would destroy it.
        {{menu, "--screenshot", menu}, 1, "", "Zarnick: Refused: "},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        const auto parsed = romimage::ParseImageArguments(c.args);
        EXPECT_EQ(romimage::ReportImageArguments(parsed, "Zarnick", out, err, {"MENU.zkm", "menu"}),
                  c.status)
            << c.args.size();
        EXPECT_EQ(out.str(), c.out);
        // Error output is compared by its beginning only, since the rest carries paths and
        // reasons.
        EXPECT_EQ(err.str().substr(0, std::string(c.err).size()), c.err);
    }
}

TEST(ErrorCodes, OneNumberPerKindAndTheBoxText) {
    std::set<int> numbers;
    for (const ErrorKind& kind : kErrorKinds) {
        EXPECT_TRUE(numbers.insert(kind.number).second) << kind.number;
        // KindOf must return the table's own entry, so addresses are compared, not copies.
        EXPECT_EQ(&KindOf(kind.code), &kind);
        EXPECT_FALSE(kind.description.empty());
    }
    EXPECT_EQ(ErrorBoxText(DesignError(ErrorCode::FileMissing, "menus/Barn"), 0),
              "This ERROR is brought to you by Turnip Futures Weekly:\r\n\r\n53 = File not found "
              "(menus/Barn)");
    EXPECT_EQ(DesignError(ErrorCode::BadMenuFile, "").message,
              "321 = Not a compiled menu: it holds no XXX marker");
    // Another lead line, index 11, still begins with the same words.
    EXPECT_EQ(ErrorBoxText(DesignError(ErrorCode::BadMenuFile, ""), 11).substr(0, 32),
              "This ERROR is brought to you by ");
    for (int k = 0; k < 20; ++k) {
        EXPECT_LT(PickSponsor(), kSponsors.size());
    }
    // The three version numbers appear as "1.23" after the name line, a CRLF and five spaces.
    EXPECT_EQ(AboutText(1, 2, 3).substr(0, 23), "Zarnick (ZK)\r\n     1.23");
}

}  // namespace
