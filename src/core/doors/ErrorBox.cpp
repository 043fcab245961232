#include "core/doors/ErrorBox.h"

namespace dorvane {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}

std::string ErrorText(const Fault& fault, bool earlierError) {
    const FaultCode& code = CodeOf(fault.kind);
    std::string description(code.description);
    if (!fault.detail.empty()) {
        description += ": " + fault.detail;
    }
    std::string text = "Tessel Error ";
    text += earlierError ? "1" : "0";
    text += "." + std::to_string(code.number) + "." + std::to_string(static_cast<int>(fault.step));
    text += std::string(kLineEnd) + "[" + description + "]" + std::string(kLineEnd) +
            std::string(kLineEnd) + "...Squish the bugs..." + std::string(kLineEnd) +
            std::string(kContactLine);
    return text;
}

ErrorBoxText ErrorBox::Describe(const Fault& fault) const {
    return {std::string(errorFlag_ ? kLaterErrorTitle : kFirstErrorTitle),
            ErrorText(fault, errorFlag_), !errorFlag_};
}

}  // namespace dorvane
