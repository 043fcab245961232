/*
 * Turns game pointers into ROM offsets and offsets into positions in the headered file, with
 * 0x8000 bytes to a bank. Example: bank $81 with address $9000 folds to bank 1, giving 0x8000 +
 * 0x9000 - 0x8000 = 0x9000.
 */
#include "romimage/Addressing.h"

namespace romimage {

namespace {
constexpr std::uint32_t kBankSize = 0x8000;
constexpr std::uint8_t kMirrorBank = 0x80;
}  // namespace

std::uint32_t LoRomToOffset(std::uint8_t low, std::uint8_t high, std::uint8_t bank) {
    std::uint32_t b = bank;
    if (b >= kMirrorBank) {
        b -= kMirrorBank;
    }
    std::uint32_t address = static_cast<std::uint32_t>(high) << 8 | low;
    // An address below $8000 is lifted by 0x8000, so bank 0 address $1234 gives offset 0x1234.
    if (address < kBankSize) {
        address += kBankSize;
    }
    return b * kBankSize + address - kBankSize;
}

std::int32_t Bank80ToOffset(std::uint16_t word) {
    return static_cast<std::int32_t>(word) - static_cast<std::int32_t>(kBankSize);
}

std::uint64_t FilePosition(std::uint32_t romOffset) {
    return static_cast<std::uint64_t>(romOffset) + kHeaderSize;
}

}  // namespace romimage
