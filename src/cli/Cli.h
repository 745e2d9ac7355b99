// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// ondrix-cli: the editor core from the command line.

#include <iosfwd>

namespace ondrix::cli {

// Exit codes.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 1;
inline constexpr int kExitFailure = 2;
// Done, but with a file error: a MIDI file read only in part (its song is
// what was read).
inline constexpr int kExitFileError = 3;

int Run(int argc, char** argv, std::ostream& out, std::ostream& err);
// The same, saying whether `err` is a terminal: progress is rewritten in
// place there, and written once at its end elsewhere (logs, pipes).
int Run(int argc, char** argv, std::ostream& out, std::ostream& err, bool errIsTerminal);

} // namespace ondrix::cli
