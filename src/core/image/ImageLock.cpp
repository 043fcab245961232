/*
 * Keeps two writers of one image apart with an exclusive flock on a lock file beside the image,
 * polled until a deadline, and writes the holder's name and process number into that file so that
 * others can name it when refused. A thread-local map counts nested takes in one thread so that
 * they share the first descriptor; the last release empties, unlocks and closes it. A
 * mutex-guarded hook lets tests pause a write.
 */
#include "core/image/ImageLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/image/FileIo.h"

namespace romimage {

namespace {

constexpr int kRetryMilliseconds = 20;
constexpr mode_t kLockFileMode = 0644;
// At most this many bytes of a holder's name are read back.
constexpr std::size_t kHolderTextMost = 200;

struct Held {
    int fd = -1;
    // The number of live ImageLocks for this key in this thread; the lock is freed when it falls
    // to zero.
    int depth = 0;
};

// The locks this thread holds, by lock file: a second take in the same
// thread must not wait for itself.
thread_local std::map<std::string, Held> heldByThisThread;

std::mutex pauseMutex;
std::function<void()> writePause;

std::string holderOf(int fd) {
    std::string text(kHolderTextMost, '\0');
    const long long got = fileio::ReadFully(
        fd, 0, std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    // The name is written with a newline; it and any zero bytes at the end are dropped.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) {
        text.pop_back();
    }
    return text;
}

std::string describeHolder(const std::string& holder) {
    const auto space = holder.rfind(' ');
    if (holder.empty() || space == std::string::npos) {
        return "another program";
    }
    // The last space splits the name from the process: "editor 4242" gives "editor (process
    // 4242)".
    return holder.substr(0, space) + " (process " + holder.substr(space + 1) + ")";
}

}  // namespace

std::filesystem::path LockPath(const std::filesystem::path& image) {
    // Every name of one image (a link, a relative path) takes the same lock.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(image, error);
    // If the path cannot be resolved, the name as given is used.
    return (error ? image : real).string() + ".lock";
}

std::string LockHolderName() {
    // The glibc name the program was started under, without its folder.
    std::string name = program_invocation_short_name;
    if (name.empty()) {
        name = "program";
    }
    return name + " " + std::to_string(::getpid());
}

Result<ImageLock> ImageLock::take(const std::filesystem::path& image) {
    const std::string key = LockPath(image).string();
    if (auto held = heldByThisThread.find(key); held != heldByThisThread.end()) {
        // A nested take only counts up, because flock on a second descriptor would wait on this
        // thread's own lock.
        ++held->second.depth;
        return ImageLock(key);
    }
    // Created on first use and never removed (see release).
    const int fd = ::open(key.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kLockFileMode);
    if (fd < 0) {
        return Error{"Cannot take the lock " + key +
                         " that keeps two writers of the image apart: " + std::strerror(errno) +
                         ". Nothing was written.",
                     ErrorCode::Unwritable};
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMilliseconds);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // EWOULDBLOCK means another holds it, so wait; EINTR means try again; anything else ends
        // the take.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int error = errno;
            ::close(fd);
            return Error{"Cannot take the lock " + key + ": " + std::strerror(error) +
                             ". Nothing was written.",
                         ErrorCode::Unwritable};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // The lock file still holds what the current holder wrote, which names it in the
            // refusal.
            const std::string holder = describeHolder(holderOf(fd));
            ::close(fd);
            return Error{"The image " + image.string() + " is being written by " + holder +
                             ". Nothing was written; try again when it has finished.",
                         ErrorCode::Refused};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryMilliseconds));
    }
    // Naming the holder is a courtesy: a lock whose name cannot be written
    // still keeps writers apart.
    const std::string name = LockHolderName() + "\n";
    // Emptied first, so that a longer earlier name leaves no tail.
    if (::ftruncate(fd, 0) == 0) {
        (void)fileio::WriteFully(
            fd, 0, std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    }
    heldByThisThread[key] = Held{fd, 1};
    return ImageLock(key);
}

ImageLock::ImageLock(ImageLock&& other) noexcept : key_(std::move(other.key_)) {
    // The moved-from lock is left empty, so its destructor releases nothing.
    other.key_.clear();
}

ImageLock& ImageLock::operator=(ImageLock&& other) noexcept {
    if (this != &other) {
        // Any lock this one held is given back before it takes the other's.
        release();
        key_ = std::move(other.key_);
        other.key_.clear();
    }
    return *this;
}

ImageLock::~ImageLock() {
    release();
}

void ImageLock::release() {
    if (key_.empty()) {
        return;
    }
    const auto held = heldByThisThread.find(key_);
    key_.clear();
    // Not found in this thread's map, or still nested: nothing is unlocked yet.
    if (held == heldByThisThread.end() || --held->second.depth > 0) {
        return;
    }
    // The file stays: removing it would let a writer waiting on the old file
    // and one creating a new file both hold "the" lock.
    const int fd = held->second.fd;
    // The entry goes first; then the file is emptied of the holder's name, unlocked and closed.
    heldByThisThread.erase(held);
    (void)::ftruncate(fd, 0);
    ::flock(fd, LOCK_UN);
    ::close(fd);
}

void PauseWritesForTesting(std::function<void()> pause) {
    const std::lock_guard guard(pauseMutex);
    writePause = std::move(pause);
}

namespace detail {
void PauseWriteForTesting() {
    std::function<void()> pause;
    {
        const std::lock_guard guard(pauseMutex);
        // Copied under the mutex and called outside it, so a pause may itself set a new hook
        // without deadlock.
        pause = writePause;
    }
    if (pause) {
        pause();
    }
}
}  // namespace detail

}  // namespace romimage
