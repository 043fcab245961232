#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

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

// Decompresses the stream at a ROM offset into the first n bytes of `output`
// (created when missing, never truncated: a longer file keeps its tail). On
// any failure the output file is not touched.
DecompressOutcome DecompressToFile(const std::string& imagePath, std::uint32_t romOffset,
                                   const std::filesystem::path& output);

enum class RecompressStatus {
    Written,
    DoesNotFit,           // the new stream is longer than the one it would replace
    OldStreamUnreadable,  // the bytes at the offset are not a stream that decodes
    PastEnd,              // the ROM offset lies past the end of the image
    CodecFailure,         // the data cannot be compressed (empty, or 65536 bytes or more)
    ImageUnavailable,     // the image could not be opened or written (detail says why)
};

struct RecompressOutcome {
    RecompressStatus status = RecompressStatus::CodecFailure;
    std::size_t newLength = 0;  // bytes of the new stream, when it was made
    std::size_t oldLength = 0;  // bytes of the stream it replaces, when that decoded
    std::string detail;
    bool written() const { return status == RecompressStatus::Written; }
};

// Everything RecompressIntoImage does but the write: the stream (when the
// outcome would be Written) and why it would be refused otherwise. Lets a
// caller write it together with other changes, all or nothing.
struct PreparedStream {
    RecompressOutcome outcome;
    std::vector<std::uint8_t> stream;
};
PreparedStream PrepareRecompression(const std::string& imagePath, std::uint32_t romOffset,
                                    std::span<const std::uint8_t> data);

// Compresses `data` and writes the stream over the one at a ROM offset of the
// image. Compressed blocks lie back to back in the image, so the new stream
// must fit in the bytes of the old one: every outcome but Written leaves the
// image untouched.
RecompressOutcome RecompressIntoImage(const std::string& imagePath, std::uint32_t romOffset,
                                      std::span<const std::uint8_t> data);

}  // namespace rooms
