#pragma once

// The menu designer's optional command line, read as the other editors read
// theirs (romimage::ParseImageArguments): a menu value file, opened as if
// chosen in "Open MENU", and "--screenshot FILE", which saves the window once
// the menu shows and ends the program.

#include <optional>
#include <ostream>

#include "romimage/ImageArguments.h"

namespace zarnick {

// What Zarnick says for arguments that do not run it, and its exit status
// then: 0 for help, 2 for wrong usage, 1 for a menu that is not there.
// Nothing when the program runs.
std::optional<int> ReportMenuArguments(const romimage::ImageArguments& parsed, std::ostream& out,
                                       std::ostream& err);

}  // namespace zarnick
