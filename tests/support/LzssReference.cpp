/*
 * Two reference measures for LZSS streams: GreedyEncode builds a whole stream token by token, and
 * ShortestStreamSize only counts the bytes of the best possible stream. Both lay the data after
 * lzss::kRingSize zero bytes, so a reference may copy from the ring's initial zeros just as from
 * earlier data. Both charge one flag byte per group of eight tokens, one byte per literal and two
 * per reference, so their sizes compare directly.
 */
#include "support/LzssReference.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/lzss/Lzss.h"

namespace testsupport {

namespace {

// The data preceded by the ring's 2048 zero bytes.
std::vector<std::uint8_t> withHistory(std::span<const std::uint8_t> data) {
    // Zero-filled so the history matches the ring's starting contents; the data begins at index
    // kRingSize.
    std::vector<std::uint8_t> text(lzss::kRingSize + data.size(), 0);
    std::copy(data.begin(), data.end(), text.begin() + lzss::kRingSize);
    return text;
}

// Counts the bytes from `at` that equal those `distance` back, up to `limit`. The compared run may
// overlap the bytes it produces, so distance 1 over a run of equal bytes matches the whole run, as
// a ring copy would.
std::size_t matchLength(const std::vector<std::uint8_t>& text, std::size_t at, std::size_t distance,
                        std::size_t limit) {
    std::size_t length = 0;
    while (length < limit && text[at - distance + length] == text[at + length]) {
        ++length;
    }
    return length;
}

void putHead(std::vector<std::uint8_t>& stream, std::size_t n) {
    // Replaces the whole stream with the four-byte head: the data size, low byte first, then two
    // zero bytes.
    stream = {static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8), 0, 0};
}

}  // namespace

std::vector<std::uint8_t> GreedyEncode(std::span<const std::uint8_t> data) {
    const std::size_t n = data.size();
    // Empty or oversized data gives an empty result, with no head at all.
    if (n == 0 || n > lzss::kMaxDataSize) {
        return {};
    }
    const auto text = withHistory(data);
    // Hash chains over three-byte prefixes, newest first; a collision only
    // costs a comparison.
    constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
    // Mixes three bytes into 16 bits, so pos must have two bytes after it; insert checks this
    // before chaining.
    auto hash = [&text](std::size_t pos) {
        return (text[pos] << 8 ^ text[pos + 1] << 4 ^ text[pos + 2]) & 0xFFFFu;
    };
    std::vector<std::size_t> head(1 << 16, kNone);
    std::vector<std::size_t> previous(text.size(), kNone);
    auto insert = [&](std::size_t pos) {
        // The last two positions have no full three-byte prefix, so they are never chained.
        if (pos + 2 < text.size()) {
            previous[pos] = head[hash(pos)];
            head[hash(pos)] = pos;
        }
    };
    // Chaining the history positions lets the first data bytes refer back into the zeros.
    for (std::size_t pos = 0; pos < lzss::kRingSize; ++pos) {
        insert(pos);
    }

    std::vector<std::uint8_t> stream;
    putHead(stream, n);
    std::size_t flagAt = 0;
    unsigned inGroup = 8;
    std::size_t at = lzss::kRingSize;
    while (at < text.size()) {
        const std::size_t limit = std::min(lzss::kMaxMatch, text.size() - at);
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        if (limit >= lzss::kMinMatch) {
            // Chains run newest first, so distances only grow and the walk stops at the first one
            // past the ring's size. Only a strictly longer match replaces the best, so the nearest
            // of equal lengths is kept.
            for (std::size_t from = head[hash(at)]; from != kNone && at - from <= lzss::kRingSize;
                 from = previous[from]) {
                const std::size_t length = matchLength(text, at, at - from, limit);
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = at - from;
                    // No other candidate can beat a match that reaches the limit.
                    if (length == limit) {
                        break;
                    }
                }
            }
        }
        // Every eighth token opens a new flag byte, and flagAt remembers where it is so later bits
        // can be set.
        if (inGroup == 8) {
            flagAt = stream.size();
            stream.push_back(0);
            inGroup = 0;
        }
        // Matches shorter than kMinMatch are sent as a literal.
        const std::size_t step = bestLength >= lzss::kMinMatch ? bestLength : 1;
        if (step == 1) {
            // A set bit marks a literal; references leave their bit clear.
            stream[flagAt] = static_cast<std::uint8_t>(stream[flagAt] | 1u << inGroup);
            stream.push_back(text[at]);
        } else {
            // The ring slot the current byte is written to. The first data byte goes to kRingStart
            // itself, and each later byte goes one slot further, wrapping at the ring's size.
            const std::size_t write = (lzss::kRingStart + at - lzss::kRingSize) % lzss::kRingSize;
            // A reference names the slot its copy starts from: the write slot minus the distance.
            // Example: slot 0x345 and a 5-byte copy (5 - kMinMatch = 2 with kMinMatch 3) give a
            // low byte 0x45 and a high byte 3 << 5 | 2 = 0x62.
            const std::size_t position = (write + lzss::kRingSize - bestDistance) % lzss::kRingSize;
            stream.push_back(static_cast<std::uint8_t>(position & 0xFF));
            stream.push_back(
                static_cast<std::uint8_t>((position >> 8) << 5 | (step - lzss::kMinMatch)));
        }
        ++inGroup;
        // Each covered position joins the chains, so later matches may start inside this token.
        for (std::size_t k = 0; k < step; ++k) {
            insert(at + k);
        }
        at += step;
    }
    return stream;
}

std::size_t ShortestStreamSize(std::span<const std::uint8_t> data) {
    const std::size_t n = data.size();
    const auto text = withHistory(data);
    // covers[i]: the longest run of data[i..] that some reference can copy.
    std::vector<std::size_t> covers(n, 0);
    // covers[i] tries every distance up to the ring's size, reaching into the history zeros; this
    // is the slow part.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t limit = std::min(lzss::kMaxMatch, n - i);
        for (std::size_t distance = 1; distance <= lzss::kRingSize; ++distance) {
            covers[i] =
                std::max(covers[i], matchLength(text, lzss::kRingSize + i, distance, limit));
        }
    }
    // best[i][g]: fewest bytes for data[i..] when g tokens of the current
    // flag group are used (g = 0: the next token needs a new flag byte).
    constexpr std::size_t kInfinite = std::numeric_limits<std::size_t>::max() / 2;
    std::vector<std::array<std::size_t, 8>> best(n + 1);
    best[n].fill(0);
    // Filled from the end backwards, because each entry needs only later positions; best[n] is
    // zero because nothing is left.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t g = 0; g < 8; ++g) {
            const std::size_t flag = g == 0 ? 1 : 0;
            // After the eighth token of a group, the next token opens a new flag byte: from g = 7,
            // next is 0.
            const std::size_t next = (g + 1) % 8;
            // A literal costs its flag share, one byte, then the rest.
            std::size_t cost = flag + 1 + best[i + 1][next];
            // A reference copies 3 to 34 bytes, cut short only by the end of the data.
            const std::size_t shortest = std::min(lzss::kMinMatch, n - i);
            // Every reachable length is tried, not just the longest, because a shorter copy may
            // leave a cheaper parse for what follows.
            for (std::size_t count = shortest; count <= covers[i]; ++count) {
                cost = std::min(cost, flag + 2 + best[i + count][next]);
            }
            best[i][g] = std::min(cost, kInfinite);
        }
    }
    // For empty data only the head is counted.
    return lzss::kHeadSize + best[0][0];
}

}  // namespace testsupport
