/*
 * Builds the error box's title and text, and decides whether it asks to go on, from whether an
 * earlier error was already passed over in this run.
 */
#include "core/doors/ErrorBox.h"

namespace dorvane {

namespace {
constexpr std::string_view kFirstLead = "Tessel Error 0.";
}

std::string ErrorText(const romimage::Error& error, bool earlierError) {
    std::string text = error.message;
    if (earlierError && text.starts_with(kFirstLead)) {
        // kFirstLead.size() - 2 is the '0' before the final '.', so "Tessel Error 0.5.2" becomes
        // "Tessel Error 1.5.2".
        text[kFirstLead.size() - 2] = '1';
    }
    return text;
}

ErrorBoxText ErrorBox::Describe(const romimage::Error& error) const {
    // Once Continued has been called, every later box takes the second title and no longer asks to
    // continue.
    return {std::string(errorFlag_ ? kLaterErrorTitle : kFirstErrorTitle),
            ErrorText(error, errorFlag_), !errorFlag_};
}

}  // namespace dorvane
