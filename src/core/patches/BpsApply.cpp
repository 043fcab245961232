// The BPS reader: every number and every action is checked against the
// patch, the source and the target before it is used, so that a damaged
// patch is refused whole and never reads or writes out of bounds.

#include <algorithm>
#include <cstring>

#include "core/image/Crc32.h"
#include "core/image/HexText.h"
#include "core/patches/Bps.h"
#include "core/patches/BpsFormat.h"

namespace patches {

namespace {

using Bytes = std::vector<std::uint8_t>;
using romimage::Error;
using romimage::ErrorCode;
using namespace bps;

// No image is larger; a patch that promises more is not one of ours.
constexpr std::uint64_t kMaxTargetSize = 0x1000000;

// Wraps a reason phrase into the full Damaged sentence; every fault found in the patch's own bytes
// goes through here.
Error Damaged(const std::string& why) {
    return Error{"The BPS patch is damaged: " + why + ".", ErrorCode::Damaged};
}

std::string Hex8(std::uint32_t value) {
    return romimage::PadHex(value, 8);
}

// The patch's actions, read forward up to the footer.
class Reader {
  public:
    // end is where the footer begins, so no action ever reads the three CRC32s as data.
    Reader(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t end)
        : bytes_(bytes), at_(from), end_(end) {}

    bool done() const { return at_ >= end_; }
    // The callers check every count against left() before take, and number stops at end_, so at_
    // never passes end_ and this never wraps.
    std::size_t left() const { return end_ - at_; }

    // False when the number runs past the end or needs more than 8 bytes (no
    // patch of an image has numbers that large).
    bool number(std::uint64_t& value) {
        // Each byte after the first adds one more than all shorter forms can hold: 0x80 reads 0,
        // 0xFF reads 127, and 0x00 0x80 reads 128.
        std::uint64_t data = 0;
        std::uint64_t shift = 1;
        for (int count = 0; count < 8; ++count) {
            if (at_ >= end_) {
                return false;
            }
            const std::uint8_t x = bytes_[at_++];
            data += (x & 0x7FU) * shift;
            if ((x & 0x80U) != 0) {
                value = data;
                return true;
            }
            shift <<= 7;
            data += shift;
        }
        return false;
    }

    // No bound is checked here; the callers compare count with left() before calling.
    std::span<const std::uint8_t> take(std::size_t count) {
        const auto part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_;
    std::size_t end_;
};

// The target made action by action.
class Applier {
  public:
    Applier(Reader& reader, std::span<const std::uint8_t> source, std::size_t targetSize)
        : reader_(reader), source_(source), target_(targetSize, 0) {}

    romimage::Status run() {
        while (!reader_.done()) {
            std::uint64_t data = 0;
            if (!reader_.number(data)) {
                return Damaged("an action is cut short");
            }
            // The low two bits are the action kind and the rest is the length less one: 13 is a
            // target read of (13 >> 2) + 1 = 4 bytes.
            const std::uint64_t length = (data >> 2) + 1;
            // written_ never exceeds the target size, so the subtraction cannot wrap, and a
            // passing action always fits.
            if (length > target_.size() - written_) {
                return Damaged("an action writes past the end of the " +
                               romimage::GroupedDecimal(target_.size()) + "-byte target");
            }
            // written_ moves on only after act succeeds, because act writes at written_ and copy
            // checks the target written so far against it.
            if (auto done = act(static_cast<Action>(data & 3U), length); !done) {
                return done;
            }
            written_ += length;
        }
        // The footer bounds the actions, so a patch whose actions stop early or fill too little is
        // refused here rather than leaving zeros in the target.
        if (written_ != target_.size()) {
            return Damaged("its actions make " + romimage::GroupedDecimal(written_) +
                           " bytes of a " + romimage::GroupedDecimal(target_.size()) +
                           "-byte target");
        }
        return {};
    }

    Bytes& target() { return target_; }

  private:
    romimage::Status act(Action kind, std::uint64_t length) {
        auto into = target_.begin() + static_cast<std::ptrdiff_t>(written_);
        switch (kind) {
            // A source read takes the source bytes at the very offsets being written.
            case kSourceRead:
                if (written_ + length > source_.size()) {
                    return Damaged("an action reads past the end of the source");
                }
                std::copy_n(source_.begin() + static_cast<std::ptrdiff_t>(written_), length, into);
                return {};
            case kTargetRead:
                // New bytes come from the patch itself, before the footer.
                if (length > reader_.left()) {
                    return Damaged("it ends inside the new bytes of an action");
                }
                std::ranges::copy(reader_.take(length), into);
                return {};
            case kSourceCopy:
            case kTargetCopy:
                return copy(kind, length);
        }
        return {};
    }

    // The step's low bit gives the direction (1 means backward) and the rest gives the distance
    // from where the last copy of the same kind ended. Source and target copies each keep their
    // own cursor.
    romimage::Status copy(Action kind, std::uint64_t length) {
        std::uint64_t step = 0;
        if (!reader_.number(step)) {
            return Damaged("a copy is cut short");
        }
        const bool fromSource = kind == kSourceCopy;
        std::uint64_t& last = fromSource ? sourceNext_ : targetNext_;
        const std::uint64_t magnitude = step >> 1;
        const std::uint64_t limit = fromSource ? source_.size() : written_;
        // A backward step may not go below 0, and a forward one may not pass the limit. For
        // example, with last at 100, step 21 is 10 back (from 90) and step 20 is 10 forward (from
        // 110).
        if ((step & 1U) != 0 ? magnitude > last : magnitude > limit - std::min(limit, last)) {
            return Damaged(std::string("a copy starts outside the ") +
                           (fromSource ? "source" : "target written so far"));
        }
        const std::uint64_t from = (step & 1U) != 0 ? last - magnitude : last + magnitude;
        if (fromSource) {
            if (length > source_.size() - from) {
                return Damaged("a copy reads past the end of the source");
            }
            std::copy_n(source_.begin() + static_cast<std::ptrdiff_t>(from), length,
                        target_.begin() + static_cast<std::ptrdiff_t>(written_));
        } else {
            // Only the start must be written already. With from one byte behind written_, the loop
            // repeats that byte length times.
            if (from >= written_) {
                return Damaged("a copy reads target bytes not yet written");
            }
            // Byte by byte: a copy may repeat what it has just written.
            for (std::uint64_t k = 0; k < length; ++k) {
                target_[written_ + k] = target_[from + k];
            }
        }
        // The next copy of this kind measures its step from here.
        last = from + length;
        return {};
    }

    Reader& reader_;
    std::span<const std::uint8_t> source_;
    Bytes target_;
    std::uint64_t written_ = 0;
    std::uint64_t sourceNext_ = 0;
    std::uint64_t targetNext_ = 0;
};

}  // namespace

// The checks run in order: magic, size, the patch CRC32, the source CRC32, the header numbers, the
// source size, the target cap, the actions, and last the target CRC32.
romimage::Result<Bytes> ApplyBps(std::span<const std::uint8_t> patch,
                                 std::span<const std::uint8_t> source) {
    if (patch.size() < sizeof kMagic || std::memcmp(patch.data(), kMagic, sizeof kMagic) != 0) {
        return Error{"The file is not a BPS patch: it does not begin with \"BPS1\".",
                     ErrorCode::Damaged};
    }
    // The magic, three sizes and the footer.
    if (patch.size() < sizeof kMagic + 3 + kFooterSize) {
        // The smallest patch is the four-byte magic, three one-byte numbers and the 12-byte
        // footer.
        return Damaged("it is cut short");
    }
    const std::size_t footer = patch.size() - kFooterSize;
    // The patch CRC32 covers everything but its own four bytes and is checked before any other
    // field is trusted.
    const std::uint32_t patchCrc = Little32(patch, patch.size() - 4);
    if (const std::uint32_t actual = romimage::Crc32(patch.first(patch.size() - 4));
        actual != patchCrc) {
        return Damaged("its bytes have CRC32 " + Hex8(actual) + " where it says " + Hex8(patchCrc) +
                       " (it is cut short or altered)");
    }
    const std::uint32_t sourceCrc = Little32(patch, footer);
    const std::uint32_t targetCrc = Little32(patch, footer + 4);
    // A source mismatch is Refused rather than Damaged, since the patch has just passed its own
    // CRC32.
    if (const std::uint32_t actual = romimage::Crc32(source); actual != sourceCrc) {
        return Error{"The patch was made for an image with CRC32 " + Hex8(sourceCrc) +
                         "; this image has CRC32 " + Hex8(actual) + ".",
                     ErrorCode::Refused};
    }
    Reader reader(patch, sizeof kMagic, footer);
    std::uint64_t sourceSize = 0;
    std::uint64_t targetSize = 0;
    std::uint64_t metadataSize = 0;
    if (!reader.number(sourceSize) || !reader.number(targetSize) || !reader.number(metadataSize) ||
        metadataSize > reader.left()) {
        return Damaged("its header is cut short");
    }
    // Metadata is skipped unread; its length was checked against left() above.
    reader.take(metadataSize);
    if (sourceSize != source.size()) {
        return Error{"The patch was made for an image of " + romimage::GroupedDecimal(sourceSize) +
                         " bytes; this image holds " + romimage::GroupedDecimal(source.size()) +
                         ".",
                     ErrorCode::Refused};
    }
    // The 0x1000000-byte cap bounds the zero-filled target that Applier allocates before any
    // action is read.
    if (targetSize > kMaxTargetSize) {
        return Damaged("it would make a file of " + romimage::GroupedDecimal(targetSize) +
                       " bytes, larger than any image");
    }
    Applier applier(reader, source, targetSize);
    if (auto made = applier.run(); !made) {
        return made.failure();
    }
    if (const std::uint32_t actual = romimage::Crc32(applier.target()); actual != targetCrc) {
        return Damaged("what it makes has CRC32 " + Hex8(actual) + " where it says " +
                       Hex8(targetCrc));
    }
    // The target passed its CRC32, so it is moved out rather than copied.
    return std::move(applier.target());
}

}  // namespace patches
