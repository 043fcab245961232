#pragma once

// The door editor's error box: what it says and what follows it. The first
// failure of a run asks whether to go on; any later one ends the program.

#include <string>
#include <string_view>

#include "core/doors/Fault.h"

namespace dorvane {

inline constexpr std::string_view kFirstErrorTitle = "DARN IT ALL TO HECK!";
inline constexpr std::string_view kLaterErrorTitle = "NOT AGAIN!";
inline constexpr std::string_view kContinueTitle = "Continue?";
inline constexpr std::string_view kContinueQuestion = "Try to continue?";
inline constexpr std::string_view kContactLine =
    "Please report it with the steps that led here, so that it can be mended.";

struct ErrorBoxText {
    std::string title;
    std::string text;            // lines end in CR LF
    bool asksToContinue = true;  // else the program ends once the box is closed
};

class ErrorBox {
  public:
    // The box for `fault` as things stand in this run.
    ErrorBoxText Describe(const Fault& fault) const;
    // The user chose to go on after the first error.
    void Continued() { errorFlag_ = true; }
    bool errorFlag() const { return errorFlag_; }

  private:
    bool errorFlag_ = false;
};

// "Tessel Error 0.4.5" CR LF "[description: detail]" CR LF CR LF
// "...Squish the bugs..." CR LF contact line.
std::string ErrorText(const Fault& fault, bool earlierError);

}  // namespace dorvane
