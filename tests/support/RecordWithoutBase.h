#pragma once

#include <string>

#include "core/rooms/WorkingFileRecord.h"

namespace rooms {

// Which image and area a record names and in which state, as one text: what
// these tests compare; the base it keeps is checked where it matters.
inline std::string RecordName(const std::string& image, int area, RecordState state) {
    return FormatRecord({image, area, state, std::nullopt});
}
inline std::string RecordName(const WorkingFileRecord& record) {
    return RecordName(record.image, record.area, record.state);
}

}  // namespace rooms
