#include <iostream>
#include <string>
#include <vector>

#include "apps/tessel-cli/CliApp.h"
#include "widgets/ProgramFolder.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The menus folder and scratch file it shares with the editors.
    return cli::RunCli(args, std::cout, std::cerr, widgets::OwnFilesFolder());
}
