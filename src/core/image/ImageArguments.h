#pragma once

// The optional command line of the editors that open one image: an image
// path, opened as if chosen in the program's own chooser, and
// "--screenshot FILE", which saves the window once it is drawn and ends the
// program. Without arguments a program starts as it always does; "--help"
// and "--version" answer and end it.

#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace romimage {

struct ImageArguments {
    enum class Outcome { Run, Help, Version, Usage, NoImage };
    Outcome outcome = Outcome::Run;
    std::string imagePath;       // empty: ask for the image
    std::string screenshotPath;  // empty: no screenshot
};

// NoImage when the image path names no file.
ImageArguments ParseImageArguments(std::span<const std::string> args);

// How a program names the file it opens: in its usage line ("IMAGE.SMC")
// and in its messages ("image").
struct OpenedFileWords {
    std::string argument = "IMAGE.SMC";
    std::string noun = "image";
};

// What `program` says for arguments that do not run it (the usage, that there
// is no such file, or that the screenshot would overwrite it), and its exit
// status then: 0 for help and the version ("Tessel 0.1.0"), 2 for wrong usage, 1 for a missing file
// or a screenshot path that is the opened file itself. Nothing when the program runs.
std::optional<int> ReportImageArguments(const ImageArguments& parsed, const std::string& program,
                                        std::ostream& out, std::ostream& err,
                                        const OpenedFileWords& words = {});

}  // namespace romimage
