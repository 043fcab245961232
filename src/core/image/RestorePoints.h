#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/Result.h"

namespace romimage {

// The image's restore points live in a folder beside it, "IMAGE.history"
// ("game.smc.history"). Each keeps the whole image as it was before one
// write, named by the time and the action ("2026-12-12 15.04.11 Patch to
// Game, area 21"). They share the bytes they have in common, so that a write
// costs little more than what it changed. The newest 100 are kept, within
// 64 MiB.

inline constexpr std::size_t kRestorePointsKept = 100;
inline constexpr std::uint64_t kRestorePointBytesKept = 64ULL << 20;

std::filesystem::path HistoryFolder(const std::filesystem::path& image);

struct RestorePoint {
    int number = 0;          // 1 for the newest
    std::string time;        // "2026-12-12 15.04.11", local time
    std::string action;      // "Patch to Game, area 21"
    std::uint64_t size = 0;  // of the image it holds
};

// Keeps `before`, the image as it is before a write, as the newest restore
// point, then drops the oldest beyond what is kept. Returns the restore
// point's file, so that it can be dropped again when the write fails.
// Refused, with nothing kept, when the folder or a file of it cannot be
// written; a damaged history folder is reported.
Result<std::filesystem::path> KeepRestorePoint(const std::filesystem::path& image,
                                               std::span<const std::uint8_t> before,
                                               std::string_view action);

struct RestoreHistory {
    std::vector<RestorePoint> points;  // newest first, numbered from 1
    // One line for each restore point that is damaged: it is never used.
    std::vector<std::string> damaged;
};

// No folder: no restore points. A folder that cannot be read is refused.
Result<RestoreHistory> ListRestorePoints(const std::filesystem::path& image);

// The image as restore point `number` (1 = newest) holds it, every byte
// checked; a damaged restore point is refused.
Result<std::vector<std::uint8_t>> RestorePointBytes(const std::filesystem::path& image, int number);

class KnownImage;

// Brings back the image as restore point `number` holds it, byte for byte.
// This is itself a write, with its own restore point ("Restore to before
// 2026-12-12 15.04.11 Patch to Game, area 21"), refused like every write.
Result<RestorePoint> RestoreImage(const KnownImage& image, int number);

}  // namespace romimage
