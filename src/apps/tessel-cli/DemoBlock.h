#pragma once

#include <cstdint>
#include <vector>

namespace cli {

// A tile table of a 2 x 2-screen room, made up for the codec demonstration:
// grass with scattered flowers, a path, a fenced field and a small house, as
// 16-bit tile entries. The same bytes every time.
std::vector<std::uint8_t> MakeDemoTileTable();

}  // namespace cli
