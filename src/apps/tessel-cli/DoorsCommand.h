#pragma once

#include <ostream>
#include <span>
#include <string>

namespace cli {

// doors IMAGE: the 58 doors and where each leads, one line each, as the door
// editor's list shows them.
// doors patch DVP IMAGE [--ours]: the door editor's "Patch to Game": only the
// doors changed from the patch's base are written, the rest stay as the
// image holds them. Doors another program changed too are refused, naming
// each, unless --ours is given.
int DoorsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace cli
