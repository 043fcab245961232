// A restore point file as another tool or a damaged disk may leave it: listing
// and restoring must report it, never crash or read outside what it holds.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>

#include "core/image/ContentHash.h"
#include "core/image/RestorePoints.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path made = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("fuzz-restore-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path / "game.smc.history" / "blocks");
        return path;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path image = folder() / "game.smc";
    {
        std::ofstream point(folder() / "game.smc.history" / "2026-12-12 15.04.11 Fuzz",
                            std::ios::binary | std::ios::trunc);
        point.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        // The check line the file ends with, made right so that the lines
        // above it are read too.
        char check[32];
        std::snprintf(check, sizeof check, "check %016llx\n",
                      static_cast<unsigned long long>(romimage::ContentHash({data, size})));
        point << check;
    }
    const auto history = romimage::ListRestorePoints(image);
    if (history.ok() && !history->points.empty()) {
        // Blocks it names are missing: restoring must refuse, not crash.
        (void)romimage::RestorePointBytes(image, 1);
    }
    return 0;
}
