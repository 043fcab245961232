// Arbitrary bytes as a BPS or IPS patch of a fixed 1 KiB source: the readers
// must refuse or apply them without reading or writing out of bounds, and
// what they make must come back through a patch made here.
//
// The first byte chooses: bit 0 BPS (else IPS); bit 1 seals a BPS patch with
// the right CRC32s of the source and of the patch, so that the actions are
// read rather than refused at the patch's checksum.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/image/Crc32.h"
#include "core/patches/Bps.h"
#include "core/patches/Ips.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Larger results are not made again: the round trip would take too long.
constexpr std::size_t kLargestRoundTrip = 0x10000;

const Bytes& Source() {
    static const Bytes source = [] {
        Bytes bytes(1024);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<std::uint8_t>(i * 37 + (i >> 3) * 11);
        }
        return bytes;
    }();
    return source;
}

void PutLittle32(Bytes& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void CheckRoundTrip(const Bytes& made, bool bps) {
    if (made.size() > kLargestRoundTrip) {
        return;
    }
    const auto patch = bps ? patches::MakeBps(Source(), made) : patches::MakeIps(Source(), made);
    if (!patch) {
        std::abort();
    }
    const auto again = bps ? patches::ApplyBps(patch.value(), Source())
                           : patches::ApplyIps(patch.value(), Source());
    if (!again || again.value() != made) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const bool bps = (data[0] & 1U) != 0;
    Bytes patch(data + 1, data + size);
    if (bps && (data[0] & 2U) != 0) {
        PutLittle32(patch, romimage::Crc32(Source()));
        PutLittle32(patch, romimage::Crc32(patch));  // a target CRC32, right or wrong
        PutLittle32(patch, romimage::Crc32(patch));
    }
    const auto made = bps ? patches::ApplyBps(patch, Source()) : patches::ApplyIps(patch, Source());
    if (!made) {
        if (made.error().empty()) {
            std::abort();
        }
        return 0;
    }
    CheckRoundTrip(made.value(), bps);
    return 0;
}
