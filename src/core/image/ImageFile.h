#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
// It reads at explicit file positions: reads past the end give zero bytes.
//
// The image file is only ever read and replaced, never written in place. A
// write holds the image's lock (ImageLock) while it reads the image on disk
// afresh, puts the batch into it, puts the right cartridge checksum in, keeps
// the image as it was as a restore point and replaces the file as a whole
// (see ReplaceFile). What another program wrote since this ImageFile read the
// image stays; a write is refused, with nothing written, only when the other
// program wrote where the batch goes (or resized the image under a write that
// grows it). The image changes size only through replace and the growing
// write (the expansion area), each one replacement with one restore point.
class ImageFile {
  public:
    // An image the user may only read opens read-only, and its writes are
    // then refused. A file whose size is not that of an image (see
    // CopierHeaderFor) is refused, saying why.
    static Result<ImageFile> open(const std::filesystem::path& path);

    std::uint64_t size() const { return bytes_.size(); }
    // 512 for an image with a copier header, 0 for one without.
    std::uint32_t headerSize() const { return headerSize_; }
    std::uint64_t romSize() const { return size() - headerSize_; }
    // The file position of a ROM offset in this image.
    std::uint64_t filePosition(std::uint32_t romOffset) const {
        return static_cast<std::uint64_t>(romOffset) + headerSize_;
    }
    bool writable() const { return writable_; }
    const std::filesystem::path& path() const { return path_; }
    // The whole image, as read at open and changed by this action's writes.
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // `count` bytes from `position`; bytes past the end read as zero.
    std::vector<std::uint8_t> read(std::uint64_t position, std::size_t count) const;
    // Only the bytes that exist: at most `count`, fewer near the end.
    std::vector<std::uint8_t> readAvailable(std::uint64_t position, std::size_t count) const;
    std::uint8_t readByte(std::uint64_t position) const;
    std::uint16_t readWord(std::uint64_t position) const;  // little-endian

    // Writes every part of the batch, in order, or none of it; `action`
    // names the restore point ("Patch to Game, area 21"). Refused before
    // anything is written: OutOfRange for a write past the end, ReadOnly for
    // an image the user may only read, Refused when another program changed
    // the image where the batch goes or holds its lock too long, Unwritable when the restore point
    // or the new image cannot be written (the old image then stays as it was). A batch that changes
    // nothing writes nothing.
    Status write(std::span<const ImageWrite> batch, std::string_view action);
    Status write(std::uint64_t position, std::span<const std::uint8_t> bytes,
                 std::string_view action);
    // Like write, but the image first grows to `newSize` bytes (header
    // included), the new part zero, so that the batch may write there.
    // Refused, writing nothing, when `newSize` is smaller than the image or
    // not the size of an image.
    Status write(std::span<const ImageWrite> batch, std::string_view action, std::uint64_t newSize);
    // The whole image replaced by `bytes` exactly as they are (a restore
    // gives back the earlier image byte for byte, checksum and all); its
    // size may change. Refused like write, and whenever another program
    // changed any byte of the image since it was read.
    Status replace(std::vector<std::uint8_t> bytes, std::string_view action);

  private:
    enum class Merge { WhereUntouched, Never };
    ImageFile(std::vector<std::uint8_t> bytes, std::uint32_t headerSize, bool writable,
              std::filesystem::path path);
    Status commit(std::span<const ImageWrite> batch, std::uint64_t newSize, std::string_view action,
                  Merge merge = Merge::WhereUntouched);

    std::vector<std::uint8_t> bytes_;
    std::uint32_t headerSize_ = 0;
    bool writable_ = false;
    std::filesystem::path path_;
};

// "IMAGE was changed on disk by another program after it was opened. Open it
// again and redo the change."; `where` ("at file position 3965, where this
// write goes") stands before the full stop.
std::string ChangedOnDiskMessage(const std::string& file, const std::string& where = {});

// The image a program works on, by its path: each action opens it afresh.
// What the program read of it earlier is the base its writes are planned
// from; the write itself keeps whatever others changed elsewhere.
class KnownImage {
  public:
    KnownImage() = default;
    explicit KnownImage(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    bool empty() const { return path_.empty(); }

    // Opens for one action.
    Result<ImageFile> open() const;

  private:
    std::filesystem::path path_;
};

}  // namespace romimage
