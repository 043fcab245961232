#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "apps/tessel-cli/CliApp.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::error_code error;
    auto folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    if (error) {
        folder = std::filesystem::current_path();
    }
    return cli::RunCli(args, std::cout, std::cerr, folder);
}
