#pragma once

// The pointer patch file (".DVP" beside the image): the door table's records
// copied out of the image, entry i at offset 8 i in door order, no header.
// The editor keeps 59 slots; the last belongs to no door and never reaches
// the image.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>

#include "core/doors/DoorRecord.h"
#include "core/doors/Fault.h"

namespace dorvane {

inline constexpr int kPatchSlots = 59;
inline constexpr std::size_t kNewPatchSize = kDoorCount * kDoorRecordSize;     // 464
inline constexpr std::size_t kSavedPatchSize = kPatchSlots * kDoorRecordSize;  // 472

using PatchSlots = std::array<DoorRecord, kPatchSlots>;

// Copies the image's 58 door records into the patch file from its first
// byte, over an earlier file without shortening it. Refused, with nothing
// written, for an image too short to hold the door table and for an earlier
// patch file too long to be read back.
std::optional<Fault> WriteNewPatch(const std::filesystem::path& image,
                                   const std::filesystem::path& patch);

// The slots a patch file's bytes give: entry i into slot i, the slots the
// bytes do not reach zero. Fewer than 58 entries (they would patch zeros into
// the image) or more than 59 are refused and `slots` kept.
std::optional<Fault> SlotsFromPatchBytes(std::span<const std::uint8_t> bytes, PatchSlots& slots);

// Reads the patch file's entries into slots 0, 1, 2, ...; the slots the file
// does not reach are zero. A file of fewer than 58 entries (it would patch
// zeros into the image) or of more than 59 is refused and `slots` kept.
std::optional<Fault> ReadPatch(const std::filesystem::path& patch, PatchSlots& slots);

// Replaces the patch file with all 59 slots (472 bytes). The new file is
// written beside the old one first, so a failing disk leaves the old one.
std::optional<Fault> SavePatch(const std::filesystem::path& patch, const PatchSlots& slots);

// Writes slots 0-57 at their doors' places in the image, all or none.
std::optional<Fault> PatchToGame(const std::filesystem::path& image, const PatchSlots& slots);

}  // namespace dorvane
