#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/image/FileIo.h"
#include "core/image/Result.h"

namespace romimage {

// One write of a batch: bytes to put at a file position.
struct ImageWrite {
    std::uint64_t position = 0;
    std::vector<std::uint8_t> bytes;
};

// The one way to the image. An ImageFile is opened for one user action and
// closed when it goes out of scope. Opening reads the whole image (at most
// 8 MiB), so that a failing disk shows at open and every later read is safe.
// It reads and writes at explicit file positions and never changes the
// image's length: reads past the end give zero bytes, and a batch of writes
// is checked as a whole before its first byte is written.
class ImageFile {
  public:
    // Opens for reading and writing; an image the user may only read opens
    // read-only, and its writes are then refused. A file whose size is not
    // that of an image (see CopierHeaderFor) is refused, saying why.
    static Result<ImageFile> open(const std::filesystem::path& path);

    std::uint64_t size() const { return size_; }
    // 512 for an image with a copier header, 0 for one without.
    std::uint32_t headerSize() const { return headerSize_; }
    std::uint64_t romSize() const { return size_ - headerSize_; }
    // The file position of a ROM offset in this image.
    std::uint64_t filePosition(std::uint32_t romOffset) const {
        return static_cast<std::uint64_t>(romOffset) + headerSize_;
    }
    bool writable() const { return writable_; }
    const std::filesystem::path& path() const { return path_; }

    // `count` bytes from `position`; bytes past the end read as zero.
    std::vector<std::uint8_t> read(std::uint64_t position, std::size_t count) const;
    // Only the bytes that exist: at most `count`, fewer near the end.
    std::vector<std::uint8_t> readAvailable(std::uint64_t position, std::size_t count) const;
    std::uint8_t readByte(std::uint64_t position) const;
    std::uint16_t readWord(std::uint64_t position) const;  // little-endian

    // Writes every part of the batch, in order, or none of it. Refused with
    // OutOfRange for a write past the end and ReadOnly for an image the user
    // may only read, before any byte is written; Unwritable when the system
    // fails midway, after the bytes already written were put back as far as
    // the system let us. The message names the file position.
    Status write(std::span<const ImageWrite> batch);
    Status write(std::uint64_t position, std::span<const std::uint8_t> bytes);

  private:
    ImageFile(fileio::Descriptor fd, std::vector<std::uint8_t> bytes, std::uint32_t headerSize,
              bool writable, std::filesystem::path path);

    fileio::Descriptor fd_;
    std::vector<std::uint8_t> bytes_;  // the image as read at open, kept up to date by writes
    std::uint64_t size_ = 0;
    std::uint32_t headerSize_ = 0;
    bool writable_ = false;
    std::filesystem::path path_;
};

}  // namespace romimage
