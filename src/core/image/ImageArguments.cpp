/*
 * Turns an editor's command-line words into one outcome plus the image and screenshot paths;
 * ReportImageArguments then prints the matching text and gives the exit status. A caller runs the
 * program only when that gives nothing. Parsing stops at the first word that settles the outcome.
 */
#include "core/image/ImageArguments.h"

#include <filesystem>
#include <system_error>

#include "core/image/ImagePaths.h"
#include "core/image/Version.h"

namespace romimage {

ImageArguments ParseImageArguments(std::span<const std::string> args) {
    ImageArguments parsed;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // A trailing "--screenshot" with no file after it falls through to the last branch and
        // gives Usage.
        if (arg == "--screenshot" && k + 1 < args.size()) {
            parsed.screenshotPath = args[++k];
        } else if (arg == "--help" || arg == "-h") {
            parsed.outcome = ImageArguments::Outcome::Help;
            return parsed;
        } else if (arg == "--version") {
            parsed.outcome = ImageArguments::Outcome::Version;
            return parsed;
        } else if (parsed.imagePath.empty() && !arg.empty() && arg.rfind("--", 0) != 0) {
            parsed.imagePath = arg;
        } else {
            parsed.outcome = ImageArguments::Outcome::Usage;
            return parsed;
        }
    }
    std::error_code error;
    // Checked after all words are read; the error_code overload keeps an unreadable path from
    // throwing, and such a path counts as no file.
    if (!parsed.imagePath.empty() && !std::filesystem::is_regular_file(parsed.imagePath, error)) {
        parsed.outcome = ImageArguments::Outcome::NoImage;
    }
    return parsed;
}

std::optional<int> ReportImageArguments(const ImageArguments& parsed, const std::string& program,
                                        std::ostream& out, std::ostream& err,
                                        const OpenedFileWords& words) {
    const std::string usage =
        "usage: " + program + " [" + words.argument + "] [--screenshot FILE.png]\n";
    switch (parsed.outcome) {
        case ImageArguments::Outcome::Run:
            break;
        case ImageArguments::Outcome::Help:
            out << usage;
            return 0;
        case ImageArguments::Outcome::Version:
            out << program << " " << kVersion << "\n";
            return 0;
        case ImageArguments::Outcome::Usage:
            err << usage;
            return 2;
        case ImageArguments::Outcome::NoImage:
            err << program << ": no " << words.noun << " at " << parsed.imagePath << "\n";
            return 1;
    }
    // Only when both paths are given can the screenshot overwrite the image.
    if (!parsed.screenshotPath.empty() && !parsed.imagePath.empty()) {
        if (const std::string problem =
                OutputIsImageProblem(parsed.screenshotPath, parsed.imagePath);
            !problem.empty()) {
            err << program << ": " << problem << "\n";
            return 1;
        }
    }
    return std::nullopt;
}

}  // namespace romimage
