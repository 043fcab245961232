#pragma once

#include <ostream>
#include <span>
#include <string>

namespace cli {

// dialogue export IMAGE FILE: every listed entry's text into a script file.
// dialogue import FILE IMAGE: the script's texts back into the image, saved
// as the dialogue editor saves (all of it, or with a reason none of it).
int DialogueCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace cli
