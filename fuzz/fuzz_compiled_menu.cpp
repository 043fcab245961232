// Arbitrary bytes as a compiled menu file: the split at the marker must keep
// every byte, in order, the value text must give whole entries only, and the
// picture part is a complete bitmap only when its pixels lie inside it.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/menus/MenuFiles.h"
#include "core/menus/MenuPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    // Every input is also a picture file of its own.
    if (const auto bitmap = menufile::ReadBitmap(input);
        bitmap && (bitmap->neededBytes > size || bitmap->width <= 0 || bitmap->height <= 0)) {
        std::abort();
    }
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
    const auto picture = menufile::ReadBitmap(menu->picture);
    if (picture && (picture->neededBytes > menu->picture.size() ||
                    !menufile::LooksLikeBitmap(menu->picture))) {
        std::abort();
    }
    return 0;
}
