#pragma once

#include <cstdint>
#include <span>

namespace romimage {

// The standard CRC-32 (reflected polynomial 0xEDB88320, as zip and the patch
// formats use it): Crc32("123456789") is 0xCBF43926.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// The CRC-32 of bytes that follow those whose CRC-32 is `crc`, so that a long
// input may be taken in pieces.
std::uint32_t Crc32Continue(std::uint32_t crc, std::span<const std::uint8_t> bytes);

}  // namespace romimage
