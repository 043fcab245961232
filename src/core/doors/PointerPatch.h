#pragma once

// The pointer patch file (".DVP" beside the image): the door table's records
// copied out of the image, entry i at offset 8 i in door order, no header.
// The editor keeps 59 slots; the last belongs to no door and never reaches
// the image.

#include <array>
#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

#include "core/doors/DoorRecord.h"
#include "core/doors/Fault.h"
#include "core/image/Result.h"

namespace dorvane {

inline constexpr int kPatchSlots = 59;
inline constexpr std::size_t kNewPatchSize = kDoorCount * kDoorRecordSize;     // 464
inline constexpr std::size_t kSavedPatchSize = kPatchSlots * kDoorRecordSize;  // 472

using PatchSlots = std::array<DoorRecord, kPatchSlots>;
// The 58 records of the image's door table, in door order.
using TableRecords = std::array<DoorRecord, kDoorCount>;

// Copies the image's 58 door records into the patch file from its first
// byte, over an earlier file without shortening it. Refused, with nothing
// written, for an image too short to hold the door table and for an earlier
// patch file too long to be read back.
romimage::Status WriteNewPatch(const std::filesystem::path& image,
                               const std::filesystem::path& patch);

// The slots a patch file's bytes give: entry i into slot i, the slots the
// bytes do not reach zero. Fewer than 58 entries (they would patch zeros into
// the image) or more than 59 are refused.
romimage::Result<PatchSlots> SlotsFromPatchBytes(std::span<const std::uint8_t> bytes);

// Reads the patch file's entries into slots 0, 1, 2, ...; the slots the file
// does not reach are zero. A file of fewer than 58 entries (it would patch
// zeros into the image) or of more than 59 is refused.
romimage::Result<PatchSlots> ReadPatch(const std::filesystem::path& patch);

// The 59 slots one after another (472 bytes), as a save writes them.
std::vector<std::uint8_t> PatchBytes(const PatchSlots& slots);

// Replaces the patch file with all 59 slots (472 bytes). The new file is
// written beside the old one first, so a failing disk leaves the old one.
romimage::Status SavePatch(const std::filesystem::path& patch, const PatchSlots& slots);
// Replaces the patch file with exactly these bytes, as SavePatch replaces it;
// an undo puts back a file as it was, whatever its length.
romimage::Status SavePatchBytes(const std::filesystem::path& patch,
                                std::span<const std::uint8_t> bytes);

// What writing the door table changed in the image.
struct TableWrite {
    TableRecords before;
    TableRecords after;
};

// Writes slots 0-57 at their doors' places in the image, all or none.
romimage::Result<TableWrite> PatchToGame(const std::filesystem::path& image,
                                         const PatchSlots& slots);

}  // namespace dorvane
