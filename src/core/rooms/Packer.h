#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/image/ImageFile.h"

namespace rooms {

// The format number of the image's compression format.
inline constexpr int kPackerFormat = 10;
// The size of the buffers the suite hands to the packer.
inline constexpr std::size_t kPackerBufferSize = 65536;

// The four calls of the compression library the editor was written against,
// backed by the suite's own codec. A failed call returns 0; lastError() says why.
class Packer {
  public:
    enum class Error {
        None,
        NotOpen,       // no image is open, or it could not be opened
        BadFormat,     // a format other than 10
        PastEnd,       // the stream would start past the end of the image
        Undecodable,   // the bytes there are not a stream that decodes within maxSize
        NoRoom,        // the compressed result is longer than maxSize or the destination
        CannotEncode,  // the data is empty or 65536 bytes or longer
    };

    // Opens the image for the calls that follow. Mode 1 (read and write) is
    // the only mode the suite uses. Returns 1, or 0 when it cannot be opened.
    int PackerOpenFile(const std::string& imagePath, int mode);

    // Decompresses the stream at file position `start` into `destination`,
    // producing at most `maxSize` bytes. Returns the decompressed size n (0 on
    // failure); `lastRomPosition` receives the ROM offset of the stream's last
    // byte. The second format is not used by format 10.
    std::size_t PackerDecompress(std::span<std::uint8_t> destination, std::uint64_t start,
                                 std::size_t maxSize, int format, int secondFormat,
                                 std::uint32_t& lastRomPosition);

    // Compresses the first `dataSize` bytes of `source` into `destination`
    // (at most `maxSize` bytes). Returns the stream's length m (0 on failure).
    std::size_t PackerRecompress(std::span<const std::uint8_t> source,
                                 std::span<std::uint8_t> destination, std::size_t dataSize,
                                 std::size_t maxSize, int format, int secondFormat);

    void PackerCloseFile();

    // The file position of a ROM offset in the open image (with or without
    // its copier header).
    std::uint64_t filePosition(std::uint32_t romOffset) const {
        return image_ ? image_->filePosition(romOffset) : romOffset;
    }

    Error lastError() const { return lastError_; }
    // The system's words when the image could not be opened.
    const std::string& openError() const { return openError_; }

  private:
    std::optional<romimage::ImageFile> image_;
    Error lastError_ = Error::None;
    std::string openError_;
};

// The stream at a file position of an open image, decoded to at most
// `maxSize` bytes: the data and the ROM offset of the stream's last byte, or
// why there is none (empty data).
struct DecodedStream {
    std::vector<std::uint8_t> data;
    std::uint32_t lastRomPosition = 0;
    Packer::Error error = Packer::Error::None;
};
DecodedStream DecodeStreamAt(const romimage::ImageFile& image, std::uint64_t start,
                             std::size_t maxSize);

}  // namespace rooms
