/*
 * Reads and writes the new game's starting values at fixed image offsets: ten hex-text fields plus
 * the season, weekday and day. Reading turns each field's word or byte into padded hex text and
 * masks the calendar bytes. Writing parses every text first and hands all thirteen writes to the
 * image in one batch, so a bad field returns before anything is written.
 */
#include "core/areaprops/StartingStatistics.h"

#include <vector>

#include "core/image/Addressing.h"
#include "core/image/HexText.h"
#include "core/image/ImageFile.h"

namespace areawindow {

namespace {

// Each romOffset is converted with filePosition before use; digits 4 marks a word field and 2 a
// byte field.
constexpr std::array<StatField, kStatFieldCount> kFields = {{
    {"Money", 0x1AB0E, 4},
    {"Wood", 0x1AA45, 4},
    {"Grass", 0x1AA56, 4},
    {"Feed", 0x1AA4C, 4},
    {"Stamina", 0x1AA01, 2},
    {"Maria", 0x1AA5D, 4},
    {"Ann", 0x1AA64, 4},
    {"Nina", 0x1AA6B, 4},
    {"Ellen", 0x1AA72, 4},
    {"Eve", 0x1AA79, 4},
}};

constexpr std::uint8_t kSeasonMask = 3;
constexpr std::uint8_t kWeekdayMask = 7;
constexpr std::uint8_t kDayMask = 31;

}  // namespace

std::span<const StatField> StatFields() {
    return kFields;
}

romimage::Result<StartingStatistics> ReadStartingStatistics(const std::string& imagePath) {
    auto image = romimage::ImageFile::open(imagePath);
    if (!image) {
        return romimage::Error{image.error()};
    }
    StartingStatistics stats;
    for (std::size_t k = 0; k < kFields.size(); ++k) {
        const auto position = image->filePosition(kFields[k].romOffset);
        const std::uint32_t value =
            kFields[k].digits == 4 ? image->readWord(position) : image->readByte(position);
        stats.texts[k] = romimage::PadHex(value, kFields[k].digits);
    }
    stats.season = image->readByte(image->filePosition(kSeasonOffset)) & kSeasonMask;
    stats.weekdayByte = image->readByte(image->filePosition(kWeekdayOffset));
    // Only the low three bits name the weekday; a value of 7 has no entry in kWeekdays, so weekday
    // stays empty and the raw byte is kept for the save.
    const int weekday = stats.weekdayByte & kWeekdayMask;
    if (weekday < static_cast<int>(kWeekdays.size())) {
        stats.weekday = weekday;
    }
    const int day = image->readByte(image->filePosition(kDayOffset)) & kDayMask;
    // A masked day of 31 lies past the last day (kDayCount days, 0 to 30) and reads as 1; a byte
    // of 0x3F, for instance, masks to 31 and shows as day 1.
    stats.day = day == kDayMask ? 1 : day;
    return stats;
}

romimage::Status WriteStartingStatistics(const romimage::KnownImage& known,
                                         const StartingStatistics& stats) {
    auto image = known.open();
    if (!image) {
        return romimage::Error{image.error()};
    }
    std::vector<romimage::ImageWrite> batch;
    for (std::size_t k = 0; k < kFields.size(); ++k) {
        const bool word = kFields[k].digits == 4;
        const auto value = romimage::ParseHex(
            stats.texts[k], word ? romimage::HexField::Word : romimage::HexField::Byte);
        if (!value) {
            return romimage::Error{"\"" + std::string(kFields[k].label) + "\" holds \"" +
                                       stats.texts[k] + "\", which is not a hexadecimal number.",
                                   romimage::ErrorCode::InvalidInput};
        }
        // Words are stored low byte first: "1A2B" becomes 0x2B followed by 0x1A.
        std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(*value & 0xFF)};
        if (word) {
            bytes.push_back(static_cast<std::uint8_t>(*value >> 8));
        }
        batch.push_back({image->filePosition(kFields[k].romOffset), std::move(bytes)});
    }
    batch.push_back(
        {image->filePosition(kSeasonOffset), {static_cast<std::uint8_t>(stats.season)}});
    // With no weekday chosen, the byte read earlier is written back whole, so its unnamed value
    // survives a save.
    batch.push_back(
        {image->filePosition(kWeekdayOffset),
         {stats.weekday ? static_cast<std::uint8_t>(*stats.weekday) : stats.weekdayByte}});
    batch.push_back({image->filePosition(kDayOffset), {static_cast<std::uint8_t>(stats.day)}});
    if (const auto written = image->write(batch, "Save Starting Statistics"); !written) {
        return romimage::Error{"Starting statistics not saved: " + written.error(), written.code()};
    }
    return {};
}

}  // namespace areawindow
