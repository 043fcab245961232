/*
 * Maps the game's LoROM pointers to ROM offsets and file positions. It also judges from a file's
 * size alone whether the file is an image and how long its copier header is, with a message for
 * the user when it is not.
 */
#include "core/image/Addressing.h"

#include "core/image/HexText.h"

namespace romimage {

namespace {
constexpr std::uint32_t kBankSize = kRomBankSize;
constexpr std::uint8_t kMirrorBank = 0x80;
}  // namespace

std::uint32_t LoRomToOffset(std::uint8_t low, std::uint8_t high, std::uint8_t bank) {
    std::uint32_t b = bank;
    // Example: bank 0x81 with address 0x1234 becomes bank 1 with address 0x9234, which is offset
    // 0x8000 + 0x1234 = 0x9234.
    if (b >= kMirrorBank) {
        b -= kMirrorBank;
    }
    std::uint32_t address = static_cast<std::uint32_t>(high) << 8 | low;
    if (address < kBankSize) {
        address += kBankSize;
    }
    return b * kBankSize + address - kBankSize;
}

std::int32_t Bank80ToOffset(std::uint16_t word) {
    return static_cast<std::int32_t>(word) - static_cast<std::int32_t>(kBankSize);
}

std::uint64_t FilePosition(std::uint32_t romOffset, std::uint32_t headerSize) {
    return static_cast<std::uint64_t>(romOffset) + headerSize;
}

std::optional<std::uint32_t> CopierHeaderFor(std::uint64_t fileSize) {
    const std::uint64_t remainder = fileSize % kRomBankSize;
    // Example: 1 MiB + 512 leaves 512, so the header is 512. A file of 8 MiB + 512 still passes
    // the size check below.
    if (remainder != 0 && remainder != kCopierHeaderSize) {
        return std::nullopt;
    }
    const auto header = static_cast<std::uint32_t>(remainder);
    if (fileSize - header > kMaxRomSize) {
        return std::nullopt;
    }
    return header;
}

std::string ImageSizeProblem(const std::string& name, std::uint64_t fileSize) {
    if (CopierHeaderFor(fileSize)) {
        return {};
    }
    const std::string size = GroupedDecimal(fileSize) + " bytes";
    // Any larger size gets the too-large message, even one that is a whole number of banks.
    if (fileSize > kMaxRomSize + kCopierHeaderSize) {
        return "The file " + name + " is not an image of the game: it holds " + size +
               ", more than the 8 MiB of the largest SNES cartridge.";
    }
    return "The file " + name + " is not an image of the game: it holds " + size +
           ". An image is a whole number of 32,768-byte banks, with or without a 512-byte "
           "copier header before them.";
}

}  // namespace romimage
