#include "core/doors/Fault.h"

#include <algorithm>
#include <array>

namespace dorvane {

namespace {

constexpr std::array<FaultCode, 12> kCodes = {{
    {FaultKind::FileNotFound, 1, "File not found"},
    {FaultKind::AccessDenied, 2, "The file may not be opened for this"},
    {FaultKind::ReadFailed, 3, "The file could not be read"},
    {FaultKind::WriteFailed, 4, "The file could not be written"},
    {FaultKind::PatchTooLong, 5, "The pointer patch holds more than 59 entries"},
    {FaultKind::PatchTooShort, 6, "The pointer patch holds fewer than the 58 doors"},
    {FaultKind::ImageTooShort, 7, "The image is too short to hold the door table"},
    {FaultKind::OutOfRange, 8, "Value out of range"},
    {FaultKind::MenuUnreadable, 9, "A compiled menu could not be read"},
    {FaultKind::OutputIsImage, 10, "The file to write is the image itself"},
    {FaultKind::TwoImages, 11, "Two images lie beside the pointer patch"},
    {FaultKind::NotAnImage, 12, "Not an image (.SMC, .SFC) or a pointer patch (.DVP)"},
}};

}  // namespace

std::span<const FaultCode> FaultCodes() {
    return kCodes;
}

const FaultCode& CodeOf(FaultKind kind) {
    return *std::find_if(kCodes.begin(), kCodes.end(),
                         [kind](const FaultCode& code) { return code.kind == kind; });
}

}  // namespace dorvane
