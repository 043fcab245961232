/*
 * Tests that a write through ImageFile is all or nothing and keeps what lies around it.
 * writeFailingAtEveryStep injects a failure at each file step in turn with FailFileStepForTesting,
 * and checks that the image, the history and the folder are untouched until the step count is high
 * enough for the write to succeed. Other tests check that the file's permissions and symbolic
 * links survive, that an unchanged write creates no history, and that the checksum ends up right.
 * They also check that changes made by another program after open are merged when they lie
 * elsewhere and refused when they clash. afterWrite is the model of the result each write must
 * leave.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "core/image/Checksum.h"
#include "core/image/ImageFile.h"
#include "core/image/RawFile.h"
#include "core/image/RestorePoints.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using romimage::ErrorCode;
using romimage::ImageFile;
using romimage::ImageWrite;
using testsupport::Bytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

Bytes patterned(std::size_t size, unsigned seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The seed shifts every byte, so two images made with different seeds differ throughout.
        bytes[i] = static_cast<std::uint8_t>((i * 131 + seed * 17 + (i >> 9)) & 0xFF);
    }
    return bytes;
}

// What a write of `batch` must leave: the bytes put in, the checksum right.
Bytes afterWrite(Bytes image, const std::vector<ImageWrite>& batch, std::size_t header) {
    for (const ImageWrite& part : batch) {
        std::copy(part.bytes.begin(), part.bytes.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(part.position));
    }
    romimage::FixChecksum(std::span(image).subspan(header));
    return image;
}

std::vector<std::string> strayFiles(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Any name starting with "." anywhere under the folder counts as a leftover temporary
        // file.
        if (entry.path().filename().string().starts_with(".")) {
            names.push_back(entry.path().string());
        }
    }
    return names;
}

class SafeWrites : public ::testing::Test {
  protected:
    // Disarms the failure injection even when a test ends early, so a later test does not fail by
    // surprise.
    void TearDown() override { romimage::FailFileStepForTesting(0); }

    TempDir dir_;
    fs::path path_ = dir_ / "game.smc";
};

// Writes `batch` into `original` with a failure at the first step, then at
// the second, and so on until the write succeeds: every failed write leaves
// the old image, no temporary file and no restore point. The number of the
// step at which the write went through.
int writeFailingAtEveryStep(const fs::path& path, const fs::path& folder, const Bytes& original,
                            const std::vector<ImageWrite>& batch) {
    // Each attempt starts again from the original bytes with no history folder, so an earlier
    // attempt cannot leave a restore point that this one would reuse. Step N succeeding means the
    // write took fewer than N file steps, so the return value is at least one more than the number
    // of steps.
    for (int step = 1; step < 400; ++step) {
        WriteBytes(path, original);
        fs::remove_all(romimage::HistoryFolder(path));
        auto image = ImageFile::open(path);
        EXPECT_TRUE(image.ok()) << image.error();
        romimage::FailFileStepForTesting(step);
        const auto written = image->write(batch, "Test");
        // Disarmed at once, so the checks below read the files without an injected failure.
        romimage::FailFileStepForTesting(0);
        EXPECT_TRUE(strayFiles(folder).empty()) << "step " << step;
        if (written) {
            return step;
        }
        // A failed step must fail with Unwritable, and must also leave no restore point, since a
        // point for a write that never happened would restore nothing.
        EXPECT_EQ(written.code(), ErrorCode::Unwritable);
        EXPECT_EQ(ReadBytes(path), original) << "step " << step << ": " << written.error();
        const auto history = romimage::ListRestorePoints(path);
        EXPECT_TRUE(history.ok() && history->points.empty())
            << "step " << step << ": a restore point of a write that did not happen";
    }
    ADD_FAILURE() << "the write never succeeded";
    return 0;
}

TEST_F(SafeWrites, AWriteInterruptedAtAnyStepLeavesTheOldImage) {
    // 0x80200 bytes is a 0x200 header and sixteen 0x8000 banks. Random filling keeps every bank
    // unlike the others, so no block can be shared and all sixteen must be saved.
    Bytes manyBanks(0x80200);
    std::mt19937 random(5);
    for (auto& b : manyBanks) {
        b = static_cast<std::uint8_t>(random());
    }
    const struct {
        const char* what;
        Bytes original;
        std::vector<ImageWrite> batch;
        int fewestSteps;
    } cases[] = {
        // The checksum and the data lie in different blocks of the restore point.
        {"two banks", patterned(0x10200, 1), {{0x9000, {1, 2, 3}}, {0x400, {4}}}, 6},
        // Sixteen banks, none like another: the blocks are flushed together.
        {"a first restore point of many blocks", manyBanks, {{0x40000, {9, 8, 7}}}, 16 * 4},
    };
    for (const auto& c : cases) {
        const int step = writeFailingAtEveryStep(path_, dir_.path(), c.original, c.batch);
        // fewestSteps checks that the write really goes through that many file steps: for example,
        // 16 * 4 steps for the sixteen blocks of a first restore point.
        EXPECT_GE(step, c.fewestSteps) << c.what;
        // Both cases are 0x200 bytes past a multiple of 0x8000, so the model treats the first
        // 0x200 bytes as the header.
        const Bytes expected = afterWrite(c.original, c.batch, 0x200);
        EXPECT_EQ(ReadBytes(path_), expected) << c.what;
        EXPECT_TRUE(romimage::ChecksumIsRight(std::span(expected).subspan(0x200)));
        const auto back = romimage::RestorePointBytes(path_, 1);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back.value(), c.original) << c.what;
    }
}

TEST_F(SafeWrites, TheImageKeepsItsPermissionsAndALinkStaysALink) {
    const Bytes original = patterned(0x8000, 2);
    WriteBytes(dir_ / "real.sfc", original);
    // The link target is relative, so it resolves to real.sfc inside the same temporary folder.
    fs::create_symlink("real.sfc", path_);
    ::chmod((dir_ / "real.sfc").c_str(), 0640);
    auto image = ImageFile::open(path_);
    ASSERT_TRUE(image.ok());
    ASSERT_TRUE(image->write(0x100, Bytes{7, 7}, "Test").ok());
    // The write must go through the link to its target and not replace the link with a plain file.
    EXPECT_TRUE(fs::is_symlink(path_));
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "real.sfc").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // 0x8000 bytes carry no header, so the checksum model starts at 0.
    EXPECT_EQ(ReadBytes(dir_ / "real.sfc"), afterWrite(original, {{0x100, {7, 7}}}, 0));
}

TEST_F(SafeWrites, AWriteThatChangesNothingWritesNothing) {
    Bytes original = patterned(0x8000, 3);
    // With the checksum already right, rewriting the same two bytes changes nothing anywhere, not
    // even the checksum bytes.
    romimage::FixChecksum(original);
    WriteBytes(path_, original);
    auto image = ImageFile::open(path_);
    ASSERT_TRUE(image->write(0x10, Bytes{original[0x10], original[0x11]}, "Test").ok());
    // No history folder at all: nothing was saved because nothing changed.
    EXPECT_FALSE(fs::exists(romimage::HistoryFolder(path_)));
    EXPECT_EQ(ReadBytes(path_), original);
}

// Two programs opened the image; the first wrote. What the second writes
// elsewhere joins the first's change; where the first wrote, it is refused.
TEST_F(SafeWrites, AWriteKeepsWhatAnotherProgramWroteElsewhereAndNeverWritesOverIt) {
    const Bytes original = patterned(0x8200, 4);
    WriteBytes(path_, original);
    const std::vector<ImageWrite> firsts = {{0x300, {1}}, {0x301, {2}}};
    ASSERT_TRUE(ImageFile::open(path_)->write(firsts, "First").ok());
    const Bytes afterFirst = ReadBytes(path_);

    struct Case {
        const char* what;
        ImageWrite write;
        bool refused;
    };
    const Case cases[] = {
        {"elsewhere", {0x500, {9}}, false},
        {"on the byte the first wrote", {0x300, {7}}, true},
        {"across the first's change", {0x2F0, Bytes(0x20, 5)}, true},
        {"beside it", {0x302, {6}}, false},
    };
    for (const Case& c : cases) {
        // The second program read the image before the first wrote.
        WriteBytes(path_, original);
        auto stale = ImageFile::open(path_);
        WriteBytes(path_, afterFirst);
        // The first program wrote 0x300 and 0x301. 0x500 and 0x302 lie outside that and are
        // merged; 0x300 itself, and the 0x20 bytes from 0x2F0 that cover 0x300-0x301, are refused.
        const auto written = stale->write(std::span(&c.write, 1), "Second");
        if (c.refused) {
            ASSERT_FALSE(written.ok()) << c.what;
            EXPECT_EQ(written.code(), ErrorCode::Refused) << c.what;
            // The message names the file and the position of the clash, which here starts with
            // "000".
            EXPECT_NE(written.error().find(path_.string() +
                                           " was changed on disk by another program after it was "
                                           "opened at file position 000"),
                      std::string::npos)
                << written.error();
            EXPECT_EQ(ReadBytes(path_), afterFirst) << c.what;
        } else {
            ASSERT_TRUE(written.ok()) << c.what << ": " << written.error();
            std::vector<ImageWrite> both = firsts;
            both.push_back(c.write);
            // A merged write keeps both programs' bytes, with the checksum fixed over the result.
            EXPECT_EQ(ReadBytes(path_), afterWrite(original, both, 0x200)) << c.what;
        }
    }
}

TEST_F(SafeWrites, ATouchIsNoChangeAndARestoreOverAnyChangeIsRefused) {
    const Bytes original = patterned(0x8000, 5);
    WriteBytes(path_, original);
    auto image = ImageFile::open(path_);
    // Touched: the same bytes, a later modification time.
    fs::last_write_time(path_, fs::last_write_time(path_) + std::chrono::hours(1));
    ASSERT_TRUE(image->write(0x40, Bytes{1}, "Test").ok());

    // A restore gives back a whole image: any change since it was read
    // would be lost.
    auto again = ImageFile::open(path_);
    Bytes changed = ReadBytes(path_);
    changed[0x7000] ^= 0xFF;
    WriteBytes(path_, changed);
    // replace writes the whole image, so even one changed byte at 0x7000, far from anything
    // written, makes it refuse.
    EXPECT_EQ(again->replace(original, "Restore").code(), ErrorCode::Refused);
    EXPECT_EQ(ReadBytes(path_), changed);
}

TEST_F(SafeWrites, AGrowingWriteIsRefusedWhenAnotherProgramResizedTheImage) {
    const Bytes original = patterned(0x8000, 7);
    WriteBytes(path_, original);
    auto image = ImageFile::open(path_);
    Bytes grown = original;
    // Another program grew the file to 0x10000 bytes after this handle opened it at 0x8000.
    grown.resize(0x10000, 0xAA);
    WriteBytes(path_, grown);
    const std::vector<ImageWrite> batch = {{0x9000, {1}}};
    // The third argument asks for a write that grows the image to 0x18000. It is refused because
    // the size on disk is no longer the one read at open.
    EXPECT_EQ(image->write(batch, "Grow", 0x18000).code(), ErrorCode::Refused);
    EXPECT_EQ(ReadBytes(path_), grown);
}

TEST_F(SafeWrites, AHistoryThatCannotBeWrittenRefusesTheWrite) {
    const Bytes original = patterned(0x8000, 6);
    WriteBytes(path_, original);
    // A plain file in the history folder's place means no restore point can be made.
    WriteBytes(romimage::HistoryFolder(path_), Bytes{1});  // a file where the folder belongs
    auto image = ImageFile::open(path_);
    const auto written = image->write(0x40, Bytes{1}, "Test");
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.code(), ErrorCode::Unwritable);
    EXPECT_NE(written.error().find("restore point"), std::string::npos) << written.error();
    // The image is untouched, so the restore point is made before the image is written, and its
    // failure stops the write.
    EXPECT_EQ(ReadBytes(path_), original);
}

TEST(Checksum, MatchesTheSumOfTheMirroredRom) {
    // The console sees a ROM that is not a power of two with its last part
    // repeated; the sum must count what it sees.
    for (const std::size_t banks : {1u, 2u, 3u, 5u, 6u, 64u, 96u}) {
        // 1 to 96 banks of 0x8000 bytes, including sizes that are not powers of two (3, 5, 6 and
        // 96 banks), which the console sees mirrored.
        Bytes rom = patterned(banks * 0x8000, static_cast<unsigned>(banks));
        Bytes seen;
        std::size_t lower = 1;
        // lower becomes the largest power of two not above the size. For 3 banks (0x18000) it is
        // 0x10000.
        while (lower * 2 <= rom.size()) {
            lower *= 2;
        }
        // Mirror by hand: the largest power of two, then the rest repeated.
        std::function<Bytes(std::span<const std::uint8_t>, std::size_t)> mirror =
            [&](std::span<const std::uint8_t> part, std::size_t span) {
                std::size_t low = 1;
                while (low * 2 <= part.size()) {
                    low *= 2;
                }
                Bytes out(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(low));
                // A part that is a power of two is repeated whole until it fills span. For a
                // one-bank ROM, span equals its size and it is returned as it is.
                if (low == part.size()) {
                    while (out.size() < span) {
                        out.insert(out.end(), part.begin(), part.end());
                    }
                    return out;
                }
                const Bytes rest = mirror(part.subspan(low), low);
                while (out.size() < span) {
                    out.insert(out.end(), rest.begin(), rest.end());
                }
                return out;
            };
        // A power-of-two ROM is seen as it is; any other size is seen as twice lower.
        seen = mirror(rom, lower == rom.size() ? lower : 2 * lower);
        // 0xFF, 0xFF, 0, 0 adds 0x1FE to the sum, as does any checksum with its complement (each
        // pair of bytes sums to 0xFF). So the sum does not depend on what the checksum bytes hold.
        seen[0x7FDC] = seen[0x7FDD] = 0xFF;
        seen[0x7FDE] = seen[0x7FDF] = 0;
        unsigned sum = 0;
        for (const std::uint8_t byte : seen) {
            sum += byte;
        }
        EXPECT_EQ(romimage::RomChecksum(rom), sum & 0xFFFF) << banks << " banks";
        EXPECT_FALSE(romimage::ChecksumIsRight(rom));
        romimage::FixChecksum(rom);
        EXPECT_TRUE(romimage::ChecksumIsRight(rom)) << banks << " banks";
        // The checksum lies little-endian at 0x7FDE and its complement at 0x7FDC.
        EXPECT_EQ(rom[0x7FDE] | rom[0x7FDF] << 8, static_cast<int>(sum & 0xFFFF));
        EXPECT_EQ((rom[0x7FDC] | rom[0x7FDD] << 8) ^ 0xFFFF, static_cast<int>(sum & 0xFFFF));
    }
}

TEST_F(SafeWrites, EveryWriteLeavesTheChecksumRightWhateverItHeldBefore) {
    for (const std::size_t header : {0u, 0x200u}) {
        Bytes original = patterned(header + 0x18000, 7);
        // 0x12 in the complement's low byte leaves the stored checksum wrong before the write.
        original[header + 0x7FDC] = 0x12;  // another tool left it wrong
        WriteBytes(path_, original);
        auto image = ImageFile::open(path_);
        // 0x12000 lies in the third bank, away from the checksum bytes at 0x7FDC-0x7FDF, so the
        // fixed checksum comes from the write and not from the bytes written.
        ASSERT_TRUE(image->write(header + 0x12000, Bytes{0xAA, 0xBB}, "Test").ok());
        const Bytes now = ReadBytes(path_);
        EXPECT_TRUE(romimage::ChecksumIsRight(std::span(now).subspan(header))) << header;
        EXPECT_EQ(now[header + 0x12000], 0xAA);
        // Cleared so the second pass, on an image with a header, starts with no restore points.
        fs::remove_all(romimage::HistoryFolder(path_));
    }
}

}  // namespace
