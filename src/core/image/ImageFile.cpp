/*
 * Holds a whole image in memory for one action and changes it on disk only by replacing the file.
 * A batch write checks its ranges and skips batches the image already holds. Then commit takes the
 * image lock, rereads the file and refuses when another program changed a byte the batch covers.
 * Otherwise it merges the batch into the fresh disk copy, fixes the checksum, keeps the old file
 * as a restore point and replaces the file. After a successful commit, bytes_ matches the disk, so
 * the next write compares against that.
 */
#include "core/image/ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/image/Addressing.h"
#include "core/image/Checksum.h"
#include "core/image/FileIo.h"
#include "core/image/HexText.h"
#include "core/image/ImageLock.h"
#include "core/image/RawFile.h"
#include "core/image/RestorePoints.h"

namespace romimage {

namespace {

std::string systemError(int error) {
    return std::strerror(error);
}

std::string hexPosition(std::uint64_t position) {
    // Six digits up to 0xFFFFFF, eight beyond: 0x3965 gives "003965".
    return PadHex(static_cast<std::uint32_t>(position), position > 0xFFFFFF ? 8 : 6);
}

}  // namespace

std::string ChangedOnDiskMessage(const std::string& file, const std::string& where) {
    return file + " was changed on disk by another program after it was opened" + where +
           ". Open it again and redo the change.";
}

Result<ImageFile> ImageFile::open(const std::filesystem::path& path) {
    // Owned by Descriptor, so every return below closes the file.
    const fileio::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return Error{"Cannot open the image " + path.string() + ": " + systemError(errno) + ".",
                     ErrorCode::Unreadable};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        // When fstat itself fails, info stays zeroed and the reason given is "it is not a file".
        const std::string why = S_ISDIR(info.st_mode) ? systemError(EISDIR) : "it is not a file";
        return Error{"Cannot open the image " + path.string() + ": " + why + ".",
                     ErrorCode::Unreadable};
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // The size alone decides: it yields the header size, or nothing for a size no image has.
    const auto header = CopierHeaderFor(size);
    if (!header) {
        return Error{ImageSizeProblem(path.string(), size), ErrorCode::NotAnImage};
    }
    // Zero-filled first, so bytes a short read leaves untouched stay zero.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
    const long long got = fileio::ReadFully(fd.get(), 0, bytes);
    if (got < 0) {
        return Error{"Cannot read the image " + path.string() + ": " + systemError(errno) + ".",
                     ErrorCode::Unreadable};
    }
    // A file that shrank under us: what is missing reads as zero, and a
    // write compares with the image on disk again anyway.
    const bool writable = ::access(path.c_str(), W_OK) == 0;
    return ImageFile(std::move(bytes), *header, writable, path);
}

ImageFile::ImageFile(std::vector<std::uint8_t> bytes, std::uint32_t headerSize, bool writable,
                     std::filesystem::path path)
    : bytes_(std::move(bytes)),
      headerSize_(headerSize),
      writable_(writable),
      path_(std::move(path)) {}

std::vector<std::uint8_t> ImageFile::read(std::uint64_t position, std::size_t count) const {
    std::vector<std::uint8_t> bytes(count, 0);
    if (position < size()) {
        // Only the part inside the image is copied: with a 10-byte image, read(8, 4) copies 2
        // bytes and the last 2 stay zero.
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
    // Low byte first: the bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

Status ImageFile::write(std::span<const ImageWrite> batch, std::string_view action) {
    return write(batch, action, size());
}

Status ImageFile::write(std::span<const ImageWrite> batch, std::string_view action,
                        std::uint64_t newSize) {
    // Growing must keep the header size, so an image cannot gain or lose its copier header this
    // way.
    if (newSize < size() || CopierHeaderFor(newSize) != headerSize_) {
        return Error{"The image " + path_.string() + " cannot grow from " + std::to_string(size()) +
                         " to " + std::to_string(newSize) + " bytes.",
                     ErrorCode::OutOfRange};
    }
    for (const ImageWrite& part : batch) {
        // Compares the length with newSize minus position, once position is known not to lie past
        // newSize, so a huge position cannot overflow a sum.
        if (part.position > newSize || part.bytes.size() > newSize - part.position) {
            return Error{
                "File position " + hexPosition(part.position) + " lies past the end of the image.",
                ErrorCode::OutOfRange};
        }
    }
    // Compared with the image as this program read it, not the disk, and only when not growing,
    // since growing always changes the file.
    if (newSize == size() && std::all_of(batch.begin(), batch.end(), [&](const ImageWrite& part) {
            return std::equal(part.bytes.begin(), part.bytes.end(),
                              bytes_.begin() + static_cast<std::ptrdiff_t>(part.position));
        })) {
        return {};  // the image as this program read it already holds the batch
    }
    return commit(batch, newSize, action);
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
    const std::uint64_t newSize = bytes.size();
    const ImageWrite whole{0, std::move(bytes)};
    // Never merges: any change on disk refuses, and the checksum is left as it is in `bytes`, so a
    // restore is exact.
    if (auto status = commit(std::span(&whole, 1), newSize, action, Merge::Never); !status) {
        return status;
    }
    // Updated only after the file was replaced, since the new size may drop or add the copier
    // header.
    headerSize_ = *header;
    return {};
}

namespace {

// Where the image on disk differs from the image as read, at a place a write
// goes: the first such file position. The checksum does not count: every
// write puts in its own.
std::optional<std::uint64_t> overlap(std::span<const std::uint8_t> read,
                                     std::span<const std::uint8_t> disk,
                                     std::span<const ImageWrite> batch, std::uint32_t header) {
    // The four checksum bytes sit at a fixed ROM offset, shifted by the header.
    const std::uint64_t checksumFrom = header + kChecksumComplementOffset;
    constexpr std::uint64_t kChecksumBytes = 4;  // complement and checksum
    const std::uint64_t checksumTo = checksumFrom + kChecksumBytes;
    for (const ImageWrite& part : batch) {
        for (std::uint64_t at = part.position; at < part.position + part.bytes.size(); ++at) {
            if (at >= checksumFrom && at < checksumTo) {
                continue;
            }
            const bool inRead = at < read.size();
            const bool inDisk = at < disk.size();
            // A position inside one copy and past the end of the other also counts as changed.
            if (inRead != inDisk || (inRead && read[at] != disk[at])) {
                return at;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

Status ImageFile::commit(std::span<const ImageWrite> batch, std::uint64_t newSize,
                         std::string_view action, Merge merge) {
    if (!writable_) {
        return Error{"The image " + path_.string() + " may only be read.", ErrorCode::ReadOnly};
    }
    // From the image it merges into to the history's clean-up, no other
    // writer comes between.
    const auto lock = ImageLock::take(path_);
    // Taken before rereading the disk, so no writer comes between that read and the replacement.
    if (!lock) {
        return lock.failure();
    }
    auto onDisk = ReadWholeFile(path_);
    if (!onDisk) {
        return Error{"Cannot read the image " + path_.string() + ": " + onDisk.error(),
                     ErrorCode::Unreadable};
    }
    std::vector<std::uint8_t> disk = std::move(onDisk).value();
    if (disk != bytes_) {
        // Another program wrote meanwhile: what it changed elsewhere stays,
        // but a write where it wrote, or one that grows an image it resized,
        // would undo or tear its change.
        const bool resized = disk.size() != bytes_.size();
        const auto at = overlap(bytes_, disk, batch, headerSize_);
        // Refused when the other program wrote where the batch goes, resized the image while this
        // write grows it, or changed its header size; Merge::Never refuses any change at all.
        if (merge == Merge::Never || at || (resized && newSize != bytes_.size()) ||
            CopierHeaderFor(disk.size()) != headerSize_) {
            std::string where;
            // Only merging writes name a position; for replace, the overlap is not what refused
            // it.
            if (at && merge != Merge::Never) {
                where = " at file position " + hexPosition(*at) + ", where this write goes";
            }
            return Error{ChangedOnDiskMessage(path_.string(), where), ErrorCode::Refused};
        }
        // A disk image another program grew keeps its size, and since this never lowers newSize,
        // the batch positions checked against it still fit.
        newSize = std::max<std::uint64_t>(disk.size(), newSize);
    }
    std::vector<std::uint8_t> next = disk;
    next.resize(static_cast<std::size_t>(newSize), 0);
    for (const ImageWrite& part : batch) {
        std::copy(part.bytes.begin(), part.bytes.end(),
                  next.begin() + static_cast<std::ptrdiff_t>(part.position));
    }
    if (merge != Merge::Never) {
        // The checksum is recomputed over the merged ROM, past the header.
        FixChecksum(std::span(next).subspan(headerSize_));
    }
    // The batch only repeated what the disk holds: no restore point is kept, and bytes_ takes up
    // the other program's changes.
    if (next == disk) {
        bytes_ = std::move(disk);
        return {};
    }
    // The restore point holds the file as it is on disk now, before this write.
    const auto point = KeepRestorePoint(path_, disk, action);
    if (!point) {
        return Error{
            "The image was not written: its restore point could not be kept. " + point.error(),
            ErrorCode::Unwritable};
    }
    // A test hook that can hold the write here, after the restore point is kept and before the
    // file is replaced.
    detail::PauseWriteForTesting();
    if (auto replaced = ReplaceFile(path_, next); !replaced) {
        std::error_code ignored;
        // The restore point for a write that did not happen is removed; a failure to remove it is
        // ignored.
        std::filesystem::remove(*point, ignored);
        return Error{"The image was not written, it stays as it was. " + replaced.error(),
                     ErrorCode::Unwritable};
    }
    // bytes_ now equals the file on disk, including the changes others made elsewhere.
    bytes_ = std::move(next);
    return {};
}

KnownImage::KnownImage(std::filesystem::path path) : path_(std::move(path)) {}

// Each call reads the file afresh.
Result<ImageFile> KnownImage::open() const {
    return ImageFile::open(path_);
}

}  // namespace romimage
