// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// --config FILE: the defaults of the commands from a configuration file of
// the program (ONDRIX.INI). The CLI reads a configuration only when it is
// named, and never writes one.

#include "Commands.h"
#include "app/PrivateProfile.h"

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace ondrix::cli {

// The synth ([OPTIONS] Synth; MU80 when it is missing or "NONE", since the
// command line asks nothing), the device number ([MODULE] Device) and the
// MIDI file settings, validated as the program reads them.
Defaults DefaultsFromConfig(const ProfileDocument& doc);

// The defaults of the file at `path`; nothing, with one line on `err`, when
// the file is missing or cannot be read.
std::optional<Defaults> LoadDefaults(const std::filesystem::path& path, std::ostream& err);

} // namespace ondrix::cli
