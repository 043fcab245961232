#pragma once

// What went wrong in the door editor, in the terms its error box shows: a
// fixed code for each kind of failure, with its description, and a number
// for the step that failed.

#include <span>
#include <string>
#include <string_view>

#include "core/image/Result.h"

namespace dorvane {

enum class FaultKind {
    FileNotFound,
    AccessDenied,
    ReadFailed,
    WriteFailed,
    PatchTooLong,
    PatchTooShort,
    ImageTooShort,
    OutOfRange,
    MenuUnreadable,
    OutputIsImage,
    TwoImages,
    NotAnImage,
    BaseDamaged,
};

struct FaultCode {
    FaultKind kind;
    int number;
    std::string_view description;
};

// One row a kind, numbers fixed for good: users quote them.
std::span<const FaultCode> FaultCodes();
const FaultCode& CodeOf(FaultKind kind);

// The steps that can fail, numbered for the error box.
enum class Step {
    LoadMenus = 1,
    ReadDoorTable = 2,
    WriteNewPatch = 3,
    ReadPatch = 4,
    SavePatch = 5,
    WriteDoorTable = 6,
    ReadWorkingFile = 7,
    ChooseDoor = 8,
    ChooseArea = 9,
    PlaceDoor = 10,
    ScrollView = 11,
};

inline constexpr std::string_view kContactLine =
    "Please report it with the steps that led here, so that it can be mended.";

// "Tessel Error 0.5.4": how the error box's text begins for a kind and step,
// as the first error of a run.
std::string FaultLead(FaultKind kind, Step step);

// The door editor's failure as the suite's error: its message is the whole
// error box text of a first error, "Tessel Error 0.4.5" CR LF
// "[description: detail]" CR LF CR LF "...Squish the bugs..." CR LF contact
// line; `detail` names the file or value concerned and may be empty.
romimage::Error FaultError(FaultKind kind, Step step, const std::string& detail = {});

// The error on one line, for a command line: a fault's "description: detail"
// without the error box around it; any other error's message as it is.
std::string FaultDescription(const romimage::Error& error);

}  // namespace dorvane
