#pragma once

// The side record of a room working file: which image and which area the
// working file was loaded from, and whether it holds edits that were not
// patched. It lies beside the working file, named after it + ".area", as a
// few lines of UTF-8 text:
//
//   image /abs/path/game.smc
//   area 21
//   state clean
//
// followed by the base the load took from the image (see RoomBase.h); a
// record of an older version has none.
//
// The working file itself does not change; a working file without a record
// (an older version's, or one made by hand) is taken as it is.

#include <optional>
#include <string>
#include <string_view>

#include "core/image/ImageFile.h"
#include "core/image/Result.h"
#include "core/rooms/RoomBase.h"

namespace rooms {

inline constexpr std::string_view kRecordSuffix = ".area";

enum class RecordState {
    Loading,  // a load began: the working file may still hold the old area in part
    Clean,    // as loaded or last patched
    Edited,   // holds edits that were not patched
};

struct WorkingFileRecord {
    std::string image;  // absolute, canonical path of the image
    int area = 0;
    RecordState state = RecordState::Clean;
    std::optional<RoomBase> base;
    friend bool operator==(const WorkingFileRecord&, const WorkingFileRecord&) = default;
};

enum class RecordStatus {
    Missing,  // no record: the working file is taken as it is
    Damaged,  // a record that cannot be read or understood: unknown
    Read,
};

struct RecordReading {
    RecordStatus status = RecordStatus::Missing;
    WorkingFileRecord record;
    std::string detail;  // why a damaged record is unknown
};

// Working file path + ".area".
std::string RecordPath(const std::string& workingFile);

// The image as a record names it: absolute and canonical, so that every way
// of naming one file gives the same text.
std::string CanonicalImagePath(const std::string& imagePath);

std::string FormatRecord(const WorkingFileRecord& record);
// Nothing for a text that is not a whole record.
std::optional<WorkingFileRecord> ParseRecord(std::string_view text);

RecordReading ReadRecord(const std::string& workingFile);
// Replaces the record as a whole.
romimage::Status WriteRecord(const std::string& workingFile, const WorkingFileRecord& record);

// "area 21 (Sm. House)"
std::string AreaTitle(int area);
// The working file's name without its folder: "game.CMP".
std::string WorkingFileName(const std::string& workingFile);

// Why a patch of `area` of `imagePath` must not take the working file that
// `reading` describes; empty when it may. A damaged record, another image,
// another area and an unfinished load are refused.
std::string PatchRefusal(const RecordReading& reading, const std::string& workingFile,
                         const std::string& imagePath, int area);

// What the record says of the working file, for a window that draws area
// `drawnArea` of `imagePath` from it: "game.QVR holds area 0, Ranch", with
// unpatched edits, an unfinished load, another area or another image said
// plainly.
std::string DescribeWorkingFile(const RecordReading& reading, const std::string& workingFile,
                                const std::string& imagePath, int drawnArea);

}  // namespace rooms
