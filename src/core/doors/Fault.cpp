/*
 * Maps the door editor's failure kinds to numbered codes and builds the suite's Error from them.
 * FaultError composes a message led by FaultLead's "Tessel Error 0.number.step", then the
 * description in brackets and closing lines. ErrorText later rewrites that 0, and FaultDescription
 * gets the bracketed part back out. SuiteCodeOf sorts each kind into the suite's broader
 * ErrorCode.
 */
#include "core/doors/Fault.h"

#include <algorithm>
#include <array>

namespace dorvane {

namespace {

// Numbers 1 to 13, one entry per FaultKind; CodeOf looks kinds up here.
constexpr std::array<FaultCode, 13> kCodes = {{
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
    {FaultKind::BaseDamaged, 13, "The pointer patch's base file does not hold the 58 doors"},
}};

constexpr std::string_view kLineEnd = "\r\n";

// The suite's kind of failure each of the editor's kinds is.
romimage::ErrorCode SuiteCodeOf(FaultKind kind) {
    using romimage::ErrorCode;
    switch (kind) {
        case FaultKind::FileNotFound:
        case FaultKind::ReadFailed:
            return ErrorCode::Unreadable;
        case FaultKind::AccessDenied:
        case FaultKind::WriteFailed:
            return ErrorCode::Unwritable;
        case FaultKind::PatchTooLong:
        case FaultKind::PatchTooShort:
        case FaultKind::MenuUnreadable:
        case FaultKind::BaseDamaged:
            return ErrorCode::Damaged;
        case FaultKind::ImageTooShort:
        case FaultKind::NotAnImage:
            return ErrorCode::NotAnImage;
        case FaultKind::OutOfRange:
            return ErrorCode::OutOfRange;
        case FaultKind::OutputIsImage:
        case FaultKind::TwoImages:
            return ErrorCode::Refused;
    }
    // Reached only for a value that is none of the listed enumerators.
    return ErrorCode::Failed;
}

}  // namespace

std::span<const FaultCode> FaultCodes() {
    return kCodes;
}

const FaultCode& CodeOf(FaultKind kind) {
    // Every FaultKind needs an entry in kCodes, since the find_if result is dereferenced without a
    // check.
    return *std::find_if(kCodes.begin(), kCodes.end(),
                         [kind](const FaultCode& code) { return code.kind == kind; });
}

std::string FaultLead(FaultKind kind, Step step) {
    // For example FileNotFound at step value 2 gives "Tessel Error 0.1.2".
    return "Tessel Error 0." + std::to_string(CodeOf(kind).number) + "." +
           std::to_string(static_cast<int>(step));
}

romimage::Error FaultError(FaultKind kind, Step step, const std::string& detail) {
    std::string description(CodeOf(kind).description);
    if (!detail.empty()) {
        description += ": " + detail;
    }
    // The layout is the lead, CR LF, "[description]", CR LF, a blank line, the bug line, CR LF and
    // the contact line. FaultDescription depends on the brackets and line ends.
    const std::string text = FaultLead(kind, step) + std::string(kLineEnd) + "[" + description +
                             "]" + std::string(kLineEnd) + std::string(kLineEnd) +
                             "...Squish the bugs..." + std::string(kLineEnd) +
                             std::string(kContactLine);
    return {text, SuiteCodeOf(kind)};
}

std::string FaultDescription(const romimage::Error& error) {
    const std::string& text = error.message;
    const std::string opening = std::string(kLineEnd) + "[";
    const std::string closing = "]" + std::string(kLineEnd);
    const std::size_t from = text.find(opening);
    // The search for the closing bracket starts at the opening one, so an earlier "]" plus CR LF
    // is not matched.
    const std::size_t to = text.find(closing, from == std::string::npos ? 0 : from);
    if (!text.starts_with("Tessel Error ") || from == std::string::npos ||
        to == std::string::npos) {
        // Text that is not a Tessel error, or has no bracketed part, is returned whole.
        return text;
    }
    // For example "...\r\n[File not found: x.smc]\r\n..." gives "File not found: x.smc."
    return text.substr(from + opening.size(), to - from - opening.size()) + ".";
}

}  // namespace dorvane
