// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the commands that talk to MIDI ports share: the --api option and the
// way a MIDI failure is shown on the command line.

#include "Commands.h"
#include "midi/MidiPorts.h"
#include "platform/MidiApi.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace ondrix::cli {

// Adds --api alsa|jack; `value` stays empty when it is not given.
CLI::Option* AddApiOption(CLI::App& cmd, std::string& value);

// The API to use: ONDRIX_MIDI_API, then --api, then what the machine has.
platform::MidiApi ChosenApi(const std::string& apiOption);

// Shows a MIDI error as the error box would, as one line on the error
// stream: "MIDI ERROR: <text>", and remembers that one happened.
class PrintingErrorReporter final : public MidiErrorReporter {
  public:
    explicit PrintingErrorReporter(std::ostream& err) : err_(err) {}
    void ReportMidiError(int code) override;
    bool AnyReported() const { return any_; }

  private:
    std::ostream& err_;
    bool any_ = false;
};

} // namespace ondrix::cli
