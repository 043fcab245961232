/*
 * Tests the pure helpers for image handling. These cover address arithmetic from SNES pointers to
 * file offsets, copier-header detection by file size, hex and decimal text, ASCII-only case
 * folding, command-line parsing with its exit statuses, and the naming of companion files beside
 * an image. Each test is table-driven where it can be, so one loop checks every row and tags a
 * failure with its input. Only the ImageArguments and FindCompanion tests touch the disk, through
 * a temporary folder.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/image/Addressing.h"
#include "core/image/HexText.h"
#include "core/image/ImageArguments.h"
#include "core/image/ImagePaths.h"
#include "core/image/LetterCase.h"
#include "core/image/Version.h"
#include "support/TempDir.h"

namespace {

using romimage::HexField;

// A three-byte pointer as it lies in the image, low byte first, with the file offset it must map
// to.
struct LongPointerCase {
    std::uint8_t low, high, bank;
    std::uint32_t offset;
};

// Every row fits offset = (bank & 0x7F) * 0x8000 + (address & 0x7FFF): A1:8000 gives 0x21 * 0x8000
// = 0x108000, and 83:B88E gives 3 * 0x8000 + 0x388E = 0x1B88E.
TEST(LoRomToOffset, FollowsTheLoRomRule) {
    const LongPointerCase cases[] = {
        {0x00, 0x80, 0xA1, 0x108000},  // tile table of the ranch
        {0x00, 0x80, 0x80, 0x000000},  // banks $80-$FF mirror $00-$7F
        {0x00, 0x80, 0x00, 0x000000},
        {0x34, 0x12, 0x81, 0x009234},  // below $8000: read as the upper half
        {0xFF, 0xFF, 0xFF, 0x3FFFFF},  // the pointer of area 45
        {0xFF, 0x7F, 0x00, 0x007FFF},
        {0x8E, 0xB8, 0x83, 0x01B88E},
    };
    for (const auto& c : cases) {
        // The operands are streamed in hex so that a failing row names its pointer bytes.
        EXPECT_EQ(romimage::LoRomToOffset(c.low, c.high, c.bank), c.offset)
            << std::hex << int(c.low) << ' ' << int(c.high) << ' ' << int(c.bank);
    }
}

// The result is the address minus 0x8000, kept signed, so an address below the bank start comes
// out negative: 0x7FFF gives -1.
TEST(Bank80ToOffset, SubtractsTheBankStartAndShowsBrokenPointers) {
    EXPECT_EQ(romimage::Bank80ToOffset(0x8000), 0);
    EXPECT_EQ(romimage::Bank80ToOffset(0xFFFF), 0x7FFF);
    EXPECT_EQ(romimage::Bank80ToOffset(0xA7C3), 0x27C3);
    EXPECT_LT(romimage::Bank80ToOffset(0x7FFF), 0);
}

// The sum is 64-bit: 0xFFFFFFFF + 512 must not wrap round to 0x1FF.
TEST(FilePosition, AddsTheCopierHeaderWhenThereIsOne) {
    EXPECT_EQ(romimage::FilePosition(0, 512), 512u);
    EXPECT_EQ(romimage::FilePosition(0x1FFFFF, 512), 0x1FFFFFu + 512);
    EXPECT_EQ(romimage::FilePosition(0xFFFFFFFF, 512), 0xFFFFFFFFull + 512);
    EXPECT_EQ(romimage::FilePosition(0x1FFFFF, 0), 0x1FFFFFu);
}

// The rule these rows fix: a whole number of 0x8000-byte banks means no header, and exactly 512
// bytes over that means a 512-byte header. Anything else, or more than 8 MiB of banks, has no
// answer; 0x808000 is a whole bank count and is still refused.
TEST(CopierHeaderFor, TellsTheHeaderByTheFileSize) {
    struct Case {
        std::uint64_t size;
        std::optional<std::uint32_t> header;
    };
    const Case cases[] = {
        {0x200000, 0},             // a 2 MiB ".sfc"
        {0x200200, 512},           // the same with a copier header
        {0x8000, 0},               // one bank
        {512, 512},                // a header and no ROM at all
        {0, 0},                    // an empty file is a ROM of no banks
        {0x800000, 0},             // 8 MiB, the largest cartridge
        {0x800200, 512},           // and with its header
        {0x808000, std::nullopt},  // more than 8 MiB
        {0x40000000, std::nullopt},
        {0x200001, std::nullopt},  // one byte too many
        {0x1FFFFF, std::nullopt},  // one byte short
        {0x200100, std::nullopt},  // a 256-byte "header"
        {1000, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(romimage::CopierHeaderFor(c.size), c.header) << c.size;
        // The size message must be empty exactly when a header size could be told, so both
        // functions apply one rule.
        EXPECT_EQ(romimage::ImageSizeProblem("g.smc", c.size).empty(), c.header.has_value())
            << c.size;
    }
}

TEST(ImageSizeProblem, GivesTheSizeAndWhatAnImageMustBe) {
    // 2,097,153 is 0x200001, one byte over 2 MiB, so neither header case fits.
    EXPECT_EQ(romimage::ImageSizeProblem("g.smc", 2097153),
              "The file g.smc is not an image of the game: it holds 2,097,153 bytes. An image is "
              "a whole number of 32,768-byte banks, with or without a 512-byte copier header "
              "before them.");
    // A size over the cartridge limit gets a message that names the 8 MiB limit instead of the
    // bank rule.
    EXPECT_NE(romimage::ImageSizeProblem("g.smc", 0x40000000).find("more than the 8 MiB"),
              std::string::npos);
}

TEST(GroupedDecimal, PutsCommasBetweenThousands) {
    EXPECT_EQ(romimage::GroupedDecimal(0), "0");
    EXPECT_EQ(romimage::GroupedDecimal(999), "999");
    EXPECT_EQ(romimage::GroupedDecimal(1000), "1,000");
    // 2,097,664 is 0x200200, a 2 MiB image with its header.
    EXPECT_EQ(romimage::GroupedDecimal(2097664), "2,097,664");
}

// Only the lowest `width` digits are kept, upper case, with zeros in front: 0x123 at width 2 loses
// its top digit and gives "23".
TEST(PadHex, PadsAndCutsToTheWidth) {
    const struct {
        std::uint32_t value;
        int width;
        const char* text;
    } cases[] = {
        {0x1AB8E, 6, "01AB8E"},
        {0x123, 2, "23"},
        {0, 4, "0000"},
        {0xFFFF, 4, "FFFF"},
        {0xABCDEF12, 10, "00ABCDEF12"},
        {0xF, 1, "F"},
        {0xFFFFFFFF, 8, "FFFFFFFF"},
        {0x3FFFFF, 6, "3FFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(romimage::PadHex(c.value, c.width), c.text);
    }
    // A signed 16-bit -1 shows its two's-complement bits.
    EXPECT_EQ(romimage::PadHex(static_cast<std::uint16_t>(-1), 4), "FFFF");
    // These two rows expect the width to be held to between one and ten digits: width 0 still
    // gives one digit and width 11 gives ten.
    EXPECT_EQ(romimage::PadHex(0x1B, 0), "B");
    EXPECT_EQ(romimage::PadHex(0x1B, 11), "000000001B");
}

// Spaces at either end are dropped, and blank text reads as 0. Byte and Word keep only the low 8
// or 16 bits of a longer number, while Long refuses anything over 32 bits. A non-hex character, an
// inner space or a sign gives nullopt.
TEST(ParseHex, StoresIntoTheFieldWidth) {
    const struct {
        const char* text;
        HexField field;
        std::optional<std::uint32_t> value;
    } cases[] = {
        {"", HexField::Word, 0},
        {"   ", HexField::Byte, 0},
        {"ff", HexField::Byte, 255},
        {"FFFF", HexField::Word, 0xFFFF},
        {"1FF", HexField::Byte, 0xFF},  // the low 8 bits
        {"12345", HexField::Word, 0x2345},
        {"123456789ABC", HexField::Word, 0x9ABC},
        {"3775", HexField::Long, 0x3775},
        {"FFFFFFFF", HexField::Long, 0xFFFFFFFF},
        {"100000000", HexField::Long, std::nullopt},  // more than 32 bits
        {"0953AB", HexField::Long, 0x0953AB},
        {" 1aB ", HexField::Word, 0x1AB},
        {"G1", HexField::Word, std::nullopt},
        {"12 34", HexField::Word, std::nullopt},
        {"-1", HexField::Word, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(romimage::ParseHex(c.text, c.field), c.value) << '"' << c.text << '"';
    }
}

// A round trip at width 4 across the 0x7FFF/0x8000 boundary, where a signed reading would change
// the value.
TEST(ParseHex, ReadsBackWhatPadHexWrites) {
    for (std::uint32_t value : {0u, 1u, 0x80u, 0x7FFFu, 0x8000u, 0xFFFFu}) {
        EXPECT_EQ(romimage::ParseHex(romimage::PadHex(value, 4), HexField::Word), value);
    }
}

// The value is taken modulo 65536 and written as two hex bytes, low first. 296 = 0x0128 gives "28"
// then "01", -8 becomes 0xFFF8 and gives "F8FF", and 65536 + 0x58 wraps to 0x0058 and gives
// "5800".
TEST(PositionText, LowBytePairFirst) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{296, "2801"}, {8, "0800"},     {0x0118, "1801"},      {-8, "F8FF"},
                 {0, "0000"},   {65535, "FFFF"}, {65536 + 0x58, "5800"}};
    for (const auto& c : cases) {
        EXPECT_EQ(romimage::PositionText(c.value), c.text) << c.value;
    }
}

TEST(LetterCase, OnlyAsciiLettersFold) {
    EXPECT_EQ(romimage::LowerCase("Ranch_Auto 01.ZKM"), "ranch_auto 01.zkm");
    // The literal is split because "\xC4B" would be read as one hex escape that takes in the B.
    // The byte 0xC4 is not ASCII and must come through unchanged.
    EXPECT_EQ(romimage::LowerCase("\xC4"
                                  "B"),
              "\xC4"
              "b");
    EXPECT_TRUE(romimage::SameIgnoringCase("farm.SMC", "FARM.smc"));
    // Only letter case is ignored: a trailing space or '_' against '.' still makes the names
    // differ.
    EXPECT_FALSE(romimage::SameIgnoringCase("farm.smc", "farm.smc "));
    EXPECT_FALSE(romimage::SameIgnoringCase("farm_smc", "farm.smc"));
}

TEST(ImageArguments, ImageScreenshotHelpAndMistakes) {
    testsupport::TempDir dir;
    const std::string image = (dir / "game.smc").string();
    // Sixteen bytes is no valid image size, yet the rows expect Run, so parsing asks only that the
    // path exist and not be a folder.
    testsupport::WriteBytes(image, std::vector<std::uint8_t>(16, 0));
    using O = romimage::ImageArguments::Outcome;
    const struct {
        std::vector<std::string> args;
        O outcome;
        int status;  // -1: the program runs
        std::string imagePath, screenshotPath;
    } cases[] = {
        {{}, O::Run, -1, "", ""},
        {{image}, O::Run, -1, image, ""},
        {{image, "--screenshot", "shot.png"}, O::Run, -1, image, "shot.png"},
        {{"--screenshot", "shot.png", image}, O::Run, -1, image, "shot.png"},
        {{"--help"}, O::Help, 0, "", ""},
        {{"--version"}, O::Version, 0, "", ""},
        {{image, "--version"}, O::Version, 0, image, ""},
        {{image, image}, O::Usage, 2, image, ""},
        {{image, "--screenshot"}, O::Usage, 2, image, ""},
        {{"--verbose"}, O::Usage, 2, "", ""},
        {{(dir / "missing.smc").string()}, O::NoImage, 1, (dir / "missing.smc").string(), ""},
        {{dir.path().string()}, O::NoImage, 1, dir.path().string(), ""},
        // A screenshot over the image would destroy it.
        {{image, "--screenshot", image}, O::Run, 1, image, image},
    };
    for (const auto& c : cases) {
        const auto parsed = romimage::ParseImageArguments(c.args);
        // The first argument labels a failing row.
        const std::string what = c.args.empty() ? "(none)" : c.args.front();
        EXPECT_EQ(parsed.outcome, c.outcome) << what;
        EXPECT_EQ(parsed.imagePath, c.imagePath) << what;
        EXPECT_EQ(parsed.screenshotPath, c.screenshotPath) << what;
        std::ostringstream out;
        std::ostringstream err;
        // A status of nullopt means the program goes on to run; value_or(-1) matches the table's
        // -1 for that.
        const auto status = romimage::ReportImageArguments(parsed, "Tessel", out, err);
        EXPECT_EQ(status.value_or(-1), c.status) << what;
        // Standard output is written only for --help and --version.
        EXPECT_EQ(out.str().empty(), c.outcome != O::Help && c.outcome != O::Version) << what;
        if (c.outcome == O::Version) {
            EXPECT_EQ(out.str(), "Tessel " + std::string(romimage::kVersion) + "\n") << what;
        }
        // Standard error is written only when the status is 1 or 2. The last row shows this when
        // its outcome is Run: the report refuses a screenshot path equal to the image and returns
        // 1.
        EXPECT_EQ(err.str().empty(), c.status != 1 && c.status != 2) << what;
    }
}

// The base path drops the last extension, and a companion path appends its suffix as given,
// keeping its case. Graphics names pad the offset to six hex digits, so 0x953AB becomes "_0953AB".
TEST(ImagePaths, NameCompanionFilesBesideTheImage) {
    const std::string base = romimage::ImageBasePath("/home/user/roms/game.smc");
    EXPECT_EQ(base, "/home/user/roms/game");
    EXPECT_EQ(romimage::CompanionPath(base, ".QVR"), "/home/user/roms/game.QVR");
    EXPECT_EQ(romimage::PaletteFilePath(base), "/home/user/roms/game.tpl");
    EXPECT_EQ(romimage::GraphicsFilePath(base, 0x953AB), "/home/user/roms/game_0953AB.GFX");
    EXPECT_EQ(romimage::ImageBasePath("Game.SMC"), "Game");
}

// The order of lookup is the exact name first, then a name equal to it ignoring case, then the
// name as given.
TEST(ImagePaths, FindCompanionWhateverItsLetterCase) {
    testsupport::TempDir dir;
    const std::string base = (dir / "farm").string();
    // Nothing there yet: the name as given, for a new file.
    EXPECT_EQ(romimage::FindCompanion(base, ".DVP"), base + ".DVP");
    testsupport::WriteBytes(dir / "farm.smc", std::vector<std::uint8_t>{1});
    EXPECT_EQ(romimage::FindCompanion(base, ".SMC"), base + ".smc");
    testsupport::WriteBytes(dir / "FARM.Smc", std::vector<std::uint8_t>{1});
    // With two case-insensitive matches, the first in name order wins: "FARM.Smc" sorts before
    // "farm.smc" because upper-case ASCII letters sort below lower-case ones.
    EXPECT_EQ(romimage::FindCompanion(base, ".SMC"), (dir / "FARM.Smc").string());  // name order
    testsupport::WriteBytes(dir / "farm.SMC", std::vector<std::uint8_t>{1});
    EXPECT_EQ(romimage::FindCompanion(base, ".SMC"), base + ".SMC");  // the exact name wins
    // Other files of the folder are not companions.
    EXPECT_EQ(romimage::FindCompanion(base, ".QVR"), base + ".QVR");
    // A folder that does not exist is no error: the name as given comes back.
    EXPECT_EQ(romimage::FindCompanion((dir / "missing" / "farm").string(), ".SMC"),
              (dir / "missing" / "farm.SMC").string());
}

// A path with no stem before the extension has no base.
TEST(ImagePaths, NoBaseWithoutAnImage) {
    EXPECT_EQ(romimage::ImageBasePath(""), "");
    EXPECT_EQ(romimage::ImageBasePath(".smc"), "");
}

}  // namespace
