/*
 * Turns a room descriptor into the texts of the area property fields, and turns a scroll field's
 * text back into an opening scroll position. FieldsFor writes the ROM offsets as six hex digits,
 * the header pointer as its bank $80 address, the scroll values as four digits and the screen
 * counts as two.
 */
#include "core/rooms/AreaFields.h"

#include <algorithm>

#include "core/image/HexText.h"

namespace rooms {

namespace {
constexpr int kOffsetDigits = 6;
constexpr int kWordDigits = 4;
constexpr int kByteDigits = 2;
constexpr int kCellsPerScreen = 16;
}  // namespace

AreaFields FieldsFor(const RoomDescriptor& room) {
    using romimage::PadHex;
    AreaFields fields;
    // "80" and the pointer's digits: the header's bank $80 address.
    std::string digits = PadHex(room.headerPointer, kWordDigits);
    // Strips leading zeros but keeps at least one digit. For pointer 0x0123 the digits 0123 become
    // 123, giving 00000080123, whose last six characters are 080123. For pointer 0 the digits 0000
    // become 0, giving 000800.
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    const std::string pointer = "00000080" + digits;
    fields.roomData1Pointer = pointer.substr(pointer.size() - kOffsetDigits);
    fields.tileObjectPointer = PadHex(room.objectMapOffset, kOffsetDigits);
    fields.tileTablePointer = PadHex(room.tileTableOffset, kOffsetDigits);
    fields.tilePropertiesPointer = PadHex(room.propertyBlockOffset, kOffsetDigits);
    fields.allowTime = room.header.allowTime() ? CheckState::Checked : CheckState::Unchecked;
    fields.scrollX = PadHex(room.header.scrollX(), kWordDigits);
    fields.scrollY = PadHex(room.header.scrollY(), kWordDigits);
    fields.screensWide = PadHex(room.header.screensWide(), kByteDigits);
    fields.screensHigh = PadHex(room.header.screensHigh(), kByteDigits);
    return fields;
}

int InitialScroll(std::string_view field, int maximum) {
    int screen = 0;
    if (field.size() >= 2) {
        // Reads only the second character. For a field "0300" the digit is 3, giving a position of
        // 48. An unreadable digit counts as 0.
        const auto digit = romimage::ParseHex(field.substr(1, 1), romimage::HexField::Byte);
        screen = digit ? static_cast<int>(*digit) : 0;
    }
    const int position = kCellsPerScreen * screen;
    // A position past the maximum falls back to 0; it is not clamped.
    return position <= maximum ? position : 0;
}

}  // namespace rooms
