#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image/ImageFile.h"

namespace romimage {

// A record of the image that a program keeps a copy of (an exit, a door, a
// header field, a tile property entry): where it lies, its bytes as the copy
// was made from the image (the base) and as the copy holds them now.
struct CopiedRecord {
    std::uint64_t position = 0;  // file position
    std::vector<std::uint8_t> base;
    std::vector<std::uint8_t> ours;
};

// What becomes of one record when the copy is written into the image as it
// now is ("theirs").
enum class RecordFate {
    Kept,      // the user did not change it: the image keeps what it holds
    Written,   // only the user changed it: the user's record is written
    Agreed,    // both changed it to the same bytes: nothing to write
    Conflict,  // both changed it, differently: the user must say
};

// Whether a write over records that both sides changed may go ahead.
enum class Conflicts { Ask, WriteOurs };

struct RecordMerge {
    std::vector<RecordFate> fates;                  // one per record
    std::vector<std::vector<std::uint8_t>> theirs;  // each record as the image holds it

    bool hasConflicts() const;
    std::vector<std::size_t> conflicts() const;  // the records' indexes
    // The writes: every record only the user changed, and with
    // Conflicts::WriteOurs also those both changed.
    std::vector<ImageWrite> writes(std::span<const CopiedRecord> records,
                                   Conflicts conflicts) const;
};

RecordMerge MergeRecords(const ImageFile& image, std::span<const CopiedRecord> records);

// The one question for records both sides changed: each line says one
// record ("Exit 1 of the Ranch was changed in the image by another program
// (to area 0, x 88, y 104); yours is x 168, y 216."), then "Write yours?".
std::string ConflictQuestion(const std::vector<std::string>& lines);

// The refusal of a write that may not ask (a command without --ours): the
// same lines, then what to do.
std::string ConflictRefusal(const std::vector<std::string>& lines);

}  // namespace romimage
