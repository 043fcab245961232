#pragma once

// What went wrong in the door editor, in the terms its error box shows: a
// fixed code for each kind of failure, with its description, and a number
// for the step that failed.

#include <span>
#include <string>
#include <string_view>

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

struct Fault {
    FaultKind kind = FaultKind::ReadFailed;
    Step step = Step::ReadPatch;
    std::string detail;  // the file or value concerned; may be empty
};

}  // namespace dorvane
