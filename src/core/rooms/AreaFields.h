#pragma once

#include <string>
#include <string_view>

#include "core/rooms/RoomDescriptor.h"

namespace rooms {

enum class CheckState { Unchecked, Checked, Indeterminate };

// The texts of the area property fields, as the area properties window shows
// and edits them.
struct AreaFields {
    std::string roomData1Pointer;
    std::string tileObjectPointer;
    std::string tileTablePointer;
    std::string tilePropertiesPointer;
    CheckState allowTime = CheckState::Unchecked;
    std::string scrollX;
    std::string scrollY;
    std::string screensWide;
    std::string screensHigh;

    bool operator==(const AreaFields&) const = default;
};

// The fields as opening an area fills them.
AreaFields FieldsFor(const RoomDescriptor& room);

// The opening scroll position from a "Scroll X" or "Scroll Y" field: 16 times
// its second character read as a hex digit (missing: 0), or 0 when that
// passes the scroll bar's maximum.
int InitialScroll(std::string_view field, int maximum);

}  // namespace rooms
