/*
 * Compresses data into the stream that decode reads, using the fewest bits. encode finds the
 * longest earlier match at each position, FindOptimalParse works from the back to choose the
 * literal or reference each position should start with, and WriteStream lays the chosen tokens out
 * after a four-byte size head, in groups of eight under a flag byte.
 */
#include "core/lzss/Lzss.h"
#include "core/lzss/MatchFinder.h"
#include "core/lzss/Parse.h"

namespace lzss {

namespace {
constexpr std::size_t kRingMask = kRingSize - 1;
constexpr unsigned kTokensPerFlag = 8;
// A reference at the very end may name fewer bytes than its shortest length:
// decoding stops at n. Covering the last two bytes this way beats two literals.
constexpr std::size_t kShortTail = 2;
}  // namespace

OptimalParse FindOptimalParse(std::span<const std::uint8_t> data, std::span<const Match> matches) {
    const std::size_t n = data.size();
    // Every length up to the longest match is available at the longest
    // match's distance.
    OptimalParse parse{std::vector<std::uint32_t>(n + 1, 0), std::vector<std::uint16_t>(n, 1)};
    // cost[i] is the fewest bits for data[i..n); cost[n] stays 0 for the empty rest.
    std::vector<std::uint32_t>& cost = parse.bits;
    for (std::size_t i = n; i-- > 0;) {
        std::uint32_t best = kLiteralBits + cost[i + 1];
        std::uint16_t take = 1;
        const std::size_t longest = matches[i].length;
        if (longest >= kMinMatch) {
            // Every reference costs the same, so trying from longest down with a strict comparison
            // keeps the longest of equally cheap lengths.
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
        parse.step[i] = take;
    }
    return parse;
}

std::vector<std::uint8_t> WriteStream(std::span<const std::uint8_t> data,
                                      std::span<const Token> tokens) {
    const std::size_t n = data.size();
    std::vector<std::uint8_t> stream;
    // Room for the head, every byte as a literal, and a flag byte for each group of eight.
    stream.reserve(kHeadSize + n + n / kTokensPerFlag + 1);
    stream.push_back(static_cast<std::uint8_t>(n & 0xFF));
    stream.push_back(static_cast<std::uint8_t>(n >> 8));
    stream.push_back(0);
    stream.push_back(0);

    std::size_t flagAt = 0;
    unsigned tokenInGroup = kTokensPerFlag;
    std::size_t i = 0;
    for (const Token& token : tokens) {
        if (tokenInGroup == kTokensPerFlag) {
            flagAt = stream.size();
            stream.push_back(0);
            tokenInGroup = 0;
        }
        if (token.distance == 0) {
            // A set bit, lowest first, marks a literal.
            stream[flagAt] = static_cast<std::uint8_t>(stream[flagAt] | 1u << tokenInGroup);
            stream.push_back(data[i]);
        } else {
            const std::size_t write = (kRingStart + i) & kRingMask;
            // The ring position that the decoder turns back into this same distance, from 1 up to
            // a full ring.
            const std::size_t position = (write - token.distance) & kRingMask;
            // The short tail's length of 2 is written as kMinMatch; the decoder stops at n anyway.
            const std::size_t lengthField = token.length < kMinMatch ? 0 : token.length - kMinMatch;
            stream.push_back(static_cast<std::uint8_t>(position & 0xFF));
            stream.push_back(static_cast<std::uint8_t>((position >> 8) << 5 | lengthField));
        }
        ++tokenInGroup;
        i += token.length;
    }
    return stream;
}

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> data) {
    const std::size_t n = data.size();
    // Empty or oversized input gives an empty vector, not a stream.
    if (n == 0 || n > kMaxDataSize) {
        return {};
    }
    const std::vector<Match> matches = FindLongestMatches(data);
    const OptimalParse parse = FindOptimalParse(data, matches);
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < n; i += parse.step[i]) {
        const std::uint16_t step = parse.step[i];
        // A step of 1 is a literal, marked by distance 0.
        tokens.push_back({step, step == 1 ? std::uint16_t{0} : matches[i].distance});
    }
    return WriteStream(data, tokens);
}

}  // namespace lzss
