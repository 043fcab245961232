/*
 * Builds a hash map from a 64-bit packing of a cell's eight bytes to the first menu entry whose
 * key spells those bytes, so that a cell lookup is one probe. The constructor parses each entry's
 * first 24 characters with keyBytes, skips entries that cannot be parsed, and keeps the earliest
 * index for each key. find packs a cell's bytes the same way. ThreeDigits and CellKey give the
 * text form of the same key.
 */
#include "core/menus/MenuIndex.h"

namespace menufile {

namespace {

constexpr std::size_t kDigitsPerByte = 3;

// Eight bytes fill exactly 64 bits, first byte highest, so two different byte arrays never pack
// alike: {1,0,0,0,0,0,0,2} packs to 0x0100000000000002.
std::uint64_t pack(const CellBytes& bytes) {
    std::uint64_t packed = 0;
    for (std::uint8_t byte : bytes) {
        packed = packed << 8 | byte;
    }
    return packed;
}

// The eight bytes an entry's key stands for; nothing when its first 24
// characters are not eight numbers from 000 to 255, since no cell can match it.
std::optional<CellBytes> keyBytes(std::string_view entry) {
    // Characters after the 24th (the object value) play no part in the key.
    if (entry.size() < kCellKeyLength) {
        return std::nullopt;
    }
    CellBytes bytes{};
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        unsigned value = 0;
        for (std::size_t d = 0; d < kDigitsPerByte; ++d) {
            const char c = entry[k * kDigitsPerByte + d];
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        // Values from 256 to 999 pass the digit check but are not bytes.
        if (value > 255) {
            return std::nullopt;
        }
        bytes[k] = static_cast<std::uint8_t>(value);
    }
    return bytes;
}

}  // namespace

// A uint8_t is at most 255, so value / 100 is 0, 1 or 2 and every result is three digits: 5 gives
// "005", 200 gives "200".
std::string ThreeDigits(std::uint8_t value) {
    return {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
            static_cast<char>('0' + value % 10)};
}

std::string CellKey(const CellBytes& bytes) {
    std::string key;
    key.reserve(kCellKeyLength);
    for (std::uint8_t byte : bytes) {
        key += ThreeDigits(byte);
    }
    return key;
}

// entryCount_ counts every entry, including those skipped as unparsable, so indexes returned by
// find stay positions in the full list.
MenuIndex::MenuIndex(std::span<const std::string> entries) : entryCount_(entries.size()) {
    first_.reserve(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (const auto bytes = keyBytes(entries[k])) {
            first_.try_emplace(pack(*bytes), k);  // an earlier entry keeps the key
        }
    }
}

std::optional<std::size_t> MenuIndex::find(const CellBytes& bytes) const {
    const auto it = first_.find(pack(bytes));
    if (it == first_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace menufile
