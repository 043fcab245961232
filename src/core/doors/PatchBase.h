#pragma once

// The base of a pointer patch: the door table's records as the image held
// them when the patch was made or last patched into it. It lies beside the
// patch in a file of its own, B.DVP.base (464 bytes, door order), so that the
// patch file keeps its format. "Patch to Game" writes only the doors whose
// record differs from it and keeps what other programs wrote into the rest.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/doors/PointerPatch.h"
#include "core/image/ImageFile.h"
#include "core/image/RecordMerge.h"
#include "core/image/Result.h"

namespace dorvane {

inline constexpr std::string_view kBaseSuffix = ".base";

// B.DVP.base for the patch B.DVP.
std::string BaseFileOf(const std::string& patchPath);

std::vector<std::uint8_t> BaseBytes(const TableRecords& base);
// Exactly 58 records; anything else is refused as damaged.
romimage::Result<TableRecords> BaseFromBytes(std::span<const std::uint8_t> bytes);

// What a patch opened without a base file is told.
std::string NoBaseNotice(const std::string& patchPath);

// "Door 1 (OUT OF the RANCH's House) was changed in the image by another
// program (to area 0, x 88, y 104); yours is area 0, x 168, y 216."
std::string ConflictLine(int door, const DoorRecord& theirs, const DoorRecord& ours);

// How a write over doors both sides changed is refused: a question for the
// window, or what to do for the command line.
enum class ConflictWording { Question, Refusal };

// What a patch did to the image's door table.
struct DoorsPatched {
    TableRecords before{};     // as the write found the image
    TableRecords after{};      // as it left it
    std::vector<int> written;  // the doors whose record was written, in door order
};

// Writes into the image the doors the user changed from the base and no
// other program changed since; doors both changed, differently, stop the
// write before anything is written (ErrorCode::Conflict, the message naming
// each of them) unless `conflicts` is WriteOurs. Slot 58 is never written.
// A patch that changes nothing leaves the image untouched.
romimage::Result<DoorsPatched> PatchDoors(romimage::ImageFile& image, const PatchSlots& ours,
                                          const TableRecords& base, romimage::Conflicts conflicts,
                                          ConflictWording wording);

// "Patched 2 doors into IMAGE; 56 kept as the image holds them."
std::string PatchSummary(const std::string& image, const DoorsPatched& patched);

}  // namespace dorvane
