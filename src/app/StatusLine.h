// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status line at the bottom of the main window: what the user should see
// but need not answer. Each kind has its own place or lifetime on the line
// (the program decides how it shows them); whoever has something to say
// calls the one sink: the core for what comes from the synth, the panel for
// its hints, the player for the song's position.

#include "midi/XgReceive.h"
#include "model/ParamImage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ondrix {

enum class StatusKind : uint8_t {
    ReceivedEdit, // "Part 3 Volume = 77 from the synth"
    FailedCheck,  // "A bulk dump failed its checksum and was ignored"
    Hint,         // what a refused gesture needs ("Comparing with the saved setup: ...")
    SongPosition, // the playing song's place; an empty text clears it
    MidiSystem,   // the state of the MIDI system and its ports
};

inline constexpr std::string_view kNoMidiSystem =
    "No MIDI system found (start JACK or PipeWire, or load the ALSA sequencer); MIDI ports are "
    "off";
inline constexpr std::string_view kMidiServerStopped =
    "The JACK server stopped: MIDI ports closed. Ondrix reconnects when it is back.";
inline constexpr std::string_view kMidiServerBack = "The JACK server is back: MIDI ports reopened.";
inline constexpr std::string_view kMidiSystemFound = "MIDI system found: MIDI ports are on.";

class StatusSink {
  public:
    virtual ~StatusSink() = default;
    virtual void ShowStatus(StatusKind kind, std::string_view text) = 0;
};

// What a message that passed its checks did: "Part 3 Volume = 77 from the
// synth", "Drum Setup 1 bulk dump from the synth", "XG System On from the
// synth: the setup was reset to the defaults". `image` is the image after
// the write.
std::string ReceivedEditText(const XgDecoded& d, const ParamImage& image, int synthFamily,
                             int synthModel);

// What a message that failed its checks was: "A bulk dump failed its
// checksum and was ignored", "A parameter change with a value out of range
// (Part 1 Rcv Pitch Bend = 100) was ignored". Empty for a message that did
// not fail (another device, a request, not XG).
std::string FailedCheckText(const XgDecoded& d, const ParamImage& image, int synthFamily);

} // namespace ondrix
