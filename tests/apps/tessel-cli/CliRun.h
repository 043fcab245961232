#pragma once

// Runs tessel-cli in the test's process and keeps what it printed.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "apps/tessel-cli/CliApp.h"

namespace clitest {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

inline CliRun Run(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::RunCli(args, out, err, std::filesystem::temp_directory_path());
    return {status, out.str(), err.str()};
}

}  // namespace clitest
