#pragma once

// Positioned reads and writes on a file descriptor, shared by the image and
// the companion files. Internal to romimage.

#include <cstdint>
#include <span>

namespace romimage::fileio {

// Reads until `out` is full or the file ends; returns the number of bytes
// read, or -1 with errno set.
long long ReadFully(int fd, std::uint64_t position, std::span<std::uint8_t> out);

// Writes all of `bytes`; false with errno set when the system refuses.
bool WriteFully(int fd, std::uint64_t position, std::span<const std::uint8_t> bytes);

// Closes the descriptor when the action ends, whichever way it ends.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int get() const { return fd_; }
    // Gives up the descriptor without closing it (it was closed already).
    void release() { fd_ = -1; }

  private:
    int fd_;
};

}  // namespace romimage::fileio
