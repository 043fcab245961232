/*
 * Decodes a compressed stream back into its bytes. The stream starts with a four-byte head: the
 * first two bytes give the output size, low byte first, and the next two must be zero. Groups of a
 * flag byte and up to eight tokens follow, each token a one-byte literal or a two-byte reference
 * into the ring. Decoding stops at exactly the stated size, and consumed reports how many stream
 * bytes were read.
 */
#include <algorithm>
#include <cstring>

#include "core/lzss/Lzss.h"

namespace lzss {

namespace {
constexpr std::size_t kRingMask = kRingSize - 1;
constexpr std::size_t kTokensPerFlag = 8;

// A result with only the status set; its data stays empty.
DecodeResult failed(DecodeStatus status) {
    DecodeResult result;
    result.status = status;
    return result;
}
}  // namespace

DecodeResult decode(std::span<const std::uint8_t> stream, std::size_t maxSize) {
    if (stream.size() < kHeadSize) {
        return failed(DecodeStatus::Truncated);
    }
    const std::size_t n = stream[0] | static_cast<std::size_t>(stream[1]) << 8;
    if (n == 0) {
        return failed(DecodeStatus::ZeroSize);
    }
    if ((stream[2] | stream[3]) != 0) {
        return failed(DecodeStatus::NotAStream);
    }
    if (n > maxSize) {
        return failed(DecodeStatus::TooLarge);
    }

    // The ring is the last 2048 bytes of output, preceded by 2048 zeros: a
    // reference to ring position p is a copy from a fixed distance back.
    std::vector<std::uint8_t> out(kRingSize + n, 0);
    // at indexes into out, so output byte k sits at kRingSize + k; in starts just after the head.
    std::size_t at = kRingSize;
    const std::size_t end = kRingSize + n;
    std::size_t in = kHeadSize;

    while (at < end) {
        if (in >= stream.size()) {
            return failed(DecodeStatus::Truncated);
        }
        unsigned flags = stream[in++];
        for (std::size_t token = 0; token < kTokensPerFlag && at < end; ++token, flags >>= 1) {
            // Flag bits are read lowest first: a set bit is a literal, a clear bit a reference.
            if (flags & 1) {
                if (in >= stream.size()) {
                    return failed(DecodeStatus::Truncated);
                }
                out[at++] = stream[in++];
                continue;
            }
            if (in + 1 >= stream.size()) {
                return failed(DecodeStatus::Truncated);
            }
            const std::size_t b0 = stream[in];
            const std::size_t b1 = stream[in + 1];
            in += 2;
            // The 11-bit ring position takes b0 as its low eight bits and b1's top three bits as
            // its high ones; b1's low five bits plus kMinMatch give the length.
            const std::size_t position = b0 | (b1 & 0xE0) << 3;
            const std::size_t length = (b1 & 0x1F) + kMinMatch;
            const std::size_t write = (kRingStart + at - kRingSize) & kRingMask;
            // Turns the ring position into a distance from 1 to kRingSize. With write 10 and
            // position 7 the copy starts 3 bytes back; a position equal to write reaches a full
            // ring back, into the leading zeros at worst.
            const std::size_t distance = ((write - position - 1) & kRingMask) + 1;
            // A reference may name more bytes than are left, so it is cut at the stated size.
            const std::size_t count = std::min(length, end - at);
            const std::uint8_t* from = out.data() + at - distance;
            std::uint8_t* to = out.data() + at;
            if (distance >= count) {
                std::memcpy(to, from, count);
            } else {
                // An overlapping copy repeats the bytes it is producing.
                for (std::size_t k = 0; k < count; ++k) {
                    to[k] = from[k];
                }
            }
            at += count;
        }
    }

    DecodeResult result;
    result.status = DecodeStatus::Ok;
    result.data.assign(out.begin() + kRingSize, out.end());
    result.consumed = in;
    return result;
}

std::string_view describe(DecodeStatus status) {
    switch (status) {
        case DecodeStatus::Ok:
            return "the stream decodes";
        case DecodeStatus::Truncated:
            return "the stream is truncated or damaged";
        case DecodeStatus::ZeroSize:
            return "the stream's size word is 0";
        case DecodeStatus::NotAStream:
            return "the data is not a compressed stream";
        case DecodeStatus::TooLarge:
            return "the stream decodes to more bytes than allowed";
    }
    return "unknown decode status";
}

}  // namespace lzss
