#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace cli {

// A failure: one line on `err`, exit status 1.
int fail(std::ostream& err, const std::string& message);

// A whole decimal number from `lowest` to `highest`.
std::optional<int> ParseNumber(const std::string& text, int lowest, int highest);
// "0" to "45".
std::optional<int> ParseAreaNumber(const std::string& text);

int ListAreas(const std::string& imagePath, std::ostream& out, std::ostream& err);
// Refused over a working file with unpatched edits, unless `discard`.
int LoadArea(const std::string& imagePath, int area, bool discard,
             const std::filesystem::path& programFolder, std::ostream& out, std::ostream& err);
// With `move`, a compressed map that outgrew its place moves into the
// image's expansion area; without, that is refused, naming --move.
int PatchArea(const std::string& imagePath, int area, bool move, bool ours,
              const std::filesystem::path& programFolder, std::ostream& out, std::ostream& err);

}  // namespace cli
