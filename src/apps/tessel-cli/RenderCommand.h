#pragma once

#include <ostream>
#include <span>
#include <string>

namespace cli {

// render IMAGE AREA OUT.png [--palette K]: draws a whole area from the
// image's own graphics into a PNG file.
int RenderArea(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace cli
