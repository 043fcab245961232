#include "core/image/ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/image/Addressing.h"
#include "core/image/Checksum.h"
#include "core/image/ContentHash.h"
#include "core/image/FileIo.h"
#include "core/image/HexText.h"
#include "core/image/RawFile.h"
#include "core/image/RestorePoints.h"

namespace romimage {

namespace {

std::string systemError(int error) {
    return std::strerror(error);
}

std::string hexPosition(std::uint64_t position) {
    return PadHex(static_cast<std::uint32_t>(position), position > 0xFFFFFF ? 8 : 6);
}

std::int64_t modifiedNanoseconds(const struct stat& info) {
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The file as it is on disk now: read whole, to compare its contents.
Result<ImageStamp> stampOnDisk(const std::filesystem::path& path) {
    const fileio::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0) {
        return Error{"Cannot read the image " + path.string() + ": " + systemError(errno) + ".",
                     ErrorCode::Unreadable};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size), 0);
    if (fileio::ReadFully(fd.get(), 0, bytes) < 0) {
        return Error{"Cannot read the image " + path.string() + ": " + systemError(errno) + ".",
                     ErrorCode::Unreadable};
    }
    return ImageStamp{bytes.size(), modifiedNanoseconds(info), ContentHash(bytes)};
}

}  // namespace

std::string ChangedOnDiskMessage(const std::string& file) {
    return file + " was changed on disk after it was opened. Open it again and redo the change.";
}

Result<ImageFile> ImageFile::open(const std::filesystem::path& path) {
    const fileio::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return Error{"Cannot open the image " + path.string() + ": " + systemError(errno) + ".",
                     ErrorCode::Unreadable};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string why = S_ISDIR(info.st_mode) ? systemError(EISDIR) : "it is not a file";
        return Error{"Cannot open the image " + path.string() + ": " + why + ".",
                     ErrorCode::Unreadable};
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto header = CopierHeaderFor(size);
    if (!header) {
        return Error{ImageSizeProblem(path.string(), size), ErrorCode::NotAnImage};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
    const long long got = fileio::ReadFully(fd.get(), 0, bytes);
    if (got < 0) {
        return Error{"Cannot read the image " + path.string() + ": " + systemError(errno) + ".",
                     ErrorCode::Unreadable};
    }
    // A file that shrank under us: what is missing reads as zero, and the
    // stamp's hash tells that it changed.
    const ImageStamp stamp{size, modifiedNanoseconds(info), ContentHash(bytes)};
    const bool writable = ::access(path.c_str(), W_OK) == 0;
    return ImageFile(std::move(bytes), *header, writable, path, stamp);
}

ImageFile::ImageFile(std::vector<std::uint8_t> bytes, std::uint32_t headerSize, bool writable,
                     std::filesystem::path path, ImageStamp stamp)
    : bytes_(std::move(bytes)),
      headerSize_(headerSize),
      writable_(writable),
      path_(std::move(path)),
      stamp_(stamp),
      expected_(stamp) {}

std::vector<std::uint8_t> ImageFile::read(std::uint64_t position, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count, 0);
    if (position < size()) {
        const auto inside =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, size() - position));
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position), inside, bytes.begin());
    }
    return bytes;
}

std::vector<std::uint8_t> ImageFile::readAvailable(std::uint64_t position,
                                                   std::size_t count) const {
    if (position >= size()) {
        return {};
    }
    return read(position,
                static_cast<std::size_t>(std::min<std::uint64_t>(count, size() - position)));
}

std::uint8_t ImageFile::readByte(std::uint64_t position) const {
    return read(position, 1)[0];
}

std::uint16_t ImageFile::readWord(std::uint64_t position) const {
    const auto bytes = read(position, 2);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

Status ImageFile::write(std::span<const ImageWrite> batch, std::string_view action) {
    return write(batch, action, size());
}

Status ImageFile::write(std::span<const ImageWrite> batch, std::string_view action,
                        std::uint64_t newSize) {
    if (newSize < size() || CopierHeaderFor(newSize) != headerSize_) {
        return Error{"The image " + path_.string() + " cannot grow from " + std::to_string(size()) +
                         " to " + std::to_string(newSize) + " bytes.",
                     ErrorCode::OutOfRange};
    }
    for (const ImageWrite& part : batch) {
        if (part.position > newSize || part.bytes.size() > newSize - part.position) {
            return Error{
                "File position " + hexPosition(part.position) + " lies past the end of the image.",
                ErrorCode::OutOfRange};
        }
    }
    std::vector<std::uint8_t> next = bytes_;
    next.resize(static_cast<std::size_t>(newSize), 0);
    for (const ImageWrite& part : batch) {
        std::copy(part.bytes.begin(), part.bytes.end(),
                  next.begin() + static_cast<std::ptrdiff_t>(part.position));
    }
    if (next == bytes_) {
        return {};
    }
    FixChecksum(std::span(next).subspan(headerSize_));
    return commit(std::move(next), action);
}

Status ImageFile::write(std::uint64_t position, std::span<const std::uint8_t> bytes,
                        std::string_view action) {
    const ImageWrite single{position, {bytes.begin(), bytes.end()}};
    return write(std::span(&single, 1), action);
}

Status ImageFile::replace(std::vector<std::uint8_t> bytes, std::string_view action) {
    const auto header = CopierHeaderFor(bytes.size());
    if (!header) {
        return Error{ImageSizeProblem(path_.string(), bytes.size()), ErrorCode::NotAnImage};
    }
    if (bytes == bytes_) {
        return {};
    }
    if (auto status = commit(std::move(bytes), action); !status) {
        return status;
    }
    headerSize_ = *header;
    return {};
}

Status ImageFile::commit(std::vector<std::uint8_t> next, std::string_view action) {
    if (!writable_) {
        return Error{"The image " + path_.string() + " may only be read.", ErrorCode::ReadOnly};
    }
    const auto onDisk = stampOnDisk(path_);
    if (!onDisk) {
        return onDisk.failure();
    }
    if (!onDisk->sameContents(expected_)) {
        return Error{ChangedOnDiskMessage(path_.string()), ErrorCode::Refused};
    }
    const auto point = KeepRestorePoint(path_, bytes_, action);
    if (!point) {
        return Error{
            "The image was not written: its restore point could not be kept. " + point.error(),
            ErrorCode::Unwritable};
    }
    if (auto replaced = ReplaceFile(path_, next); !replaced) {
        std::error_code ignored;
        std::filesystem::remove(*point, ignored);
        return Error{"The image was not written, it stays as it was. " + replaced.error(),
                     ErrorCode::Unwritable};
    }
    bytes_ = std::move(next);
    struct stat info {};
    const std::int64_t modified = ::stat(path_.c_str(), &info) == 0 ? modifiedNanoseconds(info) : 0;
    stamp_ = ImageStamp{bytes_.size(), modified, ContentHash(bytes_)};
    expected_ = stamp_;
    if (known_) {
        *known_ = stamp_;
    }
    return {};
}

KnownImage::KnownImage(std::filesystem::path path) : path_(std::move(path)) {}

Result<ImageFile> KnownImage::open() const {
    auto image = ImageFile::open(path_);
    if (!image) {
        return image;
    }
    if (!stamp_->has_value()) {
        *stamp_ = image->stamp();
    }
    image->expected_ = **stamp_;
    image->known_ = stamp_;
    return image;
}

}  // namespace romimage
