#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>

namespace cli {

// Exit codes of tessel-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Runs tessel-cli with its arguments (without the program name). Results go
// to `out`; a failure is one line on `err`. `programFolder` is where the
// editor's scratch file goes, as for the map editor itself.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const std::filesystem::path& programFolder);

}  // namespace cli
