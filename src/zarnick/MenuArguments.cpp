/*
 * Turns the parsed command line into a printed message and an exit status, or into nothing when
 * the designer should start.
 */
#include "zarnick/MenuArguments.h"

namespace zarnick {

std::optional<int> ReportMenuArguments(const romimage::ImageArguments& parsed, std::ostream& out,
                                       std::ostream& err) {
    constexpr const char* kUsage = "usage: Zarnick [MENU.zkm] [--screenshot FILE.png]\n";
    switch (parsed.outcome) {
        case romimage::ImageArguments::Outcome::Run:
            return std::nullopt;
        case romimage::ImageArguments::Outcome::Help:
            out << kUsage;
            return 0;
        case romimage::ImageArguments::Outcome::Usage:
            err << kUsage;
            return 2;
        case romimage::ImageArguments::Outcome::NoImage:
            err << "Zarnick: no menu at " << parsed.imagePath << "\n";
            return 1;
    }
    // Reached only if outcome holds a value outside the four cases; it is treated as wrong usage.
    return 2;
}

}  // namespace zarnick
