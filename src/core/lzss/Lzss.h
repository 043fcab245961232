#pragma once

// The image's compression format: an LZSS stream over a 2 KiB ring buffer.
//
// Stream: a little-endian word n (the decompressed size, 1-65535), a zero
// word, then groups of one flag byte (least significant bit first: 1 literal,
// 0 reference) and up to eight tokens. A reference is two bytes b0 b1 naming
// ring position b0 | (b1 & 0xE0) << 3 and length (b1 & 0x1F) + 3. The ring
// starts zeroed with its write index at 0x7DE.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lzss {

inline constexpr std::size_t kMaxDataSize = 65535;
inline constexpr std::size_t kHeadSize = 4;
inline constexpr std::size_t kRingSize = 2048;
inline constexpr std::size_t kRingStart = 0x7DE;
inline constexpr std::size_t kMinMatch = 3;
inline constexpr std::size_t kMaxMatch = 34;
// The longest stream any block can need: every byte a literal.
inline constexpr std::size_t kMaxStreamSize = kHeadSize + kMaxDataSize + (kMaxDataSize + 7) / 8;

enum class DecodeStatus {
    Ok,
    Truncated,   // the stream ends before n bytes are produced
    ZeroSize,    // the size word is 0
    NotAStream,  // the word after the size is not 0: plain data, not a stream
    TooLarge,    // n exceeds the caller's maximum
};

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Truncated;
    std::vector<std::uint8_t> data;  // the n decompressed bytes when status is Ok
    std::size_t consumed = 0;        // stream bytes read, the 4-byte head included
    bool ok() const { return status == DecodeStatus::Ok; }
};

// Decodes the stream at the start of `stream`. Never reads past its end and
// never produces more than `maxSize` bytes; on failure data is empty.
DecodeResult decode(std::span<const std::uint8_t> stream, std::size_t maxSize = kMaxDataSize);

// A short English phrase for a failed decode ("the stream is truncated").
std::string_view describe(DecodeStatus status);

// The shortest stream that decodes to `data` (an exact minimum over all token
// sequences the format allows). Empty when data is empty or longer than
// kMaxDataSize: such data cannot be stored.
std::vector<std::uint8_t> encode(std::span<const std::uint8_t> data);

// A stream that decodes to `data` and is exactly `length` bytes long: a
// longer parse than encode's (references split or spelled as literals), so
// that a block written over a stream of that length leaves its place the
// same size. Empty when no parse of the data is that long: shorter than
// encode's stream, longer than literals alone, or a length the data cannot
// meet exactly (incompressible data has few parses).
std::vector<std::uint8_t> encodeToLength(std::span<const std::uint8_t> data, std::size_t length);

}  // namespace lzss
