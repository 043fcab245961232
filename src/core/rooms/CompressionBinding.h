#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/ImageFile.h"

namespace rooms {

enum class DecompressStatus {
    Ok,
    ImageUnavailable,  // the image could not be opened (detail says why)
    PastEnd,           // the ROM offset lies past the end of the image
    Undecodable,       // the bytes there are not a stream that decodes
    OutputUnwritable,  // the output file could not be written (detail says why)
};

struct DecompressOutcome {
    DecompressStatus status = DecompressStatus::Undecodable;
    std::vector<std::uint8_t> data;  // the n decompressed bytes
    std::size_t streamLength = 0;    // compressed bytes the stream occupies in the image
    std::string detail;
    bool ok() const { return status == DecompressStatus::Ok; }
    std::size_t size() const { return data.size(); }
};

// Decompresses the stream at a ROM offset of the image into memory.
DecompressOutcome DecompressFromImage(const std::string& imagePath, std::uint32_t romOffset);
// The same from an image already open, for an action that reads several
// streams of it.
DecompressOutcome DecompressFromImage(const romimage::ImageFile& image, std::uint32_t romOffset);

// Decompresses the stream at a ROM offset into the first n bytes of `output`
// (created when missing, never truncated: a longer file keeps its tail). On
// any failure the output file is not touched.
DecompressOutcome DecompressToFile(const std::string& imagePath, std::uint32_t romOffset,
                                   const std::filesystem::path& output);

enum class RecompressStatus {
    Written,
    Unchanged,            // the stream there already decodes to the data: nothing is written
    DoesNotFit,           // the new stream is longer than the place of the old one
    OldStreamUnreadable,  // the bytes at the offset are not a stream that decodes
    PastEnd,              // the ROM offset lies past the end of the image
    CodecFailure,         // the data cannot be compressed (empty, or 65536 bytes or more)
    ImageUnavailable,     // the image could not be opened or written (detail says why)
};

struct RecompressOutcome {
    RecompressStatus status = RecompressStatus::CodecFailure;
    // Bytes of the new stream: the stream written, or (DoesNotFit) the
    // shortest the data allow.
    std::size_t newLength = 0;
    // Bytes the new stream may take: those of the stream found there, within
    // its 32 KiB bank.
    std::size_t oldLength = 0;
    // Bytes of the shortest stream the data allow (0 when not compressed).
    std::size_t shortestLength = 0;
    std::string detail;
    bool written() const { return status == RecompressStatus::Written; }
};

// Everything RecompressIntoImage does but the write: the stream (when the
// outcome would be Written, or DoesNotFit: then the shortest the data allow,
// for a caller that puts it elsewhere) and why it would be refused
// otherwise. Lets a caller write it together with other changes, all or
// nothing. `placeAtLeast` widens the place past the old stream's end, for a
// block whose own record tells its length.
struct PreparedStream {
    RecompressOutcome outcome;
    std::vector<std::uint8_t> stream;
};
PreparedStream PrepareRecompression(const std::string& imagePath, std::uint32_t romOffset,
                                    std::span<const std::uint8_t> data,
                                    std::size_t placeAtLeast = 0);

// The bytes a stream at `romOffset` that is `streamLength` bytes long may be
// replaced with: all of them, but never past the end of the 32 KiB bank it
// starts in, since the game reads a stream within one bank.
std::size_t StreamPlace(std::uint32_t romOffset, std::size_t streamLength);

// Compresses `data` and writes the stream over the one at a ROM offset of the
// image. Compressed blocks lie back to back in the image, so the new stream
// must fit in the place of the old one; it is made exactly as long as that
// place wherever the data allow, so that the place never shrinks. Data the
// stream there already decodes to are not written at all (Unchanged). Every
// outcome but Written leaves the image untouched.
RecompressOutcome RecompressIntoImage(const romimage::KnownImage& image, std::uint32_t romOffset,
                                      std::span<const std::uint8_t> data, std::string_view action);

}  // namespace rooms
