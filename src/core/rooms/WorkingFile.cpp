/*
 * Computes working file positions and lengths. Tile table bytes beyond the 32000 that fit after
 * the object map move to the tail after the exit records, so table byte 32005 lies at 37085.
 */
#include "core/rooms/WorkingFile.h"

#include "core/image/ImagePaths.h"

namespace rooms {

std::uint64_t TileTableFilePosition(std::uint64_t tablePosition) {
    if (tablePosition < kTileTableCapacity) {
        return kTileTablePosition + tablePosition;
    }
    return kTileTableTailPosition + (tablePosition - kTileTableCapacity);
}

std::size_t ObjectMapLength(std::size_t tileTableLength) {
    const std::size_t whole = tileTableLength / 8;
    const std::size_t eighths = tileTableLength % 8;
    // Example: 44 bytes give 5 and a half, rounded up to 6; 36 bytes give 4 and a half, kept at 4.
    if (eighths > 4 || (eighths == 4 && whole % 2 == 1)) {
        return whole + 1;
    }
    return whole;
}

std::string WorkingFilePath(const std::string& basePath, AreaKind kind) {
    return romimage::CompanionPath(basePath, std::string(WorkingFileExtension(kind)));
}

}  // namespace rooms
