#include "core/menudesign/ErrorCodes.h"

#include <chrono>
#include <random>

namespace zarnick {

const ErrorKind& KindOf(ErrorCode code) {
    for (const ErrorKind& kind : kErrorKinds) {
        if (kind.code == code) {
            return kind;
        }
    }
    return kErrorKinds.front();
}

std::string ErrorBoxText(const Error& error, std::size_t sponsor) {
    const ErrorKind& kind = KindOf(error.code);
    std::string text = "This ERROR is brought to you by ";
    text += kSponsors[sponsor % kSponsors.size()];
    text += ":\r\n\r\n";
    text += std::to_string(kind.number) + " = " + std::string(kind.description);
    if (!error.subject.empty()) {
        text += " (" + error.subject + ")";
    }
    return text;
}

std::size_t PickSponsor() {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(
        std::chrono::steady_clock::now().time_since_epoch().count()));
    return std::uniform_int_distribution<std::size_t>(0, kSponsors.size() - 1)(generator);
}

std::string AboutText(int major, int minor, int revision) {
    return "Zarnick (ZK)\r\n     " + std::to_string(major) + "." + std::to_string(minor) +
           std::to_string(revision) +
           "\r\n\r\nPart of the Tessel suite for SNES farm-life cartridge images.\r\n"
           "Questions and bug reports: the suite's issue tracker.";
}

}  // namespace zarnick
