/*
 * Checks that a BMP's headers can be read and that its bytes reach the end of its last pixel byte.
 * It returns the width, the height and that length, or a phrase meant to follow a file's name. It
 * reads the 14-byte file header and the size of the header after it, then takes the fields from
 * either the 12-byte layout (16-bit sizes) or the larger layouts (32-bit signed sizes). It then
 * checks the bit depth against the compression and works out where the colour table or masks and
 * the pixel rows end.
 */
#include "core/menus/MenuPicture.h"

#include <cstdlib>
#include <string>

#include "core/image/HexText.h"

namespace menufile {

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;  // the oldest header: 16-bit sizes
// Compression kinds whose pixels can be counted from the header, and the run-length ones.
constexpr std::uint32_t kPlain = 0;
constexpr std::uint32_t kRunLength8 = 1;
constexpr std::uint32_t kRunLength4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kBitFieldMaskBytes = 12;
// Larger than any picture a menu or a source image can be.
constexpr std::int64_t kLargestSide = 1 << 16;

// Little-endian; callers read only offsets that the earlier size checks keep inside the bytes.
std::uint32_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8);
}

std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Sign-extends, so 0xFFFFFFFF gives -1; negative heights mark rows stored top-down.
std::int64_t s32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::int32_t>(u32(b, at));
}

// Any other header size is refused with its size named, before fields are read at offsets that
// size would not cover.
bool knownHeader(std::uint32_t size) {
    for (std::uint32_t known : {12u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        if (size == known) {
            return true;
        }
    }
    return false;
}

romimage::Error cutShort(std::uint64_t have, std::uint64_t need) {
    return {"is cut short: " + romimage::GroupedDecimal(have) + " bytes where its bitmap needs " +
            romimage::GroupedDecimal(need)};
}

}  // namespace

bool LooksLikeBitmap(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

romimage::Result<BitmapFacts> ReadBitmap(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return romimage::Error{"holds no picture"};
    }
    // A lone 'B' gets past this check and is reported as cut short below.
    if (bytes[0] != 'B' || (bytes.size() > 1 && bytes[1] != 'M')) {
        return romimage::Error{"is not a bitmap: it does not begin with BM"};
    }
    // Eighteen bytes are needed to read the header size at offsets 14 to 17; the message names 26,
    // the smallest file header plus header.
    if (bytes.size() < kFileHeaderBytes + 4) {
        return cutShort(bytes.size(), kFileHeaderBytes + kCoreHeaderBytes);
    }
    const std::uint64_t pixelsAt = u32(bytes, 10);
    const std::uint32_t headerBytes = u32(bytes, kFileHeaderBytes);
    if (!knownHeader(headerBytes)) {
        return romimage::Error{"is a bitmap of a kind that cannot be read (a header of " +
                               std::to_string(headerBytes) + " bytes)"};
    }
    // Past this check every field read below lies inside the bytes: the 12-byte layout reads up to
    // offset 25, the others up to offset 49.
    if (bytes.size() < kFileHeaderBytes + headerBytes) {
        return cutShort(bytes.size(), kFileHeaderBytes + headerBytes);
    }
    const bool core = headerBytes == kCoreHeaderBytes;
    BitmapFacts facts;
    std::uint32_t planes = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kPlain;
    std::uint32_t imageBytes = 0;
    std::uint32_t coloursUsed = 0;
    if (core) {
        facts.width = u16(bytes, 18);
        facts.height = u16(bytes, 20);
        planes = u16(bytes, 22);
        bits = u16(bytes, 24);
    } else {
        facts.width = s32(bytes, 18);
        // The height is an int64, so abs of the most negative int32 does not overflow; it is
        // 2147483648 and fails the size check below.
        facts.height = std::abs(s32(bytes, 22));
        planes = u16(bytes, 26);
        bits = u16(bytes, 28);
        compression = u32(bytes, 30);
        imageBytes = u32(bytes, 34);
        coloursUsed = u32(bytes, 46);
    }
    // The side limit also keeps width * bits and the row count far from overflowing the 64-bit
    // sums below.
    if (facts.width <= 0 || facts.height <= 0 || facts.width > kLargestSide ||
        facts.height > kLargestSide) {
        return romimage::Error{"is a bitmap of " + std::to_string(facts.width) + " x " +
                               std::to_string(facts.height) + " pixels, which cannot be"};
    }
    const bool bitsKnown =
        bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    // Run-length compression is accepted only at its own depth (8 or 4 bits), and bit fields only
    // at 16 or 32 bits.
    const bool compressionKnown = compression == kPlain ||
                                  (compression == kRunLength8 && bits == 8) ||
                                  (compression == kRunLength4 && bits == 4) ||
                                  (compression == kBitFields && (bits == 16 || bits == 32));
    if (planes != 1 || !bitsKnown || !compressionKnown) {
        return romimage::Error{"is a bitmap of a kind that cannot be read (" +
                               std::to_string(bits) + " bits a pixel, compression " +
                               std::to_string(compression) + ")"};
    }

    // The colour table or the bit masks lie between the headers and the pixels.
    std::uint64_t tableEnd = kFileHeaderBytes + headerBytes;
    // With a 40-byte header the three 4-byte masks follow the header; the larger headers hold them
    // inside.
    if (compression == kBitFields && headerBytes == kInfoHeaderBytes) {
        tableEnd += kBitFieldMaskBytes;
    }
    if (bits <= 8) {
        // Zero colours used means a full table: at 8 bits, 256 entries of 4 bytes, or 3 bytes each
        // after a 12-byte header. Depths above 8 bits count no table here.
        const std::uint64_t colours = coloursUsed != 0 ? coloursUsed : 1u << bits;
        if (colours > 1u << bits) {
            return romimage::Error{"is a bitmap whose colour table is damaged (" +
                                   std::to_string(colours) + " colours)"};
        }
        tableEnd += colours * (core ? 3 : 4);
    }
    // The pixel offset may lie inside the colour table; neededBytes below is still at least the
    // table's end.
    if (pixelsAt < kFileHeaderBytes + headerBytes) {
        return romimage::Error{"is a bitmap whose pixels are said to begin inside its header"};
    }
    std::uint64_t pixelBytes = 0;
    // Compressed rows have no length that follows from the sizes, so the header's image size is
    // taken as given.
    if (compression == kRunLength8 || compression == kRunLength4) {
        if (imageBytes == 0) {
            return romimage::Error{"is a compressed bitmap that does not give its length"};
        }
        pixelBytes = imageBytes;
    } else {
        // Rows are padded to whole 4-byte words: 128 pixels at 8 bits give (1024 + 31) / 32 * 4 =
        // 128 bytes, and 5 pixels at 24 bits give (120 + 31) / 32 * 4 = 16.
        const std::uint64_t rowBytes =
            (static_cast<std::uint64_t>(facts.width) * bits + 31) / 32 * 4;
        pixelBytes = rowBytes * static_cast<std::uint64_t>(facts.height);
    }
    // For a 128 x 176 picture at 8 bits with pixels at 1078, this is 1078 + 128 * 176 = 23606
    // bytes.
    facts.neededBytes = pixelsAt + pixelBytes;
    if (tableEnd > facts.neededBytes) {
        facts.neededBytes = tableEnd;
    }
    if (bytes.size() < facts.neededBytes) {
        return cutShort(bytes.size(), facts.neededBytes);
    }
    return facts;
}

}  // namespace menufile
