// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the command line in-process, as main() does, and keeps what it said.

#include "Cli.h"

#include <sstream>
#include <string>
#include <vector>

namespace ondrix::test {

struct CliResult {
    int code;
    std::string out;
    std::string err;
};

inline CliResult RunCli(std::vector<std::string> args) {
    args.insert(args.begin(), "ondrix-cli");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    const int code = cli::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

} // namespace ondrix::test
