#include "core/lzss/MatchFinder.h"

#include <algorithm>
#include <limits>

#include "core/lzss/Lzss.h"

namespace lzss {

namespace {
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
// Node slots are reused cyclically; twice the window keeps every position
// still inside the window in its slot.
constexpr std::uint32_t kSlots = 2 * kRingSize;
constexpr std::uint32_t kSlotMask = kSlots - 1;
constexpr std::uint32_t kPrefixes = 1u << 16;
constexpr std::uint32_t kPrefixLength = 2;
}  // namespace

std::vector<Match> FindLongestMatches(std::span<const std::uint8_t> data) {
    if (data.size() > kMaxDataSize) {
        return {};  // the format holds no longer block
    }
    std::vector<std::uint8_t> text(kRingSize + data.size(), 0);
    std::copy(data.begin(), data.end(), text.begin() + kRingSize);
    const auto total = static_cast<std::uint32_t>(text.size());

    std::vector<Match> matches(data.size());
    std::vector<std::uint32_t> root(kPrefixes, kNone);
    std::vector<std::uint32_t> smaller(kSlots, kNone);
    std::vector<std::uint32_t> larger(kSlots, kNone);

    // The last position has no two-byte prefix; a one-byte match never pays.
    for (std::uint32_t pos = 0; pos + 1 < total; ++pos) {
        const std::uint32_t limit = std::min<std::uint32_t>(kMaxMatch, total - pos);
        const std::uint32_t prefix = static_cast<std::uint32_t>(text[pos]) << 8 | text[pos + 1];
        std::uint32_t node = root[prefix];
        root[prefix] = pos;

        // Where the next node smaller (larger) than the new string hangs, and
        // how long a prefix the new string shares with every such node.
        std::uint32_t* smallerLink = &smaller[pos & kSlotMask];
        std::uint32_t* largerLink = &larger[pos & kSlotMask];
        std::uint32_t smallerShared = kPrefixLength;
        std::uint32_t largerShared = kPrefixLength;
        Match best;

        while (true) {
            if (node == kNone || pos - node > kRingSize) {
                // Deeper nodes are older still: the rest of the tree is out of the window.
                *smallerLink = kNone;
                *largerLink = kNone;
                break;
            }
            std::uint32_t shared = std::min(smallerShared, largerShared);
            while (shared < limit && text[node + shared] == text[pos + shared]) {
                ++shared;
            }
            if (shared > best.length) {
                best.length = static_cast<std::uint16_t>(shared);
                best.distance = static_cast<std::uint16_t>(pos - node);
            }
            const std::uint32_t slot = node & kSlotMask;
            if (shared == limit) {
                // As good as the new string for every later search: the new
                // node takes its place and its subtrees.
                *smallerLink = smaller[slot];
                *largerLink = larger[slot];
                break;
            }
            if (text[node + shared] < text[pos + shared]) {
                *smallerLink = node;
                smallerLink = &larger[slot];
                node = larger[slot];
                smallerShared = shared;
            } else {
                *largerLink = node;
                largerLink = &smaller[slot];
                node = smaller[slot];
                largerShared = shared;
            }
        }
        if (pos >= kRingSize) {
            matches[pos - kRingSize] = best;
        }
    }
    return matches;
}

}  // namespace lzss
