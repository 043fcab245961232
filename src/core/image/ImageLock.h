#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/image/Result.h"

namespace romimage {

// One writer of an image at a time, across programs: every write of the
// image, and every change of its restore points, holds an advisory lock on
// "IMAGE.lock" beside it ("game.smc.lock") from reading the image it merges
// into to the end of the history's clean-up. The file names the holder
// ("Tessel 4711") so that a writer kept waiting can say who holds it.
// Readers take no lock: the image is only ever replaced whole.
inline constexpr int kLockWaitMilliseconds = 5000;

// Beside the file itself: a link to the image shares its lock.
std::filesystem::path LockPath(const std::filesystem::path& image);

class ImageLock {
  public:
    // Waits up to kLockWaitMilliseconds for the lock, then refuses naming
    // its holder. A thread that holds the image's lock already takes it again
    // at once: the lock is let go when the outermost holder ends.
    static Result<ImageLock> take(const std::filesystem::path& image);

    ImageLock(ImageLock&& other) noexcept;
    ImageLock& operator=(ImageLock&& other) noexcept;
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;
    ~ImageLock();

  private:
    explicit ImageLock(std::string key) : key_(std::move(key)) {}
    void release();
    std::string key_;  // empty once moved from
};

// The name a lock gives its holder: the program's name and process id.
std::string LockHolderName();

// Runs `pause` in every image write after it has checked the image on disk
// and kept its restore point, just before the new image replaces the old,
// while the lock is held; nothing when empty. For tests that make writers
// meet.
void PauseWritesForTesting(std::function<void()> pause);

namespace detail {
// Where an image write calls the pause above.
void PauseWriteForTesting();
}  // namespace detail

}  // namespace romimage
