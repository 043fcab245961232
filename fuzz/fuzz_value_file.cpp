// Arbitrary bytes as a menu value file: reading never runs past the input,
// writing it back always gives a value text of exactly 2376 characters, and
// Compile takes it exactly when it is 2376 digits.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/menus/MenuFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto values = menufile::ReadValueText(input);
    std::size_t read = 0;
    for (const auto& cell : values.cells) {
        if (cell.size() > menufile::kCellTextLength) {
            std::abort();
        }
        read += cell.size();
    }
    if (read > size) {
        std::abort();
    }
    const std::string written = menufile::WriteValueText(values);
    if (written.size() != menufile::kValueTextLength) {
        std::abort();
    }
    const bool digits = size == menufile::kValueTextLength &&
                        std::all_of(input.begin(), input.end(),
                                    [](std::uint8_t c) { return c >= '0' && c <= '9'; });
    if (menufile::ValueTextProblem(input).empty() != digits) {
        std::abort();
    }
    // A menu of digits reads back and writes out unchanged.
    if (digits && !std::equal(written.begin(), written.end(), input.begin())) {
        std::abort();
    }
    return 0;
}
