// Arbitrary bytes as a menu value file: reading never runs past the input,
// and writing it back always gives a value text of exactly 2376 characters.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "menufile/MenuFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto values = menufile::ReadValueText(std::span<const std::uint8_t>(data, size));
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
    if (menufile::WriteValueText(values).size() != menufile::kValueTextLength) {
        std::abort();
    }
    return 0;
}
