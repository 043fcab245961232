#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace menufile {

// The eight tile-map bytes of a map cell: its two upper 8 x 8 tiles, then its
// two lower ones (two bytes a tile).
using CellBytes = std::array<std::uint8_t, 8>;

inline constexpr std::size_t kCellKeyLength = 24;    // eight bytes, three decimal digits each
inline constexpr std::size_t kMenuEntryLength = 27;  // the key and a three-digit object value

// A number 0-255 as three decimal digits, zero-padded: "005".
std::string ThreeDigits(std::uint8_t value);

// The 24-character key of a cell: each byte as three decimal digits.
std::string CellKey(const CellBytes& bytes);

// Finds, for a cell's eight bytes, the first menu entry (in loading order)
// whose first 24 characters are the cell's key. Built once when the menus
// load; a lookup is one hash probe instead of a search through every entry.
class MenuIndex {
  public:
    MenuIndex() = default;
    explicit MenuIndex(std::span<const std::string> entries);

    std::optional<std::size_t> find(const CellBytes& bytes) const;
    std::size_t entryCount() const { return entryCount_; }

  private:
    std::unordered_map<std::uint64_t, std::size_t> first_;
    std::size_t entryCount_ = 0;
};

}  // namespace menufile
