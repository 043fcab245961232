#include "core/image/ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/image/Addressing.h"
#include "core/image/HexText.h"

namespace romimage {

namespace {

std::string systemError(int error) {
    return std::strerror(error);
}

std::string hexPosition(std::uint64_t position) {
    return PadHex(static_cast<std::uint32_t>(position), position > 0xFFFFFF ? 8 : 6);
}

}  // namespace

Result<ImageFile> ImageFile::open(const std::filesystem::path& path) {
    bool writable = true;
    fileio::Descriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
    if (fd.get() < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        writable = false;
        fd = fileio::Descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    }
    if (fd.get() < 0) {
        return Error{"Cannot open the image " + path.string() + ": " + systemError(errno) + "."};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return Error{"Cannot open the image " + path.string() + ": it is not a file."};
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto header = CopierHeaderFor(size);
    if (!header) {
        return Error{ImageSizeProblem(path.string(), size)};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
    const long long got = fileio::ReadFully(fd.get(), 0, bytes);
    if (got < 0) {
        return Error{"Cannot read the image " + path.string() + ": " + systemError(errno) + ".",
                     ErrorCode::Unreadable};
    }
    // A file that shrank under us: what is missing reads as zero.
    return ImageFile(std::move(fd), std::move(bytes), *header, writable, path);
}

ImageFile::ImageFile(fileio::Descriptor fd, std::vector<std::uint8_t> bytes,
                     std::uint32_t headerSize, bool writable, std::filesystem::path path)
    : fd_(std::move(fd)),
      bytes_(std::move(bytes)),
      size_(bytes_.size()),
      headerSize_(headerSize),
      writable_(writable),
      path_(std::move(path)) {}

std::vector<std::uint8_t> ImageFile::read(std::uint64_t position, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count, 0);
    if (position < size_) {
        const auto inside =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position));
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position), inside, bytes.begin());
    }
    return bytes;
}

std::vector<std::uint8_t> ImageFile::readAvailable(std::uint64_t position,
                                                   std::size_t count) const {
    if (position >= size_) {
        return {};
    }
    return read(position,
                static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - position)));
}

std::uint8_t ImageFile::readByte(std::uint64_t position) const {
    return read(position, 1)[0];
}

std::uint16_t ImageFile::readWord(std::uint64_t position) const {
    const auto bytes = read(position, 2);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

Status ImageFile::write(std::span<const ImageWrite> batch) {
    for (const ImageWrite& part : batch) {
        if (part.position > size_ || part.bytes.size() > size_ - part.position) {
            return Error{
                "File position " + hexPosition(part.position) + " lies past the end of the image.",
                ErrorCode::OutOfRange};
        }
    }
    if (!writable_ && !batch.empty()) {
        return Error{"The image " + path_.string() + " may only be read.", ErrorCode::ReadOnly};
    }
    // Keep what each write replaces, so that a failing disk leaves the image
    // as it was rather than half patched.
    std::vector<std::vector<std::uint8_t>> previous;
    previous.reserve(batch.size());
    for (const ImageWrite& part : batch) {
        previous.push_back(read(part.position, part.bytes.size()));
    }
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (!fileio::WriteFully(fd_.get(), batch[i].position, batch[i].bytes)) {
            const int error = errno;
            for (std::size_t k = i + 1; k-- > 0;) {
                fileio::WriteFully(fd_.get(), batch[k].position, previous[k]);
            }
            return Error{"Cannot write the image at file position " +
                             hexPosition(batch[i].position) + ": " + systemError(error) + ".",
                         ErrorCode::Unwritable};
        }
    }
    for (const ImageWrite& part : batch) {
        std::copy(part.bytes.begin(), part.bytes.end(),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(part.position));
    }
    return {};
}

Status ImageFile::write(std::uint64_t position, std::span<const std::uint8_t> bytes) {
    const ImageWrite single{position, {bytes.begin(), bytes.end()}};
    return write(std::span(&single, 1));
}

}  // namespace romimage
