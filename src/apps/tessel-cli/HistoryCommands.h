#pragma once

#include <ostream>
#include <string>

namespace cli {

// "history IMAGE": the image's restore points, newest first, one line each
// ("  1  2026-12-12 15.04.11  Patch to Game, area 21"). Damaged restore
// points are named on `err` and never used; only a history folder that
// cannot be read at all fails.
int ListHistory(const std::string& imagePath, std::ostream& out, std::ostream& err);

// "restore IMAGE N": the image as it was before its Nth newest write, itself
// kept as a restore point. A number that names no restore point, a damaged
// one or an image that cannot be written fails with nothing written.
int RestoreHistory(const std::string& imagePath, int number, std::ostream& out, std::ostream& err);

}  // namespace cli
