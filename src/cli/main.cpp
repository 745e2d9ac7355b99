// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include <iostream>
#include <unistd.h>

// Makes Run's result the exit status; isatty tells whether stderr is a terminal.
int main(int argc, char** argv) {
    return ondrix::cli::Run(argc, argv, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
}
