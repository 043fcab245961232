#include <limits>

#include "lzss/Lzss.h"
#include "lzss/MatchFinder.h"

namespace lzss {

namespace {
constexpr std::size_t kRingMask = kRingSize - 1;
// A token's cost in bits: its bytes plus its bit in a flag byte. The stream's
// length is 4 + ceil(bits / 8), so the fewest bits give the shortest stream.
constexpr std::uint32_t kLiteralBits = 9;
constexpr std::uint32_t kReferenceBits = 17;
// A reference at the very end may name fewer bytes than its shortest length:
// decoding stops at n. Covering the last two bytes this way beats two literals.
constexpr std::size_t kShortTail = 2;
}  // namespace

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> data) {
    const std::size_t n = data.size();
    if (n == 0 || n > kMaxDataSize) {
        return {};
    }
    const std::vector<Match> matches = FindLongestMatches(data);

    // cost[i]: fewest bits that encode data[i..n); step[i]: bytes the first
    // token covers (1 for a literal). Every length up to the longest match is
    // available at the longest match's distance.
    std::vector<std::uint32_t> cost(n + 1, 0);
    std::vector<std::uint16_t> step(n, 1);
    for (std::size_t i = n; i-- > 0;) {
        std::uint32_t best = kLiteralBits + cost[i + 1];
        std::uint16_t take = 1;
        const std::size_t longest = matches[i].length;
        if (longest >= kMinMatch) {
            for (std::size_t length = longest; length >= kMinMatch; --length) {
                const std::uint32_t bits = kReferenceBits + cost[i + length];
                if (bits < best) {
                    best = bits;
                    take = static_cast<std::uint16_t>(length);
                }
            }
        } else if (longest == kShortTail && n - i == kShortTail) {
            const std::uint32_t bits = kReferenceBits + cost[n];
            if (bits < best) {
                best = bits;
                take = static_cast<std::uint16_t>(kShortTail);
            }
        }
        cost[i] = best;
        step[i] = take;
    }

    std::vector<std::uint8_t> stream;
    stream.reserve(kHeadSize + n + n / 8 + 1);
    stream.push_back(static_cast<std::uint8_t>(n & 0xFF));
    stream.push_back(static_cast<std::uint8_t>(n >> 8));
    stream.push_back(0);
    stream.push_back(0);

    std::size_t flagAt = 0;
    unsigned tokenInGroup = 8;
    for (std::size_t i = 0; i < n; i += step[i]) {
        if (tokenInGroup == 8) {
            flagAt = stream.size();
            stream.push_back(0);
            tokenInGroup = 0;
        }
        if (step[i] == 1) {
            stream[flagAt] = static_cast<std::uint8_t>(stream[flagAt] | 1u << tokenInGroup);
            stream.push_back(data[i]);
        } else {
            const std::size_t write = (kRingStart + i) & kRingMask;
            const std::size_t position = (write - matches[i].distance) & kRingMask;
            const std::size_t lengthField = step[i] < kMinMatch ? 0 : step[i] - kMinMatch;
            stream.push_back(static_cast<std::uint8_t>(position & 0xFF));
            stream.push_back(static_cast<std::uint8_t>((position >> 8) << 5 | lengthField));
        }
        ++tokenInGroup;
    }
    return stream;
}

}  // namespace lzss
