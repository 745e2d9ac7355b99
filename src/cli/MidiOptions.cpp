// SPDX-License-Identifier: GPL-3.0-or-later
#include "MidiOptions.h"

#include "midi/MidiErrors.h"

#include <ostream>

namespace ondrix::cli {

// Lets CLI11 refuse an --api value other than alsa or jack, resolves the option's text to an API,
// and prints MIDI errors.
CLI::Option* AddApiOption(CLI::App& cmd, std::string& value) {
    return cmd
        .add_option("--api", value,
                    "MIDI system: alsa or jack (default: ALSA where its sequencer exists, "
                    "else JACK; the environment variable ONDRIX_MIDI_API overrides)")
        ->check(CLI::IsMember({"alsa", "jack"}));
}

platform::MidiApi ChosenApi(const std::string& apiOption) {
    return platform::ChooseMidiApi(platform::ParseMidiApi(apiOption));
}

void PrintingErrorReporter::ReportMidiError(int code) {
    err_ << kMidiErrorTitle << ": " << MidiErrorText(code) << "\n";
    // Never cleared, so a command can check once after many calls.
    any_ = true;
}

} // namespace ondrix::cli
