/*
 * Tests the make-patch and apply-patch commands. Images writes three images into a temporary
 * folder: a 64 KiB random original with a 512-byte copier header, an edited copy without one, and
 * the original without one. The tests make BPS and IPS patches from original to edited and apply
 * them to either the headered or the headerless original. They also check the usage text for bad
 * argument counts, the CRC32 refusal when the wrong image is given, and that each failure is one
 * line of error text and writes no output.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "apps/tessel-cli/CliApp.h"
#include "apps/tessel-cli/CliRun.h"
#include "core/image/Crc32.h"
#include "core/image/HexText.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace testsupport;
using clitest::CliRun;
constexpr auto run = &clitest::Run;

struct Images {
    TempDir dir;
    Bytes original = RandomBytes(0x10000, 8);
    // The lambda reads original, which works only because original is declared, and so
    // initialized, before edited. The copy differs in one flipped byte at 0x100 and in a run of
    // 300 bytes set to 0xEA from 0x2000, giving two separate changed regions.
    Bytes edited = [this] {
        Bytes rom = original;
        rom[0x100] ^= 0xFF;
        std::fill_n(rom.begin() + 0x2000, 300, 0xEA);
        return rom;
    }();
    // original.smc carries the copier header. The two .sfc files are written without one, so a
    // patch made across the header difference must still line up.
    Images() {
        WriteImage(dir / "original.smc", original);
        WriteImage(dir / "edited.sfc", edited, CopierHeader::Without);
        WriteImage(dir / "plain.sfc", original, CopierHeader::Without);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
};

TEST(PatchCommands, MakeThenApplyBothFormats) {
    Images images;
    // The format follows the output's extension. "hack.IPS" shows that an upper-case extension
    // still selects IPS.
    for (const std::string name : {"hack.bps", "hack.IPS"}) {
        const CliRun made = run({"make-patch", images.path("original.smc"),
                                 images.path("edited.sfc"), images.path(name)});
        ASSERT_EQ(made.status, cli::kExitOk) << made.err;
        const std::size_t size = ReadBytes(images.dir / name).size();
        // The size is printed with digit grouping, such as "65,536".
        EXPECT_EQ(made.out, "Wrote a " + romimage::GroupedDecimal(size) + "-byte " +
                                (name.ends_with("bps") ? "BPS" : "IPS") + " patch " +
                                images.path(name) + ".\n");
        EXPECT_TRUE(made.err.empty());

        const CliRun applied = run(
            {"apply-patch", images.path(name), images.path("plain.sfc"), images.path("new.sfc")});
        ASSERT_EQ(applied.status, cli::kExitOk) << applied.err;
        // Applied to the headerless original, the result must equal edited exactly, 65,536 bytes.
        EXPECT_EQ(ReadBytes(images.dir / "new.sfc"), images.edited);
        EXPECT_EQ(applied.out, "Wrote " + images.path("new.sfc") + ": " + images.path("plain.sfc") +
                                   " with the " + (name.ends_with("bps") ? "BPS" : "IPS") +
                                   " patch " + images.path(name) + " applied (65,536 bytes).\n");

        // Applied to the headered original, the 512 header bytes are kept in front of the patched
        // data, giving 512 + 65,536 = 66,048 bytes.
        const CliRun headered = run({"apply-patch", images.path(name), images.path("original.smc"),
                                     images.path("new.smc")});
        ASSERT_EQ(headered.status, cli::kExitOk) << headered.err;
        Bytes expected(512, 0);
        expected.insert(expected.end(), images.edited.begin(), images.edited.end());
        EXPECT_EQ(ReadBytes(images.dir / "new.smc"), expected);
        EXPECT_NE(headered.out.find("(66,048 bytes, its copier header kept)."), std::string::npos);
    }
}

TEST(PatchCommands, WrongUsageShowsTheUsage) {
    // Covers no operands, two of three, four of three, and apply-patch with two of three. Each
    // must exit with the usage status and write nothing to standard output.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"make-patch"},
             {"make-patch", "a.smc", "b.smc"},
             {"make-patch", "a.smc", "b.smc", "c.bps", "d"},
             {"apply-patch", "p.bps", "a.smc"},
         }) {
        const CliRun wrong = run(args);
        EXPECT_EQ(wrong.status, cli::kExitUsage);
        EXPECT_TRUE(wrong.err.starts_with("tessel-cli: " + args[0] + " takes ")) << wrong.err;
        EXPECT_NE(wrong.err.find("Usage:"), std::string::npos);
        EXPECT_TRUE(wrong.out.empty());
    }
    // The help text must list both commands with their operands.
    const CliRun help = run({"--help"});
    EXPECT_NE(help.out.find("make-patch ORIGINAL EDITED OUT"), std::string::npos);
    EXPECT_NE(help.out.find("apply-patch PATCH IMAGE OUT"), std::string::npos);
}

// The patch is made against original, then applied to edited. The CRC32 mismatch is reported as
// eight hex digits for both images, and no output file appears.
TEST(PatchCommands, TheWrongImageFailsAndWritesNothing) {
    Images images;
    ASSERT_EQ(run({"make-patch", images.path("original.smc"), images.path("edited.sfc"),
                   images.path("hack.bps")})
                  .status,
              cli::kExitOk);
    const CliRun wrong = run({"apply-patch", images.path("hack.bps"), images.path("edited.sfc"),
                              images.path("new.sfc")});
    EXPECT_EQ(wrong.status, cli::kExitFailure);
    EXPECT_EQ(wrong.err, "tessel-cli: The patch was made for an image with CRC32 " +
                             romimage::PadHex(romimage::Crc32(images.original), 8) +
                             "; this image has CRC32 " +
                             romimage::PadHex(romimage::Crc32(images.edited), 8) +
                             ". Nothing was written.\n");
    EXPECT_TRUE(wrong.out.empty());
    EXPECT_FALSE(std::filesystem::exists(images.dir / "new.sfc"));
}

TEST(PatchCommands, FailuresAreOneLine) {
    Images images;
    WriteBytes(images.dir / "odd.smc", Bytes(1000, 0));
    WriteBytes(images.dir / "cut.bps", Bytes{'B', 'P', 'S', '1', 0x80});
    const std::vector<std::vector<std::string>> cases = {
        {"make-patch", images.path("original.smc"), images.path("edited.sfc"),
         images.path("x.txt")},
        {"make-patch", images.path("odd.smc"), images.path("edited.sfc"), images.path("x.bps")},
        {"make-patch", images.path("original.smc"), images.path("edited.sfc"),
         images.path("edited.sfc")},
        {"apply-patch", images.path("cut.bps"), images.path("original.smc"), images.path("x.smc")},
        {"apply-patch", images.path("none.ips"), images.path("original.smc"), images.path("x.smc")},
    };
    for (const auto& args : cases) {
        const CliRun failed = run(args);
        // args[3] names the output, which tells the failing cases apart in the message.
        EXPECT_EQ(failed.status, cli::kExitFailure) << args[3];
        EXPECT_TRUE(failed.err.starts_with("tessel-cli: ")) << failed.err;
        // Exactly one newline: the whole error is a single line.
        EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
        EXPECT_FALSE(std::filesystem::exists(images.dir / "x.bps"));
        EXPECT_FALSE(std::filesystem::exists(images.dir / "x.smc"));
    }
    // The case that named edited.sfc as its output must not have touched it.
    EXPECT_EQ(ReadBytes(images.dir / "edited.sfc"), images.edited);
}

}  // namespace
