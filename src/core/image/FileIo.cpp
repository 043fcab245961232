/*
 * Moves whole spans between memory and a file at explicit offsets with pread and pwrite, looping
 * over partial transfers and retrying calls a signal interrupted; the move-only Descriptor closes
 * the descriptor it owns.
 */
#include "core/image/FileIo.h"

#include <unistd.h>
#include <cerrno>

namespace romimage::fileio {

long long ReadFully(int fd, std::uint64_t position, std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(position + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        // At end of file the bytes read so far are the result, so a short file gives a short count
        // rather than -1.
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long long>(done);
}

bool WriteFully(int fd, std::uint64_t position, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                     static_cast<off_t>(position + done));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A write of zero bytes would loop forever, so it fails and EIO gives the caller an
            // errno to report.
            if (put == 0) {
                errno = EIO;
            }
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    return true;
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        // The held descriptor is closed before taking the other's, and the source is left at -1 so
        // its destructor closes nothing.
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace romimage::fileio
