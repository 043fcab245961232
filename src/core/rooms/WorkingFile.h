#pragma once

// The room working file: the open area's map while it is edited, beside the
// image. Object map at 0, tile table at 5000, exit records at 37000; a tile
// table longer than 32000 bytes keeps its tail after the exit records.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/rooms/AreaCatalogue.h"

namespace rooms {

inline constexpr std::uint64_t kObjectMapPosition = 0;
inline constexpr std::size_t kObjectMapCapacity = 5000;
inline constexpr std::uint64_t kTileTablePosition = 5000;
inline constexpr std::size_t kTileTableCapacity = 32000;
inline constexpr std::uint64_t kExitRecordPosition = 37000;
// After the largest exit record region (the town's ten slots).
inline constexpr std::uint64_t kTileTableTailPosition = 37080;
inline constexpr std::size_t kMaxTileTableLength = 65535;
inline constexpr std::size_t kWorkingFileMaxSize =
    kTileTableTailPosition + kMaxTileTableLength - kTileTableCapacity;

// The lengths a plain room loads (rows 62 and 63 of the big maps lie beyond
// what the view reaches).
inline constexpr std::size_t kPlainObjectMapLength = 3969;
inline constexpr std::size_t kPlainTileTableLength = 32000;

// Working file position of byte `tablePosition` of the tile table.
std::uint64_t TileTableFilePosition(std::uint64_t tablePosition);

// The object map length of a compressed room: n / 8, a half rounded to even.
std::size_t ObjectMapLength(std::size_t tileTableLength);

// Base path + the kind's extension.
std::string WorkingFilePath(const std::string& basePath, AreaKind kind);

}  // namespace rooms
