/*
 * Tests ImageFile and the raw file helpers against real files in a temporary folder. A fixture
 * writes a fresh one-bank image before each test and opens it. The tests check reads, padding past
 * the end, batched writes with checksum repair and growth, and refusal of out-of-range, read-only
 * and malformed files. FileSizeLimit makes the system fail a write partway through, so the tests
 * can check that a failed batch leaves the file as it was. The later tests cover output paths that
 * resolve to the image, image extensions, and position-based raw reads and writes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "core/image/Checksum.h"
#include "core/image/HexText.h"
#include "core/image/ImageFile.h"
#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"
#include "core/image/RestorePoints.h"
#include "support/TempDir.h"

namespace {

using romimage::ErrorCode;
using romimage::ImageFile;
using romimage::ImageWrite;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// The byte at i is i * 7 + 3 cut to 8 bits, so neighbouring bytes differ and the pattern repeats
// only every 256 bytes; a read at a wrong position shows.
std::vector<std::uint8_t> counting(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    return bytes;
}

// One bank, no copier header: the smallest image.
constexpr std::size_t kSize = 0x8000;

class ImageFileTest : public ::testing::Test {
  protected:
    // Each test starts from the unmodified pattern, whatever the previous test wrote.
    void SetUp() override { WriteBytes(path_, original_); }
    ImageFile open() {
        auto image = ImageFile::open(path_);
        EXPECT_TRUE(image.ok()) << image.error();
        return std::move(image).value();
    }

    TempDir dir_;
    // Members are built in declaration order, so dir_ must come before path_, which is made from
    // it.
    std::filesystem::path path_ = dir_ / "game.smc";
    std::vector<std::uint8_t> original_ = counting(kSize);
};

TEST_F(ImageFileTest, ReadsAtExplicitPositions) {
    const ImageFile image = open();
    EXPECT_EQ(image.size(), kSize);
    EXPECT_EQ(image.headerSize(), 0u);
    EXPECT_EQ(image.filePosition(0x10), 0x10u);
    EXPECT_TRUE(image.writable());
    EXPECT_EQ(image.read(10, 3),
              (std::vector<std::uint8_t>{original_.begin() + 10, original_.begin() + 13}));
    EXPECT_EQ(image.readByte(5), original_[5]);
    // Words are little-endian: the byte at 6 is the low byte.
    EXPECT_EQ(image.readWord(6), original_[6] | original_[7] << 8);
}

TEST_F(ImageFileTest, ReadsPastTheEndGiveZeroBytes) {
    const ImageFile image = open();
    const auto straddling = image.read(kSize - 2, 4);
    EXPECT_EQ(straddling,
              (std::vector<std::uint8_t>{original_[kSize - 2], original_[kSize - 1], 0, 0}));
    EXPECT_EQ(image.read(kSize + 5000, 3), (std::vector<std::uint8_t>{0, 0, 0}));
    // A word at the last byte takes its high byte from past the end, which reads as zero.
    EXPECT_EQ(image.readWord(kSize - 1), original_[kSize - 1]);
    // readAvailable shortens the result to what the file holds instead of padding it.
    EXPECT_EQ(image.readAvailable(kSize - 4, 10).size(), 4u);
    EXPECT_TRUE(image.readAvailable(kSize, 10).empty());
}

TEST_F(ImageFileTest, WritesABatchInOrder) {
    ImageFile image = open();
    // The third entry rewrites byte 1 after the first entry has set it, so entries must be applied
    // in order. The expected bytes get FixChecksum because the write also repairs the checksum.
    const std::vector<ImageWrite> batch = {{0, {1, 2, 3}}, {kSize - 2, {9, 9}}, {1, {7}}};
    EXPECT_TRUE(image.write(batch, "Test").ok());
    auto expected = original_;
    expected[0] = 1;
    expected[1] = 7;
    expected[2] = 3;
    expected[kSize - 2] = expected[kSize - 1] = 9;
    romimage::FixChecksum(expected);
    EXPECT_EQ(ReadBytes(path_), expected);
}

TEST_F(ImageFileTest, AGrowingWriteExtendsWithZerosInOneReplacement) {
    ImageFile image = open();
    const std::vector<ImageWrite> batch = {{kSize + 5, {4, 5}}, {0, {1}}};
    // The third argument is the new file size; the gap up to the write is filled with zeros.
    ASSERT_TRUE(image.write(batch, "Grow", 2 * kSize).ok());
    auto expected = original_;
    expected.resize(2 * kSize, 0);
    expected[0] = 1;
    expected[kSize + 5] = 4;
    expected[kSize + 6] = 5;
    romimage::FixChecksum(expected);
    EXPECT_EQ(ReadBytes(path_), expected);
    EXPECT_EQ(image.size(), 2 * kSize);
    const auto history = romimage::ListRestorePoints(path_);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->points.size(), 1u);
    // The one restore point holds the image from before the write, at its old size.
    EXPECT_EQ(history->points[0].size, kSize);

    // Never smaller, and never to a size no image has.
    for (std::uint64_t size : {std::uint64_t{kSize}, std::uint64_t{3 * kSize + 100}}) {
        const auto refused = image.write(batch, "Grow", size);
        EXPECT_EQ(refused.code(), ErrorCode::OutOfRange) << size;
        EXPECT_EQ(ReadBytes(path_), expected);
    }
}

TEST_F(ImageFileTest, ABatchThatPassesTheEndWritesNothing) {
    ImageFile image = open();
    const struct {
        std::uint64_t position;
        std::size_t length;
    } cases[] = {{kSize - 1, 2}, {kSize, 1}, {kSize + 4000, 1}, {0xFFFFFFFFFFFFFFF0ull, 0x20}};
    for (const auto& c : cases) {
        const std::vector<ImageWrite> batch = {{0, {0xAA}},
                                               {c.position, std::vector<std::uint8_t>(c.length)}};
        const auto written = image.write(batch, "Test");
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.code(), ErrorCode::OutOfRange);
        // The message gives the position in hex, with six digits up to 0xFFFFFF and eight above,
        // taken to 32 bits.
        EXPECT_NE(written.error().find(romimage::PadHex(static_cast<std::uint32_t>(c.position),
                                                        c.position > 0xFFFFFF ? 8 : 6)),
                  std::string::npos)
            << written.error();
        EXPECT_NE(written.error().find("past the end"), std::string::npos);
        // Even the valid first entry at 0 must not reach the file.
        EXPECT_EQ(ReadBytes(path_), original_) << "position " << c.position;
    }
}

// Lowers the limit on file sizes for as long as it lives, so that the system
// refuses writes past `limit` (EFBIG) the way a full or failing disk would.
class FileSizeLimit {
  public:
    // By default, passing RLIMIT_FSIZE raises SIGXFSZ, which kills the process. With the signal
    // ignored, the write call fails with EFBIG instead. active_ records whether the lower limit
    // took effect, since a test without it would prove nothing.
    explicit FileSizeLimit(rlim_t limit) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        active_ = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // The limit is restored before the handler, so no write in between can raise a signal that the
    // old handler would act on.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool active() const { return active_; }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};

TEST_F(ImageFileTest, ABatchThatFailsMidwayLeavesTheImageAsItWas) {
    ImageFile image = open();
    // The first two writes lie below the limit and succeed; the third fails
    // in the system, after them.
    const std::vector<ImageWrite> batch = {
        {0x10, {1, 2, 3, 4}}, {0x2000, std::vector<std::uint8_t>(0x300, 0xEE)}, {0x6000, {5, 6}}};
    {
        // The block ends the limit before the file is read back and compared.
        FileSizeLimit limit(0x4000);
        ASSERT_TRUE(limit.active());
        const auto written = image.write(batch, "Test");
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.code(), ErrorCode::Unwritable);
    }
    // The first two writes lay below the limit, yet none of them may remain.
    EXPECT_EQ(ReadBytes(path_), original_);
    // The open image still reads what the file holds.
    EXPECT_EQ(image.read(0x10, 4),
              (std::vector<std::uint8_t>{original_.begin() + 0x10, original_.begin() + 0x14}));
    // A write that straddles the limit fails after writing part of itself.
    {
        FileSizeLimit limit(0x4000);
        // The second entry runs from 0x3FF0 to 0x4010, across the limit.
        const std::vector<ImageWrite> straddling = {
            {0x100, {9}}, {0x3FF0, std::vector<std::uint8_t>(0x20, 0x11)}};
        EXPECT_FALSE(image.write(straddling, "Test").ok());
    }
    EXPECT_EQ(ReadBytes(path_), original_);
}

TEST_F(ImageFileTest, LaterReadsOfTheSameActionSeeItsWrites) {
    ImageFile image = open();
    ASSERT_TRUE(image.write(0x20, std::vector<std::uint8_t>{0xAB, 0xCD}, "Test").ok());
    EXPECT_EQ(image.readWord(0x20), 0xCDAB);
    const ImageFile again = open();
    EXPECT_EQ(again.readWord(0x20), 0xCDAB);
}

TEST_F(ImageFileTest, AnImageTheUserMayOnlyReadOpensReadOnly) {
    // Root ignores permission bits, so the file could not be made read-only for it.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    ::chmod(path_.c_str(), 0444);
    ImageFile image = open();
    EXPECT_FALSE(image.writable());
    const std::uint8_t byte = 1;
    const auto written = image.write(0, std::span(&byte, 1), "Test");
    ASSERT_FALSE(written.ok());
    // The code is ReadOnly, and the write is refused before anything is tried, unlike the
    // Unwritable failure above.
    EXPECT_EQ(written.code(), ErrorCode::ReadOnly);
    EXPECT_EQ(ReadBytes(path_), original_);
}

TEST_F(ImageFileTest, OpeningSomethingThatIsNotAnImageFails) {
    const auto missing = ImageFile::open(dir_ / "none.smc");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("none.smc"), std::string::npos);
    const auto folder = ImageFile::open(dir_.path());
    ASSERT_FALSE(folder.ok());
    // Both failures name the path that was given.
    EXPECT_NE(folder.error().find(dir_.path().string()), std::string::npos);
}

TEST_F(ImageFileTest, TheSizeTellsTheCopierHeaderAndRefusesWhatIsNoImage) {
    // The header is filled with 0xEE, which stands apart from the pattern, so a read that forgets
    // the header shows.
    std::vector<std::uint8_t> withHeader(512 + kSize, 0xEE);
    std::copy(original_.begin(), original_.end(), withHeader.begin() + 512);
    WriteBytes(path_, withHeader);
    ImageFile image = open();
    EXPECT_EQ(image.headerSize(), 512u);
    EXPECT_EQ(image.romSize(), kSize);
    EXPECT_EQ(image.filePosition(0x10), 0x210u);
    // read takes file positions, so file position 3 past the header gives ROM byte 3.
    EXPECT_EQ(image.read(image.filePosition(3), 1)[0], original_[3]);

    // None of these sizes is a whole number of banks, with or without 512 bytes. Each message must
    // give the size grouped by thousands, and a refused open must leave the file untouched.
    for (const std::size_t size : {std::size_t{100}, kSize + 1, kSize + 256}) {
        const std::vector<std::uint8_t> odd(size, 0x11);
        WriteBytes(path_, odd);
        const auto refused = ImageFile::open(path_);
        ASSERT_FALSE(refused.ok()) << size;
        EXPECT_NE(refused.error().find(romimage::GroupedDecimal(size) + " bytes"),
                  std::string::npos)
            << refused.error();
        EXPECT_EQ(ReadBytes(path_), odd);
    }
}

TEST_F(ImageFileTest, AFileLargerThanAnyCartridgeIsRefusedWithoutReadingIt) {
    // Sparse: the file claims 1 GiB without taking the space.
    ASSERT_EQ(::truncate(path_.c_str(), 0x40000000), 0);
    const auto refused = ImageFile::open(path_);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("8 MiB"), std::string::npos) << refused.error();
}

// The same file reached by the same path, by a symlink, or through a "." component is refused. On
// a case-insensitive file system "G.SMC" is the image itself, so either result is accepted there.
TEST(ImagePaths, OutputsThatAreTheImageAreRefused) {
    TempDir dir;
    const auto image = dir / "g.smc";
    WriteBytes(image, std::vector<std::uint8_t>(16, 1));
    std::filesystem::create_symlink(image, dir / "link.smc");
    EXPECT_FALSE(romimage::OutputIsImageProblem(image, image).empty());
    EXPECT_FALSE(romimage::OutputIsImageProblem(dir / "link.smc", image).empty());
    EXPECT_FALSE(romimage::OutputIsImageProblem(dir / "." / "g.smc", image).empty());
    EXPECT_TRUE(romimage::OutputIsImageProblem(dir / "g.txt", image).empty());
    EXPECT_TRUE(romimage::OutputIsImageProblem(dir / "G.SMC", image).empty() ||
                romimage::SameFile(dir / "G.SMC", image));
}

// Only the last extension counts, and "smc" alone has no extension.
TEST(ImagePaths, ImagesAreSmcOrSfcInAnyLetterCase) {
    for (const char* name : {"a.smc", "a.SMC", "b/a.Sfc", "a.sfc"}) {
        EXPECT_TRUE(romimage::HasImageExtension(name)) << name;
    }
    for (const char* name : {"a.bin", "smc", "", "a.smc.txt"}) {
        EXPECT_FALSE(romimage::HasImageExtension(name)) << name;
    }
}

// WriteFileAt overwrites in place without shortening the file. Writing at 8 in a 6-byte file
// leaves bytes 6 and 7 as zeros. ReadFileAt pads past the end with zeros, so reading 4 bytes at 8
// from a 10-byte file gives 9, 9, 0, 0. A missing parent folder is not created.
TEST(RawFile, WritesWithoutTruncatingAndCreatesWhenMissing) {
    TempDir dir;
    const auto path = dir / "game.CMP";
    const std::vector<std::uint8_t> first = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(romimage::WriteFileAt(path, 0, first).ok());
    const std::vector<std::uint8_t> shorter = {9, 9};
    ASSERT_TRUE(romimage::WriteFileAt(path, 0, shorter).ok());
    EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{9, 9, 3, 4, 5, 6}));
    ASSERT_TRUE(romimage::WriteFileAt(path, 8, shorter).ok());
    EXPECT_EQ(ReadBytes(path), (std::vector<std::uint8_t>{9, 9, 3, 4, 5, 6, 0, 0, 9, 9}));

    const auto read = romimage::ReadFileAt(path, 8, 4);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.value(), (std::vector<std::uint8_t>{9, 9, 0, 0}));
    EXPECT_FALSE(romimage::ReadFileAt(dir / "missing", 0, 1).ok());
    EXPECT_FALSE(romimage::WriteFileAt(dir / "no" / "such" / "folder", 0, shorter).ok());
}

}  // namespace
