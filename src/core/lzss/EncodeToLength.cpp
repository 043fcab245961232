#include <array>
#include <bitset>
#include <optional>

#include "core/lzss/Lzss.h"
#include "core/lzss/MatchFinder.h"
#include "core/lzss/Parse.h"

namespace lzss {

namespace {

// How many bits above the optimum of each suffix are followed exactly. The
// rest of the way up is made by spelling a prefix of the data as literals.
constexpr std::size_t kSlackBits = 128;
using Extras = std::bitset<kSlackBits>;

struct Choice {
    Token token;
    std::size_t next = 0;
    std::uint32_t bits = 0;
};

// Every token a parse may start at position i with: a literal, a reference
// of each length up to the longest match, and at the end a reference cut
// short by n (two bytes, or the last byte copied from an equal earlier one).
class Choices {
  public:
    Choices(std::span<const std::uint8_t> data, std::span<const Match> matches)
        : data_(data), matches_(matches), lastByteDistance_(findLastByteDistance()) {}

    std::size_t list(std::size_t i, std::array<Choice, kMaxMatch + 2>& out) const {
        const std::size_t n = data_.size();
        std::size_t count = 0;
        out[count++] = {Token{}, i + 1, kLiteralBits};
        const Match& match = matches_[i];
        if (match.length >= kMinMatch) {
            for (std::uint16_t length = kMinMatch; length <= match.length; ++length) {
                out[count++] = {Token{length, match.distance}, i + length, kReferenceBits};
            }
        } else if (match.length == 2 && n - i == 2) {
            out[count++] = {Token{2, match.distance}, n, kReferenceBits};
        }
        if (i + 1 == n && lastByteDistance_ != 0) {
            out[count++] = {Token{1, lastByteDistance_}, n, kReferenceBits};
        }
        return count;
    }

  private:
    // The distance of the nearest earlier byte equal to the last one, the
    // ring's zero bytes included; 0 when there is none.
    std::uint16_t findLastByteDistance() const {
        const std::size_t last = data_.size() - 1;
        for (std::size_t distance = 1; distance <= kRingSize; ++distance) {
            const std::uint8_t earlier = distance <= last ? data_[last - distance] : 0;
            if (earlier == data_[last]) {
                return static_cast<std::uint16_t>(distance);
            }
        }
        return 0;
    }

    std::span<const std::uint8_t> data_;
    std::span<const Match> matches_;
    std::uint16_t lastByteDistance_;
};

}  // namespace

std::vector<std::uint8_t> encodeToLength(std::span<const std::uint8_t> data, std::size_t length) {
    const std::size_t n = data.size();
    if (n == 0 || n > kMaxDataSize || length <= kHeadSize || length > kMaxStreamSize + 1) {
        return {};
    }
    // The tokens' bits that give exactly `length` bytes.
    const std::uint64_t highest = 8 * static_cast<std::uint64_t>(length - kHeadSize);
    const std::uint64_t lowest = highest - 7;

    const std::vector<Match> matches = FindLongestMatches(data);
    const OptimalParse optimal = FindOptimalParse(data, matches);
    const std::vector<std::uint32_t>& fewest = optimal.bits;
    const Choices choices(data, matches);
    std::array<Choice, kMaxMatch + 2> listed;

    // extras[i]: the bit counts above fewest[i] (below kSlackBits) that some
    // parse of data[i..n) has.
    std::vector<Extras> extras(n + 1);
    extras[n].set(0);
    for (std::size_t i = n; i-- > 0;) {
        const std::size_t count = choices.list(i, listed);
        for (std::size_t c = 0; c < count; ++c) {
            const Choice& choice = listed[c];
            const std::uint64_t bits = choice.bits + fewest[choice.next];
            const std::uint64_t above = bits - fewest[i];
            if (above < kSlackBits) {
                extras[i] |= extras[choice.next] << above;
            }
        }
    }

    // A prefix of p literals, then a parse of the rest with `extra` bits above
    // its fewest. The shortest such total grows with p (by at most ten bits
    // a step), so the first p that reaches the window is taken.
    std::optional<std::size_t> prefix;
    std::size_t extra = 0;
    for (std::size_t p = 0; p <= n && !prefix; ++p) {
        const std::uint64_t base = kLiteralBits * static_cast<std::uint64_t>(p) + fewest[p];
        if (base > highest) {
            break;
        }
        const std::uint64_t from = lowest > base ? lowest - base : 0;
        for (std::uint64_t e = from; e <= highest - base && e < kSlackBits; ++e) {
            if (extras[p].test(e)) {
                prefix = p;
                extra = e;
                break;
            }
        }
    }
    if (!prefix) {
        return {};
    }

    std::vector<Token> tokens(*prefix, Token{});
    for (std::size_t i = *prefix; i < n;) {
        const std::size_t count = choices.list(i, listed);
        std::size_t c = 0;
        for (; c < count; ++c) {
            const Choice& choice = listed[c];
            const std::size_t above = choice.bits + fewest[choice.next] - fewest[i];
            if (above <= extra && extras[choice.next].test(extra - above)) {
                break;
            }
        }
        if (c == count) {
            return {};  // cannot happen: extras[i] held what is left
        }
        const Choice& choice = listed[c];
        tokens.push_back(choice.token);
        extra -= choice.bits + fewest[choice.next] - fewest[i];
        i = choice.next;
    }
    return WriteStream(data, tokens);
}

}  // namespace lzss
