#include "core/image/Checksum.h"

namespace romimage {

namespace {

std::uint64_t plainSum(std::span<const std::uint8_t> bytes) {
    std::uint64_t sum = 0;
    for (const std::uint8_t byte : bytes) {
        sum += byte;
    }
    return sum;
}

// The sum of `part` as the console sees it mirrored up to `span` bytes.
std::uint64_t mirroredSum(std::span<const std::uint8_t> part, std::size_t span) {
    if (part.empty()) {
        return 0;
    }
    std::size_t lower = 1;
    while (lower * 2 <= part.size()) {
        lower *= 2;
    }
    if (lower == part.size()) {
        return plainSum(part) * (span / part.size());
    }
    // The largest power of two first, then the rest repeated to fill the
    // other half.
    const auto rest = part.subspan(lower);
    return plainSum(part.first(lower)) * (span / (2 * lower)) +
           mirroredSum(rest, lower) * (span / (2 * lower));
}

std::uint16_t word(std::span<const std::uint8_t> rom, std::size_t at) {
    return static_cast<std::uint16_t>(rom[at] | rom[at + 1] << 8);
}

}  // namespace

std::uint16_t RomChecksum(std::span<const std::uint8_t> rom) {
    std::size_t span = 1;
    while (span < rom.size()) {
        span *= 2;
    }
    std::uint64_t sum = mirroredSum(rom, span);
    if (rom.size() >= kChecksumOffset + 2) {
        // The checksum bytes count as FF FF 00 00 whatever they hold; they lie
        // in the first part, which is never repeated.
        const std::uint64_t held = rom[kChecksumComplementOffset] +
                                   rom[kChecksumComplementOffset + 1] + rom[kChecksumOffset] +
                                   rom[kChecksumOffset + 1];
        sum = sum - held + 0x1FE;
    }
    return static_cast<std::uint16_t>(sum & 0xFFFF);
}

void FixChecksum(std::span<std::uint8_t> rom) {
    if (rom.size() < kChecksumOffset + 2) {
        return;
    }
    const std::uint16_t sum = RomChecksum(rom);
    const auto complement = static_cast<std::uint16_t>(sum ^ 0xFFFF);
    rom[kChecksumComplementOffset] = static_cast<std::uint8_t>(complement & 0xFF);
    rom[kChecksumComplementOffset + 1] = static_cast<std::uint8_t>(complement >> 8);
    rom[kChecksumOffset] = static_cast<std::uint8_t>(sum & 0xFF);
    rom[kChecksumOffset + 1] = static_cast<std::uint8_t>(sum >> 8);
}

bool ChecksumIsRight(std::span<const std::uint8_t> rom) {
    if (rom.size() < kChecksumOffset + 2) {
        return false;
    }
    const std::uint16_t sum = RomChecksum(rom);
    return word(rom, kChecksumOffset) == sum &&
           word(rom, kChecksumComplementOffset) == static_cast<std::uint16_t>(sum ^ 0xFFFF);
}

}  // namespace romimage
