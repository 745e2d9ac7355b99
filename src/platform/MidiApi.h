// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which MIDI system the ports run on. The choice is always explicit: the
// library's own default tries ALSA and fails where there is no sequencer.

#include <optional>
#include <string_view>

namespace ondrix::platform {

enum class MidiApi { Alsa, Jack };

// "alsa" or "jack", in any case; nothing for any other text.
std::optional<MidiApi> ParseMidiApi(std::string_view text);
std::string_view MidiApiName(MidiApi api); // "alsa", "jack"

// The environment variable that overrides every other choice.
inline constexpr const char* kMidiApiEnv = "ONDRIX_MIDI_API";

// The rule: a valid ONDRIX_MIDI_API value wins, then the setting (the CLI's
// --api, the program's configuration), then ALSA where its sequencer exists,
// else JACK. An unknown environment value is ignored.
MidiApi ChooseMidiApi(const char* envValue, std::optional<MidiApi> setting, bool alsaSequencer);

// The same rule applied to this process's environment and machine.
MidiApi ChooseMidiApi(std::optional<MidiApi> setting);

// True when the ALSA sequencer device exists.
bool AlsaSequencerPresent();

} // namespace ondrix::platform
