#pragma once

// The door editor's error box: what it says and what follows it. The first
// failure of a run asks whether to go on; any later one ends the program.

#include <string>
#include <string_view>

#include "core/doors/Fault.h"
#include "core/image/Result.h"

namespace dorvane {

inline constexpr std::string_view kFirstErrorTitle = "DARN IT ALL TO HECK!";
inline constexpr std::string_view kLaterErrorTitle = "NOT AGAIN!";
inline constexpr std::string_view kContinueTitle = "Continue?";
inline constexpr std::string_view kContinueQuestion = "Try to continue?";

struct ErrorBoxText {
    std::string title;
    std::string text;            // lines end in CR LF
    bool asksToContinue = true;  // else the program ends once the box is closed
};

class ErrorBox {
  public:
    // The box for `error` as things stand in this run.
    ErrorBoxText Describe(const romimage::Error& error) const;
    // The user chose to go on after the first error.
    void Continued() { errorFlag_ = true; }
    bool errorFlag() const { return errorFlag_; }

  private:
    bool errorFlag_ = false;
};

// The error's text, its lead saying "Tessel Error 1." instead of "0." once
// an earlier error was passed over.
std::string ErrorText(const romimage::Error& error, bool earlierError);

}  // namespace dorvane
