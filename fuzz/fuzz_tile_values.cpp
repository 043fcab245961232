// Arbitrary bytes as a cell text and a run of value-dialog buttons: no value
// that starts within 0-255 ever leaves it, a flip pressed twice gives the
// fields back, and the cell text read back gives the same numbers.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/menudesign/TileValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t textLength = size < 27 ? size : 27;
    const std::string_view text(reinterpret_cast<const char*>(data), textLength);
    zarnick::TileValues values = zarnick::TileValues::FromCellText(text);
    const bool startedInRange = !values.firstOutOfRange();
    for (std::size_t k = textLength; k < size; ++k) {
        const int press = data[k] % 11;
        if (press < 8) {
            values.choosePalette(press);
        } else if (press == 8) {
            values.togglePriority();
        } else {
            const auto before = values.fields();
            if (press == 9) {
                values.flipHorizontally();
                values.flipHorizontally();
            } else {
                values.flipVertically();
                values.flipVertically();
            }
            if (values.fields() != before) {
                std::abort();
            }
        }
        if (startedInRange && values.firstOutOfRange()) {
            std::abort();
        }
    }
    if (const auto cell = values.cellText()) {
        if (cell->size() != 27 ||
            zarnick::TileValues::FromCellText(*cell).fields() != values.fields()) {
            std::abort();
        }
    }
    return 0;
}
