// Arbitrary bytes as a compiled menu file: the split at the marker must keep
// every byte, in order, and the value text must give whole entries only.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "menufile/MenuFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto menu = menufile::ReadCompiled(input);
    if (!menu) {
        return 0;
    }
    if (menu->valueText.size() % 3 != 0 ||
        menu->valueText.size() + 3 + menu->picture.size() != size) {
        std::abort();
    }
    for (const auto& entry : menufile::MenuEntries(menu->valueText)) {
        if (entry.size() != menufile::kCellTextLength) {
            std::abort();
        }
    }
    return 0;
}
