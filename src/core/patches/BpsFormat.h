#pragma once

// What the BPS maker and reader share. Internal to the patches library.

#include <cstdint>
#include <span>
#include <vector>

namespace patches::bps {

inline constexpr std::uint8_t kMagic[] = {'B', 'P', 'S', '1'};
// Source CRC32, target CRC32, patch CRC32.
inline constexpr std::size_t kFooterSize = 12;

// An action's number is (length - 1) << 2 | its kind.
enum Action : std::uint8_t {
    kSourceRead = 0,  // source bytes at the place being written
    kTargetRead = 1,  // new bytes, in the patch
    kSourceCopy = 2,  // source bytes from elsewhere, found by a signed step
    kTargetCopy = 3,  // bytes already written, found by a signed step
};

// Numbers take 7 bits per byte, the last byte marked by its high bit; each
// further byte stands for one more than all shorter forms, so every number
// has one form.
inline void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t n) {
    while (true) {
        const auto bits = static_cast<std::uint8_t>(n & 0x7FU);
        n >>= 7;
        if (n == 0) {
            out.push_back(static_cast<std::uint8_t>(0x80U | bits));
            return;
        }
        out.push_back(bits);
        --n;
    }
}

inline void PutLittle32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

inline std::uint32_t Little32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
           std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24;
}

}  // namespace patches::bps
