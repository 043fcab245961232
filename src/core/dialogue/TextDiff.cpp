/*
 * Maps each character of one text to its place in an edited text, then uses that map to carry
 * four-character code groups across. KeptCharacters takes the common start and end directly and
 * hands only the differing middle to diffMiddle. diffMiddle runs a Myers search bounded by
 * maxEdits and then walks back through the saved frontiers, writing kept positions into the shared
 * vector at the given offsets. KeptGroups keeps a group only when its four characters landed side
 * by side.
 */
#include "core/dialogue/TextDiff.h"

#include <algorithm>

namespace dialogue {

namespace {

// Myers' greedy shortest edit script over a and b, noting in `kept` (offset
// by `base`) where each kept character of a lands in b (offset by `baseB`).
// False when it needs more than maxEdits.
bool diffMiddle(std::u16string_view a, std::u16string_view b, std::size_t maxEdits,
                std::size_t base, std::size_t baseB, std::vector<std::size_t>& kept) {
    const long n = static_cast<long>(a.size());
    const long m = static_cast<long>(b.size());
    // n + m edits always suffice (delete all, insert all), so the search never needs more;
    // maxEdits caps the quadratic work.
    const long limit = std::min<long>(n + m, static_cast<long>(maxEdits));
    // furthest[d] holds, for k = -d ... d, the furthest x reached on diagonal
    // k with d edits.
    std::vector<std::vector<long>> furthest;
    std::vector<long> previous;
    long found = -1;
    for (long d = 0; d <= limit && found < 0; ++d) {
        // Diagonal k sits at index k + d here, so the frontier of d - 1 is read at k + d - 1
        // below.
        std::vector<long> current(static_cast<std::size_t>(2 * d + 1));
        for (long k = -d; k <= d; k += 2) {
            long x = 0;
            if (d == 0) {
                x = 0;
            } else if (k == -d ||
                       (k != d && previous[static_cast<std::size_t>(k - 1 + d - 1)] <
                                      previous[static_cast<std::size_t>(k + 1 + d - 1)])) {
                // A move down (an insertion from b) keeps x from diagonal k + 1; otherwise a move
                // right (a deletion from a) takes x from k - 1 plus one.
                x = previous[static_cast<std::size_t>(k + 1 + d - 1)];
            } else {
                x = previous[static_cast<std::size_t>(k - 1 + d - 1)] + 1;
            }
            long y = x - k;
            while (x < n && y < m &&
                   a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            current[static_cast<std::size_t>(k + d)] = x;
            // Finishing this d's diagonals is harmless; the outer condition stops at the first d
            // that reaches (n, m), the fewest edits.
            if (x >= n && y >= m) {
                found = d;
            }
        }
        // Each frontier is kept for the walk back, so memory grows with the square of the edit
        // count.
        furthest.push_back(current);
        previous = std::move(current);
    }
    if (found < 0) {
        return false;
    }
    long x = n;
    long y = m;
    auto keepDiagonal = [&](long toX, long toY) {
        while (x > toX && y > toY) {
            --x;
            --y;
            kept[base + static_cast<std::size_t>(x)] = baseB + static_cast<std::size_t>(y);
        }
    };
    for (long d = found; d > 0; --d) {
        const std::vector<long>& before = furthest[static_cast<std::size_t>(d - 1)];
        const long k = x - y;
        const bool down =
            k == -d || (k != d && before[static_cast<std::size_t>(k - 1 + d - 1)] <
                                      before[static_cast<std::size_t>(k + 1 + d - 1)]);
        const long previousK = down ? k + 1 : k - 1;
        const long previousX = before[static_cast<std::size_t>(previousK + d - 1)];
        const long previousY = previousX - previousK;
        // The snake after the edit, then the edit itself.
        keepDiagonal(down ? previousX : previousX + 1, down ? previousY + 1 : previousY);
        x = previousX;
        y = previousY;
    }
    // What remains is the snake from the origin at d = 0.
    keepDiagonal(0, 0);
    return true;
}

}  // namespace

std::vector<std::size_t> KeptCharacters(std::u16string_view before, std::u16string_view after,
                                        std::size_t maxEdits) {
    std::vector<std::size_t> kept(before.size(), kNotKept);
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        kept[head] = head;
        ++head;
    }
    std::size_t tail = 0;
    // Bounded by what the common start left, so start and end never claim one character twice:
    // "aa" against "a" gives head 1, tail 0.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        kept[before.size() - 1 - tail] = after.size() - 1 - tail;
        ++tail;
    }
    // When the bound is exceeded, the middle simply stays kNotKept.
    diffMiddle(before.substr(head, before.size() - head - tail),
               after.substr(head, after.size() - head - tail), maxEdits, head, head, kept);
    return kept;
}

std::vector<CodeGroup> KeptGroups(std::u16string_view before, std::span<const CodeGroup> groups,
                                  std::u16string_view after) {
    // Most texts hold no code text: no diff to make, however much they changed.
    if (groups.empty()) {
        return {};
    }
    const std::vector<std::size_t> kept = KeptCharacters(before, after);
    std::vector<CodeGroup> out;
    for (const CodeGroup& group : groups) {
        if (group.at + 4 > before.size()) {
            continue;
        }
        const std::size_t start = kept[group.at];
        bool whole = start != kNotKept;
        for (std::size_t i = 1; whole && i < 4; ++i) {
            // The four characters must land consecutively, e.g. at 7, 8, 9, 10, or the group is
            // dropped.
            whole = kept[group.at + i] == start + i;
        }
        if (whole) {
            out.push_back({start, group.word});
        }
    }
    return out;
}

}  // namespace dialogue
