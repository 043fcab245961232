/*
 * Gives the old packer entry points over one open image and the LZSS codec. PackerOpenFile must
 * succeed before PackerDecompress works, and PackerCloseFile drops the image. Each call records
 * its result in lastError_. Decoding goes through DecodeStreamAt, which works on any image.
 * Recompressing needs no image, since it only encodes into the caller's buffer.
 */
#include "core/rooms/Packer.h"

#include <algorithm>

#include "core/image/Addressing.h"
#include "core/lzss/Lzss.h"

namespace rooms {

// The previous image is dropped before opening, so a failed open leaves none open. The mode is
// ignored. The result is 1 for success and 0 for failure, with the reason kept in openError_.
int Packer::PackerOpenFile(const std::string& imagePath, int /*mode*/) {
    image_.reset();
    auto opened = romimage::ImageFile::open(imagePath);
    if (!opened) {
        openError_ = opened.error();
        lastError_ = Error::NotOpen;
        return 0;
    }
    image_.emplace(std::move(opened).value());
    openError_.clear();
    lastError_ = Error::None;
    return 1;
}

// Output is capped at the smaller of maxSize and the destination. lastRomPosition changes only on
// success, and the return is the decoded length, or 0 with lastError_ set.
std::size_t Packer::PackerDecompress(std::span<std::uint8_t> destination, std::uint64_t start,
                                     std::size_t maxSize, int format, int /*secondFormat*/,
                                     std::uint32_t& lastRomPosition) {
    if (!image_) {
        lastError_ = Error::NotOpen;
        return 0;
    }
    if (format != kPackerFormat) {
        lastError_ = Error::BadFormat;
        return 0;
    }
    const DecodedStream decoded =
        DecodeStreamAt(*image_, start, std::min(maxSize, destination.size()));
    lastError_ = decoded.error;
    if (decoded.error != Error::None) {
        return 0;
    }
    std::copy(decoded.data.begin(), decoded.data.end(), destination.begin());
    lastRomPosition = decoded.lastRomPosition;
    return decoded.data.size();
}

// `start` counts from the file's start, copier header included, while lastRomPosition is a ROM
// offset. With a 0x200 header, start 0x10200 and 5 bytes consumed, it is 0x10004, the last byte
// the stream used.
DecodedStream DecodeStreamAt(const romimage::ImageFile& image, std::uint64_t start,
                             std::size_t maxSize) {
    DecodedStream result;
    if (start >= image.size()) {
        result.error = Packer::Error::PastEnd;
        return result;
    }
    // Only the bytes that exist: a stream cut off by the end of the image is damaged.
    const auto stream = image.readAvailable(start, lzss::kMaxStreamSize);
    auto decoded = lzss::decode(stream, maxSize);
    if (!decoded.ok()) {
        result.error = Packer::Error::Undecodable;
        return result;
    }
    result.lastRomPosition =
        static_cast<std::uint32_t>(start + decoded.consumed - 1 - image.headerSize());
    result.data = std::move(decoded.data);
    return result;
}

// A dataSize beyond the source, an empty encoding, or a stream longer than the smaller of maxSize
// and the destination all return 0. In each case nothing is copied.
std::size_t Packer::PackerRecompress(std::span<const std::uint8_t> source,
                                     std::span<std::uint8_t> destination, std::size_t dataSize,
                                     std::size_t maxSize, int format, int /*secondFormat*/) {
    if (format != kPackerFormat) {
        lastError_ = Error::BadFormat;
        return 0;
    }
    if (dataSize > source.size()) {
        lastError_ = Error::CannotEncode;
        return 0;
    }
    const auto stream = lzss::encode(source.first(dataSize));
    if (stream.empty()) {
        lastError_ = Error::CannotEncode;
        return 0;
    }
    if (stream.size() > std::min(maxSize, destination.size())) {
        lastError_ = Error::NoRoom;
        return 0;
    }
    std::copy(stream.begin(), stream.end(), destination.begin());
    lastError_ = Error::None;
    return stream.size();
}

void Packer::PackerCloseFile() {
    image_.reset();
}

}  // namespace rooms
