#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>

namespace cli {

// sample DIR [--menus MENUSDIR]: writes DIR/sample.smc and builds its
// automatic menus into the programs' menus folder (or MENUSDIR).
int WriteSample(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                const std::filesystem::path& programFolder);

}  // namespace cli
