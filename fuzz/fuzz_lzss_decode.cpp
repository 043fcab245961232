// Arbitrary bytes as a stream: the decoder must never read or write out of
// bounds, and whatever it accepts must survive a re-encode, also as a stream
// exactly as long as the one that was read.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/lzss/Lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    // A small maximum too, so that the size check is reached as well.
    const std::size_t maximum = size > 0 && data[0] & 1 ? 4096 : lzss::kMaxDataSize;
    const auto decoded = lzss::decode(input, maximum);
    if (!decoded.ok()) {
        if (!decoded.data.empty()) {
            std::abort();
        }
        return 0;
    }
    if (decoded.consumed > size || decoded.data.empty() || decoded.data.size() > maximum) {
        std::abort();
    }
    const auto stream = lzss::encode(decoded.data);
    // The optimal stream is never longer than the one that was read.
    if (stream.size() > decoded.consumed) {
        std::abort();
    }
    const auto again = lzss::decode(stream);
    if (!again.ok() || again.data != decoded.data || again.consumed != stream.size()) {
        std::abort();
    }
    // The same length is usually met; when it is, exactly and with the same data.
    const auto same = lzss::encodeToLength(decoded.data, decoded.consumed);
    if (!same.empty()) {
        const auto back = lzss::decode(same);
        if (same.size() != decoded.consumed || !back.ok() || back.data != decoded.data ||
            back.consumed != same.size()) {
            std::abort();
        }
    }
    if (stream.size() == decoded.consumed && same.empty()) {
        std::abort();  // the shortest length is always met
    }
    return 0;
}
