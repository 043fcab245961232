#pragma once

// The values a new game starts with: operands of the new-game routine's
// immediate loads, read and written at fixed places.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/image/ImageFile.h"
#include "core/image/Result.h"

namespace areawindow {

struct StatField {
    std::string_view label;
    std::uint32_t romOffset;
    int digits;  // 4: a word, 2: a byte
};

inline constexpr std::size_t kStatFieldCount = 10;

// Money, Wood, Grass, Feed, Stamina, then Maria, Ann, Nina, Ellen, Eve.
std::span<const StatField> StatFields();

inline constexpr std::array<std::string_view, 4> kSeasons = {"Spring", "Summer", "Fall", "Winter"};
inline constexpr std::array<std::string_view, 7> kWeekdays = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
inline constexpr int kDayCount = 31;  // "00" to "30"
inline constexpr std::uint32_t kSeasonOffset = 0x1A9C9;
inline constexpr std::uint32_t kWeekdayOffset = 0x1A9CF;
inline constexpr std::uint32_t kDayOffset = 0x1A9D5;

struct StartingStatistics {
    std::array<std::string, kStatFieldCount> texts;  // hex, as the fields show them
    int season = 0;
    std::optional<int> weekday;  // none when the byte's low bits name no weekday
    int day = 0;
    std::uint8_t weekdayByte = 0;  // as read: kept by a save while no weekday is chosen
    friend bool operator==(const StartingStatistics&, const StartingStatistics&) = default;
};

romimage::Result<StartingStatistics> ReadStartingStatistics(const std::string& imagePath);

// Writes every value; a field that is not hex refuses the whole save.
romimage::Status WriteStartingStatistics(const romimage::KnownImage& image,
                                         const StartingStatistics& stats);

}  // namespace areawindow
