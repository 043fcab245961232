#pragma once

// The menu designer's failures: one fixed number and description per kind,
// shown in its error box with a sponsor's compliments.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/image/Result.h"

namespace zarnick {

enum class ErrorCode {
    FileMissing,
    CannotRead,
    CannotWrite,
    FolderNotMade,
    BadPicture,
    PictureNotSaved,
    BadMenuFile,
    BadMenuName,
    BadValueFile,
    NoSuchCell,
    BadCellText,
    NoMenuOpen,
    ChangedOnDisk,
    NothingToUndo,
};

struct ErrorKind {
    ErrorCode code;
    int number;
    std::string_view description;
};

inline constexpr std::array<ErrorKind, 14> kErrorKinds = {{
    {ErrorCode::FileMissing, 53, "File not found"},
    {ErrorCode::CannotRead, 57, "The file cannot be read"},
    {ErrorCode::CannotWrite, 75, "The file cannot be written"},
    {ErrorCode::FolderNotMade, 76, "The menus folder cannot be made"},
    {ErrorCode::BadPicture, 481, "Not a picture that can be used"},
    {ErrorCode::PictureNotSaved, 482, "The picture cannot be turned into a bitmap"},
    {ErrorCode::BadMenuFile, 321, "Not a compiled menu: it holds no XXX marker"},
    {ErrorCode::BadMenuName, 52, "Not a menu name: a bare name without folders is needed"},
    {ErrorCode::BadValueFile, 380, "Not a value file: 2376 digits are needed"},
    {ErrorCode::NoSuchCell, 9, "No such cell or slot"},
    {ErrorCode::BadCellText, 13, "Not a cell's values: 27 digits are needed"},
    {ErrorCode::NoMenuOpen, 91, "No menu is open"},
    {ErrorCode::ChangedOnDisk, 70,
     "The file was changed on disk by another program after it was opened"},
    {ErrorCode::NothingToUndo, 5, "There is no step to undo or redo"},
}};

const ErrorKind& KindOf(ErrorCode code);

// "481 = Not a picture that can be used": how the error box names a kind.
std::string ErrorLead(ErrorCode code);

// The designer's failure as the suite's error: its message is the kind's
// number and description, followed by the file or name it concerns (if any)
// in brackets.
romimage::Error DesignError(ErrorCode code, const std::string& subject);

inline constexpr std::string_view kErrorBoxTitle = "Errors with Ads";
inline constexpr std::array<std::string_view, 10> kSponsors = {
    "Turnip Futures Weekly",
    "Moo-Tel Six, where the cows leave the light on",
    "Hoe-Down Hardware: we dig your business",
    "Sprinkler Sam's Discount Rain",
    "the Mayor's Fence Repair Fund",
    "Ye Olde Hex Editor Emporium",
    "Coop Cable, now with twelve channels of clucking",
    "Bell Pepper Bonds, a hot investment",
    "the Stamina Berry Council",
    "Pixel Perfect Scarecrows, Inc.",
};

// "This ERROR is brought to you by " + sponsor + ":" CR LF CR LF + the
// error's message.
std::string ErrorBoxText(const romimage::Error& error, std::size_t sponsor);

// A sponsor picked at random, the generator seeded from the clock each time.
std::size_t PickSponsor();

inline constexpr std::string_view kAboutTitle = "About ZK";
// "Zarnick (ZK)" CR LF, five spaces, major "." minor revision, two line
// breaks and the contact lines.
std::string AboutText(int major, int minor, int revision);

}  // namespace zarnick
