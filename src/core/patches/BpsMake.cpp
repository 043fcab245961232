// The BPS maker: a greedy walk over the target. Where it agrees with the
// source at the same place the walk reads the source; elsewhere it looks for
// a copy (the source where the last copy left off, the source anywhere, the
// target written so far) by the hash of the next 8 bytes, and writes the byte
// anew when none is long enough to pay for itself.

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "core/image/Crc32.h"
#include "core/patches/Bps.h"
#include "core/patches/BpsFormat.h"

namespace patches {

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace bps;

constexpr std::size_t kKeySize = 8;
// A copy costs its action and its step, three or four bytes in most cases;
// shorter ones are no cheaper than the new bytes.
constexpr std::size_t kMinCopy = 8;
// Shorter agreements with the source are kept in the new bytes rather than
// split them.
constexpr std::size_t kMinSourceRead = 3;
// Tables of up to 2^20 places: as large as the inputs, so that small ones
// cost little.
constexpr int kMinHashBits = 8;
constexpr int kMaxHashBits = 20;
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

std::uint32_t KeyHash(const std::uint8_t* at, int bits) {
    std::uint64_t key = 0;
    std::memcpy(&key, at, kKeySize);
    return static_cast<std::uint32_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - bits));
}

struct Copy {
    Action kind = kSourceCopy;
    std::size_t from = 0;
    std::size_t length = 0;
};

class Maker {
  public:
    Maker(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
        : source_(source),
          target_(target),
          hashBits_(
              std::clamp(static_cast<int>(std::bit_width(std::max(source.size(), target.size()))),
                         kMinHashBits, kMaxHashBits)) {}

    Bytes make() {
        out_.assign(std::begin(kMagic), std::end(kMagic));
        PutNumber(out_, source_.size());
        PutNumber(out_, target_.size());
        PutNumber(out_, 0);  // no metadata
        walk();
        PutLittle32(out_, romimage::Crc32(source_));
        PutLittle32(out_, romimage::Crc32(target_));
        PutLittle32(out_, romimage::Crc32(out_));
        return std::move(out_);
    }

  private:
    void walk() {
        const std::size_t end = target_.size();
        std::size_t at = 0;
        while (at < end) {
            const std::size_t same = sameRun(at);
            if (same >= kMinSourceRead || (same > 0 && at + same == end)) {
                putSourceRead(at, same);
                at += same;
                continue;
            }
            const Copy copy = findCopy(at);
            if (copy.length >= kMinCopy && copy.length > same) {
                flushNewBytes(at);
                putCopy(copy);
                indexTarget(at, at + copy.length);
                at += copy.length;
                newFrom_ = at;
                continue;
            }
            // A short agreement is worth its own action only between others.
            if (same > 0 && newFrom_ == at) {
                putSourceRead(at, same);
                at += same;
                continue;
            }
            indexTarget(at, at + 1);
            ++at;
        }
        flushNewBytes(end);
    }

    void putSourceRead(std::size_t at, std::size_t length) {
        flushNewBytes(at);
        putAction(kSourceRead, length);
        newFrom_ = at + length;
    }

    std::size_t sameRun(std::size_t at) const {
        const std::size_t end = std::min(source_.size(), target_.size());
        std::size_t n = at;
        while (n < end && source_[n] == target_[n]) {
            ++n;
        }
        return n > at ? n - at : 0;
    }

    std::size_t sourceMatch(std::size_t from, std::size_t at) const {
        std::size_t n = 0;
        const std::size_t most = std::min(source_.size() - from, target_.size() - at);
        while (n < most && source_[from + n] == target_[at + n]) {
            ++n;
        }
        return n;
    }

    // Overlapping copies are fine: the reader writes byte by byte.
    std::size_t targetMatch(std::size_t from, std::size_t at) const {
        std::size_t n = 0;
        const std::size_t most = target_.size() - at;
        while (n < most && target_[from + n] == target_[at + n]) {
            ++n;
        }
        return n;
    }

    Copy findCopy(std::size_t at) {
        Copy best;
        auto consider = [&best](Action kind, std::size_t from, std::size_t length) {
            if (length > best.length) {
                best = {kind, from, length};
            }
        };
        if (sourceNext_ < source_.size()) {
            consider(kSourceCopy, sourceNext_, sourceMatch(sourceNext_, at));
        }
        if (at + kKeySize > target_.size()) {
            return best;
        }
        const std::uint32_t hash = KeyHash(&target_[at], hashBits_);
        if (const std::uint32_t from = sourceIndex()[hash]; from != kNone) {
            consider(kSourceCopy, from, sourceMatch(from, at));
        }
        if (const std::uint32_t from = targetIndex_.empty() ? kNone : targetIndex_[hash];
            from != kNone) {
            consider(kTargetCopy, from, targetMatch(from, at));
        }
        return best;
    }

    // Made at the first look: a target that only agrees with its source or
    // has new bytes needs none.
    const std::vector<std::uint32_t>& sourceIndex() {
        if (sourceIndex_.empty()) {
            sourceIndex_.assign(std::size_t{1} << hashBits_, kNone);
            for (std::size_t from = 0; from + kKeySize <= source_.size(); ++from) {
                std::uint32_t& slot = sourceIndex_[KeyHash(&source_[from], hashBits_)];
                // The first place of a run reaches furthest.
                if (slot == kNone) {
                    slot = static_cast<std::uint32_t>(from);
                }
            }
        }
        return sourceIndex_;
    }

    // Target bytes written anew or copied: a later copy may come from them.
    // Those read from the source at their place are found in the source.
    void indexTarget(std::size_t from, std::size_t to) {
        if (targetIndex_.empty()) {
            targetIndex_.assign(std::size_t{1} << hashBits_, kNone);
        }
        to = std::min(to, target_.size() >= kKeySize ? target_.size() - kKeySize + 1 : 0);
        for (std::size_t at = from; at < to; ++at) {
            targetIndex_[KeyHash(&target_[at], hashBits_)] = static_cast<std::uint32_t>(at);
        }
    }

    void putAction(Action kind, std::size_t length) {
        PutNumber(out_, (std::uint64_t{length} - 1) << 2 | kind);
    }

    void putStep(std::size_t& last, std::size_t from) {
        const bool back = from < last;
        const std::uint64_t magnitude = back ? last - from : from - last;
        PutNumber(out_, magnitude << 1 | (back ? 1U : 0U));
    }

    void putCopy(const Copy& copy) {
        putAction(copy.kind, copy.length);
        std::size_t& last = copy.kind == kSourceCopy ? sourceNext_ : targetNext_;
        putStep(last, copy.from);
        last = copy.from + copy.length;
    }

    void flushNewBytes(std::size_t to) {
        if (newFrom_ < to) {
            putAction(kTargetRead, to - newFrom_);
            out_.insert(out_.end(), target_.begin() + static_cast<std::ptrdiff_t>(newFrom_),
                        target_.begin() + static_cast<std::ptrdiff_t>(to));
        }
        newFrom_ = to;
    }

    std::span<const std::uint8_t> source_;
    std::span<const std::uint8_t> target_;
    Bytes out_;
    std::size_t newFrom_ = 0;     // new bytes from here are not written yet
    std::size_t sourceNext_ = 0;  // where the last source copy ended
    std::size_t targetNext_ = 0;  // where the last target copy ended
    std::vector<std::uint32_t> sourceIndex_;
    std::vector<std::uint32_t> targetIndex_;
    int hashBits_;
};

}  // namespace

romimage::Result<Bytes> MakeBps(std::span<const std::uint8_t> source,
                                std::span<const std::uint8_t> target) {
    // Places are kept in 32 bits.
    constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
    if (source.size() >= kMost || target.size() >= kMost) {
        return romimage::Error{"A BPS patch is made here only between files under 4 GiB.",
                               romimage::ErrorCode::Refused};
    }
    return Maker(source, target).make();
}

}  // namespace patches
