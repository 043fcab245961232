/*
 * Builds and applies IPS patches over byte spans. MakeIps refuses sizes that its three-byte fields
 * cannot hold. A Maker then scans source and target together and groups nearby changed bytes into
 * stretches. It writes each stretch as plain or run records between the "PATCH" head and the "EOF"
 * mark, and adds a 3-byte size when the target is shorter. ApplyIps copies the source and reads
 * the records in order, growing the copy with zeros where a record reaches past its end. Finally
 * it cuts or pads the copy to any size given after "EOF".
 */
#include "core/patches/Ips.h"

#include <algorithm>
#include <cstring>

#include "core/image/HexText.h"

namespace patches {

namespace {

using Bytes = std::vector<std::uint8_t>;
using romimage::Error;
using romimage::ErrorCode;

constexpr std::uint8_t kHeader[] = {'P', 'A', 'T', 'C', 'H'};
constexpr std::uint8_t kEnd[] = {'E', 'O', 'F'};
// A record at this offset would read as the end mark.
constexpr std::size_t kEndOffset = 0x454F46;
constexpr std::size_t kMaxRecord = 0xFFFF;
constexpr std::size_t kRecordHead = 5;  // offset and size
constexpr std::size_t kRunRecord = 8;   // offset, zero size, count, byte
// Unchanged bytes between changes are cheaper in one record than a new
// record's head.
constexpr std::size_t kMaxJoinedGap = kRecordHead - 1;

// Appends the low `bytes` bytes of `value`, most significant first, and drops any higher bits:
// PutBig(out, 0x123456, 3) appends 12 34 56.
void PutBig(Bytes& out, std::size_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

class Maker {
  public:
    Maker(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
        : source_(source), target_(target) {}

    Bytes make() {
        out_.assign(std::begin(kHeader), std::end(kHeader));
        std::size_t at = 0;
        while (true) {
            // A target byte past the source's end always counts as changed, so any growth is
            // written out in full.
            while (at < target_.size() && !changed(at)) {
                ++at;
            }
            if (at == target_.size()) {
                break;
            }
            const std::size_t from = at;
            std::size_t last = at;  // last changed byte of the stretch
            // Keeps extending the stretch while the next changed byte is at most kMaxJoinedGap
            // unchanged bytes away: with a change at 10, one at 15 joins (four unchanged bytes
            // between), while one at 16 starts a new stretch.
            for (++at; at < target_.size() && at - last <= kMaxJoinedGap + 1; ++at) {
                if (changed(at)) {
                    last = at;
                }
            }
            putStretch(from, last + 1);
            // Resumes after the last change, so the unchanged bytes the loop scanned past are not
            // written.
            at = last + 1;
        }
        out_.insert(out_.end(), std::begin(kEnd), std::end(kEnd));
        // Only a shorter target needs the size after the mark: every byte past the source's end
        // counts as changed, so the records already reach a longer target's end.
        if (target_.size() < source_.size()) {
            PutBig(out_, target_.size(), 3);
        }
        return std::move(out_);
    }

  private:
    bool changed(std::size_t at) const {
        return at >= source_.size() || source_[at] != target_[at];
    }

    std::size_t runLength(std::size_t at, std::size_t end) const {
        std::size_t n = at + 1;
        while (n < end && target_[n] == target_[at]) {
            ++n;
        }
        return n - at;
    }

    // The target's bytes [from, end): repeated bytes in run records where
    // that is shorter, the rest in plain ones.
    void putStretch(std::size_t from, std::size_t end) {
        std::size_t plainFrom = from;
        std::size_t at = from;
        while (at < end) {
            const std::size_t run = runLength(at, end);
            // A run in the middle of plain bytes also costs the head of the
            // plain record after it; one at the start saves its own.
            const std::size_t cost = kRunRecord + (at + run < end ? kRecordHead : 0);
            const std::size_t saved = run + (at == plainFrom ? kRecordHead : 0);
            // A run record is used only when it saves bytes. A run of 4 that opens the stretch
            // with nothing after saves 4 + 5 against a cost of 8. A run of 13 in the middle saves
            // 13 against 8 + 5 and stays plain, while one of 14 wins.
            if (saved > cost) {
                putPlain(plainFrom, at);
                putRun(at, run);
                plainFrom = at + run;
            }
            at += run;
        }
        putPlain(plainFrom, end);
    }

    // Splits [from, end) into plain records of at most kMaxRecord bytes, so 70,000 bytes go out as
    // 65,535 and then 4,465. The bytes come from the target, so writing one extra byte changes
    // nothing.
    void putPlain(std::size_t from, std::size_t end) {
        while (from < end) {
            if (from == kEndOffset) {
                // One byte earlier: it is rewritten with the value it gets anyway.
                --from;
            }
            const std::size_t size = std::min(end - from, kMaxRecord);
            PutBig(out_, from, 3);
            PutBig(out_, size, 2);
            out_.insert(out_.end(), target_.begin() + static_cast<std::ptrdiff_t>(from),
                        target_.begin() + static_cast<std::ptrdiff_t>(from + size));
            from += size;
        }
    }

    // Writes run records of at most kMaxRecord copies each. No record may start at kEndOffset, so
    // a byte there is split off as a one-byte plain record, which putPlain moves one byte earlier.
    void putRun(std::size_t from, std::size_t length) {
        if (from == kEndOffset) {
            putPlain(from, from + 1);
            ++from;
            --length;
        }
        while (length > 0) {
            const std::size_t count = std::min(length, kMaxRecord);
            PutBig(out_, from, 3);
            PutBig(out_, 0, 2);
            PutBig(out_, count, 2);
            out_.push_back(target_[from]);
            from += count;
            length -= count;
            // A chunk boundary can also land on kEndOffset; that byte is split off the same way.
            if (from == kEndOffset && length > 0) {
                putPlain(from, from + 1);
                ++from;
                --length;
            }
        }
    }

    std::span<const std::uint8_t> source_;
    std::span<const std::uint8_t> target_;
    Bytes out_;
};

Error Damaged(const std::string& why) {
    return Error{"The IPS patch is damaged: " + why + ".", ErrorCode::Damaged};
}

std::size_t Big(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::size_t value = 0;
    for (int k = 0; k < count; ++k) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(k)];
    }
    return value;
}

}  // namespace

romimage::Result<Bytes> MakeIps(std::span<const std::uint8_t> source,
                                std::span<const std::uint8_t> target) {
    if (target.size() > kMaxIpsTargetSize) {
        return Error{"An IPS patch cannot make a file of " +
                         romimage::GroupedDecimal(target.size()) +
                         " bytes: its offsets reach 16 MiB. Make a BPS patch instead.",
                     ErrorCode::Refused};
    }
    // Only a target of exactly kMaxIpsTargetSize gets here, since larger ones were refused above.
    // That size needs four bytes, one more than the field after "EOF" holds.
    if (target.size() < source.size() && target.size() >= kMaxIpsTargetSize) {
        return Error{
            "An IPS patch cannot cut a file to 16 MiB: the size it cuts to has three "
            "bytes. Make a BPS patch instead.",
            ErrorCode::Refused};
    }
    return Maker(source, target).make();
}

romimage::Result<Bytes> ApplyIps(std::span<const std::uint8_t> patch,
                                 std::span<const std::uint8_t> source) {
    if (patch.size() < sizeof kHeader || std::memcmp(patch.data(), kHeader, sizeof kHeader) != 0) {
        return Error{"The file is not an IPS patch: it does not begin with \"PATCH\".",
                     ErrorCode::Damaged};
    }
    Bytes target(source.begin(), source.end());
    std::size_t at = sizeof kHeader;
    const std::size_t size = patch.size();
    while (true) {
        // `at` never passes `size`, because every advance follows a check that the bytes are
        // there, so these subtractions cannot wrap.
        if (size - at < 3) {
            return Damaged("it ends without its end mark \"EOF\"");
        }
        // The mark is tested before a record head, so a record whose offset bytes read as "EOF"
        // ends the patch.
        if (std::memcmp(&patch[at], kEnd, sizeof kEnd) == 0) {
            at += 3;
            break;
        }
        if (size - at < kRecordHead) {
            return Damaged("it ends inside a record");
        }
        const std::size_t offset = Big(patch, at, 3);
        std::size_t length = Big(patch, at + 3, 2);
        at += kRecordHead;
        const bool run = length == 0;
        if (run) {
            if (size - at < 3) {
                return Damaged("it ends inside a record");
            }
            length = Big(patch, at, 2);
            if (length == 0) {
                return Damaged("a record at offset " + romimage::PadHex(offset, 6) +
                               " holds no bytes");
            }
        } else if (size - at < length) {
            return Damaged("it ends inside a record");
        }
        if (target.size() < offset + length) {
            target.resize(offset + length, 0);
        }
        const auto into = target.begin() + static_cast<std::ptrdiff_t>(offset);
        if (run) {
            std::fill_n(into, length, patch[at + 2]);
            at += 3;
        } else {
            std::copy_n(patch.begin() + static_cast<std::ptrdiff_t>(at), length, into);
            at += length;
        }
    }
    if (at == size) {
        return target;
    }
    if (size - at != 3) {
        return Damaged("it has " + romimage::GroupedDecimal(size - at) +
                       " bytes after its end mark, where only a 3-byte size may follow");
    }
    // Exactly three bytes after the mark give the final size; resize cuts the target to it, or
    // pads with zeros if it is larger.
    target.resize(Big(patch, at, 3), 0);
    return target;
}

}  // namespace patches
