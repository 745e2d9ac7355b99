// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line:
//   ondrix [--config FILE] [FILE]        FILE: a setup, SYX or MIDI file to open
//   ondrix --help | --version
//   ondrix --screenshot FILE.png [--synth MU80|MU50|DB50|SW60|LVL1] [--page 0..7]
//          [--zoom 1|1.5|2]
// --no-midi starts without any MIDI system; --startup-report prints the time
// to the first painted frame and the peak memory, then quits.

#include "app/ConfigFile.h"

#include <optional>
#include <string>
#include <vector>

namespace ondrix {

struct ProgramOptions {
    std::optional<std::string> configPath;
    std::optional<std::string> screenshot;
    std::optional<SynthChoice> synth;
    int page = 0;
    std::optional<int> zoom; // percent
    bool startupReport = false;
    bool noMidi = false; // no MIDI system: the port lists offer only NONE
    bool help = false;
    bool version = false;
    std::optional<std::string> file; // opened at start
};

struct ParsedOptions {
    ProgramOptions options;
    std::string error; // empty when the line was understood
};

ParsedOptions ParseProgramOptions(const std::vector<std::string>& args);

// The usage text of --help and of a bad command line.
std::string ProgramUsage();

// Whether the line asks only for --help or --version, which are answered
// before any window system is started.
bool AsksHelpOrVersion(const std::vector<std::string>& args);

} // namespace ondrix
