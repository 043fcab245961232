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
#include "core/image/ImageFile.h"
#include "core/image/Result.h"

namespace dorvane {

inline constexpr int kPatchSlots = 59;
inline constexpr std::size_t kNewPatchSize = kDoorCount * kDoorRecordSize;     // 464
inline constexpr std::size_t kSavedPatchSize = kPatchSlots * kDoorRecordSize;  // 472

using PatchSlots = std::array<DoorRecord, kPatchSlots>;
// The 58 records of the image's door table, in door order.
using TableRecords = std::array<DoorRecord, kDoorCount>;

// The image opened for one action on its door table: refused, saying why at
// `step`, when it is missing, cannot be read or is too short for the table.
romimage::Result<romimage::ImageFile> OpenDoorImage(const std::filesystem::path& image, Step step);
// The image's door table, record by record in door order.
romimage::Result<TableRecords> ReadDoorTable(const std::filesystem::path& image);
TableRecords DoorTableOf(const romimage::ImageFile& file);

// The files of a new patch made from the image: the patch file, the image's
// 58 records from its first byte over an earlier file without shortening it
// (its last slot stays), and its base, the same records. Refused, with
// nothing made, for an image that cannot give its table and for an earlier
// patch file too long to be read back.
struct NewPatchFiles {
    std::vector<std::uint8_t> patch;
    TableRecords base{};
};
romimage::Result<NewPatchFiles> MakeNewPatch(const std::filesystem::path& image,
                                             const std::filesystem::path& patch);

// The slots a patch file's bytes give: entry i into slot i, the slots the
// bytes do not reach zero. Fewer than 58 entries (they would patch zeros into
// the image) or more than 59 are refused.
romimage::Result<PatchSlots> SlotsFromPatchBytes(std::span<const std::uint8_t> bytes);

// A patch file as read: its slots and its bytes as they lie on disk.
struct PatchFile {
    PatchSlots records{};
    std::vector<std::uint8_t> bytes;
};

// Reads the patch file's entries into slots 0, 1, 2, ...; the slots the file
// does not reach are zero. A file of fewer than 58 entries (it would patch
// zeros into the image) or of more than 59 is refused.
romimage::Result<PatchFile> ReadPatchFile(const std::filesystem::path& patch);
romimage::Result<PatchSlots> ReadPatch(const std::filesystem::path& patch);

// The 59 slots one after another (472 bytes), as a save writes them.
std::vector<std::uint8_t> PatchBytes(const PatchSlots& slots);

// Records one after another, as the patch and its base store them.
template <std::size_t N>
std::vector<std::uint8_t> JoinedRecords(const std::array<DoorRecord, N>& records) {
    std::vector<std::uint8_t> all;
    all.reserve(N * kDoorRecordSize);
    for (const DoorRecord& record : records) {
        all.insert(all.end(), record.bytes.begin(), record.bytes.end());
    }
    return all;
}

}  // namespace dorvane
