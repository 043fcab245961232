#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/CliApp.h"
#include "lzss/Lzss.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace testsupport;

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

CliRun run(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CliApp, HelpAndUsage) {
    const CliRun help = run({"--help"});
    EXPECT_EQ(help.status, cli::kExitOk);
    EXPECT_NE(help.out.find("decompress IMAGE OFFSET OUT"), std::string::npos);

    for (const auto& args :
         std::vector<std::vector<std::string>>{{},
                                               {"frobnicate"},
                                               {"decompress", "a"},
                                               {"compress", "a"},
                                               {"demo", "x"},
                                               {"decompress", "img", "xyz", "out"}}) {
        const CliRun wrong = run(args);
        EXPECT_EQ(wrong.status, cli::kExitUsage);
        EXPECT_NE(wrong.err.find("Usage:"), std::string::npos);
    }
}

TEST(CliApp, DemoRoundTrips) {
    const CliRun demo = run({"demo"});
    EXPECT_EQ(demo.status, cli::kExitOk) << demo.err;
    EXPECT_NE(demo.out.find("Round trip: OK"), std::string::npos);
}

TEST(CliApp, CompressThenDecompressFromAnImage) {
    TempDir dir;
    const Bytes data = TileTableLike(5000, 11);
    WriteBytes(dir / "room.bin", data);
    const CliRun compress =
        run({"compress", (dir / "room.bin").string(), (dir / "room.lz").string()});
    ASSERT_EQ(compress.status, cli::kExitOk) << compress.err;
    const Bytes stream = ReadBytes(dir / "room.lz");
    EXPECT_EQ(stream, lzss::encode(data));

    Bytes rom(0x8000, 0xFF);
    std::copy(stream.begin(), stream.end(), rom.begin() + 0x1234);
    WriteImage(dir / "game.smc", rom);
    // The output is replaced whole, as a command-line user expects.
    WriteBytes(dir / "out.bin", Bytes(9000, 1));
    const CliRun decompress =
        run({"decompress", (dir / "game.smc").string(), "0x1234", (dir / "out.bin").string()});
    ASSERT_EQ(decompress.status, cli::kExitOk) << decompress.err;
    EXPECT_EQ(ReadBytes(dir / "out.bin"), data);
    EXPECT_NE(decompress.out.find("5000 bytes"), std::string::npos);
    EXPECT_NE(
        decompress.out.find(std::to_string(stream.size()) + "-byte stream at ROM offset 001234"),
        std::string::npos);
}

TEST(CliApp, FailuresAreOneLineAndExitOne) {
    TempDir dir;
    WriteImage(dir / "game.smc", Bytes(0x1000, 0x11));
    WriteBytes(dir / "empty.bin", Bytes{});
    WriteBytes(dir / "huge.bin", Bytes(65536, 0));
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"decompress", (dir / "game.smc").string(), "10", (dir / "o").string()},
         "not a compressed stream"},
        {{"decompress", (dir / "game.smc").string(), "3FFFFF", (dir / "o").string()},
         "ROM offset 3FFFFF lies past the end of the image."},
        {{"decompress", (dir / "none.smc").string(), "0", (dir / "o").string()}, "none.smc"},
        {{"compress", (dir / "none.bin").string(), (dir / "o").string()}, "cannot read"},
        {{"compress", (dir / "empty.bin").string(), (dir / "o").string()}, "1 to 65535"},
        {{"compress", (dir / "huge.bin").string(), (dir / "o").string()}, "65536 bytes"},
    };
    for (const auto& c : cases) {
        const CliRun failed = run(c.args);
        EXPECT_EQ(failed.status, cli::kExitFailure) << c.message;
        EXPECT_NE(failed.err.find(c.message), std::string::npos) << failed.err;
        EXPECT_EQ(std::count(failed.err.begin(), failed.err.end(), '\n'), 1) << failed.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "o"));
}

}  // namespace
