#pragma once
// ondrix-cli: the editor core from the command line.

#include <iosfwd>

namespace ondrix::cli {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFailure = 2;

int Run(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace ondrix::cli
