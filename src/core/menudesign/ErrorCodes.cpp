/*
 * Turns the designer's error kinds into text and into the suite's errors. KindOf finds a kind's
 * row in kErrorKinds, ErrorLead spells that row as number and description, and DesignError adds
 * the subject and the suite's code chosen by SuiteCodeOf. ErrorBoxText puts a sponsor line before
 * a message, and PickSponsor draws the sponsor's index. AboutText builds the about box from the
 * version numbers.
 */
#include "core/menudesign/ErrorCodes.h"

#include <chrono>
#include <random>

#include "core/image/FileGuard.h"

namespace zarnick {

namespace {

// The suite's kind of failure each of the designer's kinds is.
romimage::ErrorCode SuiteCodeOf(ErrorCode code) {
    switch (code) {
        case ErrorCode::FileMissing:
        case ErrorCode::CannotRead:
            return romimage::ErrorCode::Unreadable;
        case ErrorCode::CannotWrite:
        case ErrorCode::FolderNotMade:
            return romimage::ErrorCode::Unwritable;
        case ErrorCode::BadPicture:
        case ErrorCode::BadMenuFile:
        case ErrorCode::BadValueFile:
            return romimage::ErrorCode::Damaged;
        case ErrorCode::BadMenuName:
        case ErrorCode::BadCellText:
            return romimage::ErrorCode::InvalidInput;
        case ErrorCode::NoSuchCell:
            return romimage::ErrorCode::OutOfRange;
        case ErrorCode::NoMenuOpen:
        case ErrorCode::ChangedOnDisk:
        case ErrorCode::NothingToUndo:
            return romimage::ErrorCode::Refused;
        case ErrorCode::PictureNotSaved:
            return romimage::ErrorCode::Failed;
    }
    // Every enumerator has its own case above, so this is reached only for a value outside them.
    return romimage::ErrorCode::Failed;
}

}  // namespace

// A linear search of the 14 rows. Every enumerator has a row, so the first row (53, "File not
// found") comes back only for a value outside them.
const ErrorKind& KindOf(ErrorCode code) {
    for (const ErrorKind& kind : kErrorKinds) {
        if (kind.code == code) {
            return kind;
        }
    }
    return kErrorKinds.front();
}

std::string ErrorLead(ErrorCode code) {
    const ErrorKind& kind = KindOf(code);
    return std::to_string(kind.number) + " = " + std::string(kind.description);
}

// BadPicture with "a.bmp", for example, gives "481 = Not a picture that can be used (a.bmp)". An
// empty subject leaves the brackets off.
romimage::Error DesignError(ErrorCode code, const std::string& subject) {
    // Here the subject goes into the suite's message instead of into brackets.
    if (code == ErrorCode::ChangedOnDisk) {
        // The suite's one wording for a file another program changed.
        return {std::to_string(KindOf(code).number) + " = " +
                    romimage::ChangedByAnotherProgramMessage(subject),
                SuiteCodeOf(code)};
    }
    std::string text = ErrorLead(code);
    if (!subject.empty()) {
        text += " (" + subject + ")";
    }
    return {text, SuiteCodeOf(code)};
}

std::string ErrorBoxText(const romimage::Error& error, std::size_t sponsor) {
    std::string text = "This ERROR is brought to you by ";
    // Taking the index modulo the ten sponsors lets any number be passed: 13 picks index 3.
    text += kSponsors[sponsor % kSponsors.size()];
    text += ":\r\n\r\n";
    return text + error.message;
}

std::size_t PickSponsor() {
    // A new generator is made on each call, seeded with the clock's tick count, so two calls
    // within the same tick pick the same sponsor.
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<std::size_t>(0, kSponsors.size() - 1)(generator);
}

std::string AboutText(int major, int minor, int revision) {
    // Minor and revision are joined without a separator: 1, 2, 3 gives "1.23".
    return "Zarnick (ZK)\r\n     " + std::to_string(major) + "." + std::to_string(minor) +
           std::to_string(revision) +
           "\r\n\r\nPart of the Tessel suite for SNES farm-life cartridge images.\r\n"
           "Questions and bug reports: the suite's issue tracker.";
}

}  // namespace zarnick
