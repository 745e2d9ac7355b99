#pragma once
// What the commands that talk to MIDI ports share: the --api option and the
// way a MIDI failure is shown on the command line.

#include "Commands.h"
#include "platform/MidiApi.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace ondrix::cli {

// Adds --api alsa|jack; `value` stays empty when it is not given.
CLI::Option* AddApiOption(CLI::App& cmd, std::string& value);

// The API to use: ONDRIX_MIDI_API, then --api, then what the machine has.
platform::MidiApi ChosenApi(const std::string& apiOption);

// Prints a MIDI error as the error box would show it: "MIDI ERROR: <text>".
void PrintMidiError(std::ostream& err, int code);

} // namespace ondrix::cli
