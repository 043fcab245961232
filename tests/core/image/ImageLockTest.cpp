// One writer of an image at a time: two writers that meet at any step of a
// write both get their edits into the image, and into its restore points.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

#include "core/image/Checksum.h"
#include "core/image/ImageFile.h"
#include "core/image/ImageLock.h"
#include "core/image/RestorePoints.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using romimage::ErrorCode;
using romimage::ImageFile;
using romimage::ImageLock;
using testsupport::Bytes;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// With a 512-byte header, the positions below are file positions, and the checksum covers only the
// bytes after the header.
constexpr std::size_t kHeader = 0x200;

// One bank of zeros with a valid checksum, so that writes have a well-formed image to start from.
Bytes blankImage() {
    Bytes bytes(kHeader + 0x8000, 0);
    romimage::FixChecksum(std::span(bytes).subspan(kHeader));
    return bytes;
}

// The puts are file positions. The checksum is fixed again because each ImageFile write repairs
// it.
Bytes withBytes(Bytes image, std::initializer_list<std::pair<std::size_t, std::uint8_t>> puts) {
    for (const auto& [at, value] : puts) {
        image[at] = value;
    }
    romimage::FixChecksum(std::span(image).subspan(kHeader));
    return image;
}

class ImageLockTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteBytes(path_, blankImage()); }
    // Clearing the pause hook means a test that fails inside its callback leaves nothing behind
    // for the next test.
    void TearDown() override { romimage::PauseWritesForTesting({}); }

    TempDir dir_;
    fs::path path_ = dir_ / "game.smc";
};

// When the second writer reads the image and when it writes, against the
// first writer's steps.
enum class Moment { BeforeFirstOpens, AfterFirstOpens, WhileFirstRenames, AfterFirstEnds };

// `writes < reads` depends on the enumerators being declared in the order of the first writer's
// steps.
TEST_F(ImageLockTest, TwoWritersMeetingAtAnyStepBothKeepTheirEdits) {
    const Moment moments[] = {Moment::BeforeFirstOpens, Moment::AfterFirstOpens,
                              Moment::WhileFirstRenames, Moment::AfterFirstEnds};
    for (const Moment reads : moments) {
        for (const Moment writes : moments) {
            // A write before or just after the first writer opens would not meet its write at all,
            // so only the later two moments are tried.
            if (writes < reads || writes == Moment::BeforeFirstOpens ||
                writes == Moment::AfterFirstOpens) {
                continue;  // a writer writes after it has read
            }
            SCOPED_TRACE(testing::Message() << "reads " << static_cast<int>(reads) << ", writes "
                                            << static_cast<int>(writes));
            WriteBytes(path_, blankImage());
            // The history folder is removed as well, or restore points from earlier rounds would
            // pile up and spoil the count of two.
            fs::remove_all(romimage::HistoryFolder(path_));
            // The second image is opened at a varying moment, so it starts empty.
            std::optional<romimage::Result<ImageFile>> second;
            const auto readSecond = [&] { second.emplace(ImageFile::open(path_)); };
            std::future<romimage::Status> secondWrite;
            const auto writeSecond = [&] {
                // The write runs on its own thread, so that it can block on the lock while the
                // main thread is paused inside the first write.
                secondWrite = std::async(std::launch::async, [&] {
                    return (*second)->write(kHeader + 0x500, Bytes{2}, "Second");
                });
            };

            if (reads == Moment::BeforeFirstOpens) {
                readSecond();
            }
            auto first = ImageFile::open(path_);
            ASSERT_TRUE(first.ok());
            if (reads == Moment::AfterFirstOpens) {
                readSecond();
            }
            // The callback runs inside the first writer's write, at the step where it pauses.
            romimage::PauseWritesForTesting([&] {
                if (reads == Moment::WhileFirstRenames) {
                    readSecond();
                }
                if (writes == Moment::WhileFirstRenames) {
                    writeSecond();
                    // Give it time to reach the lock; it must wait there.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    EXPECT_EQ(secondWrite.wait_for(std::chrono::seconds(0)),
                              std::future_status::timeout);
                }
            });
            ASSERT_TRUE(first->write(kHeader + 0x300, Bytes{1}, "First").ok());
            romimage::PauseWritesForTesting({});
            if (reads == Moment::AfterFirstEnds) {
                readSecond();
            }
            if (writes == Moment::AfterFirstEnds) {
                writeSecond();
            }
            // get() waits for the second write, whether it started during the pause or after it.
            const auto status = secondWrite.get();
            ASSERT_TRUE(status.ok()) << status.error();

            // Both edits must be in the file, even when the second writer opened the image before
            // the first wrote.
            EXPECT_EQ(ReadBytes(path_),
                      withBytes(blankImage(), {{kHeader + 0x300, 1}, {kHeader + 0x500, 2}}));
            // Each restore point holds the image as the writer found it.
            const auto history = romimage::ListRestorePoints(path_);
            ASSERT_TRUE(history.ok());
            ASSERT_EQ(history->points.size(), 2U);
            // Points are listed newest first and numbered from 1. Point 1 holds the image with
            // only the first edit, which the second writer found, and point 2 holds the blank
            // image.
            EXPECT_EQ(history->points[0].action, "Second");
            EXPECT_EQ(romimage::RestorePointBytes(path_, 1).value(),
                      withBytes(blankImage(), {{kHeader + 0x300, 1}}));
            EXPECT_EQ(romimage::RestorePointBytes(path_, 2).value(), blankImage());
        }
    }
}

// The holder took the lock through a link to the image: it is the same lock.
TEST_F(ImageLockTest, AWriterKeptWaitingRefusesNamingTheHolder) {
    const fs::path link = dir_ / "link.smc";
    fs::create_symlink(path_, link);
    std::promise<void> held;
    std::promise<void> release;
    // The holder takes the lock by way of the symlink and keeps it until `release` is set.
    std::thread holder([&] {
        const auto lock = ImageLock::take(link);
        ASSERT_TRUE(lock.ok());
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto image = ImageFile::open(path_);
    // This write, made through the real path, has to give up while the lock is held instead of
    // waiting for ever.
    const auto refused = image->write(kHeader + 0x40, Bytes{9}, "Waiting");
    release.set_value();
    holder.join();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.code(), ErrorCode::Refused);
    // The holder is a thread of this same process, so the message names this program and this
    // process ID.
    EXPECT_EQ(refused.error(), "The image " + path_.string() + " is being written by " +
                                   program_invocation_short_name + " (process " +
                                   std::to_string(::getpid()) +
                                   "). Nothing was written; try again when it has finished.");
    EXPECT_EQ(ReadBytes(path_), blankImage());
    // Let go, the lock is free again; the holder's name is gone from it.
    EXPECT_TRUE(image->write(kHeader + 0x40, Bytes{9}, "Again").ok());
    // Once released, the lock file is left empty.
    EXPECT_EQ(ReadBytes(romimage::LockPath(path_)), Bytes{});
}

// The lock is held by this same process, and the write under it is still expected to succeed.
TEST_F(ImageLockTest, AWriterHoldingTheLockWritesUnderItAgain) {
    const auto lock = ImageLock::take(path_);
    ASSERT_TRUE(lock.ok());
    auto image = ImageFile::open(path_);
    ASSERT_TRUE(image->write(kHeader + 0x40, Bytes{9}, "Held").ok());
    EXPECT_EQ(ReadBytes(path_), withBytes(blankImage(), {{kHeader + 0x40, 9}}));
}

}  // namespace
