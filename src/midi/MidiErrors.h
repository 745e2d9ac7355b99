// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI error box: its title and the text for each error code. The codes
// keep the numbers of the classic multimedia MIDI interface, so that a port
// layer on any MIDI system maps its failures onto the same texts.

#include <string_view>

namespace ondrix {

inline constexpr std::string_view kMidiErrorTitle = "MIDI ERROR";

inline constexpr int MIDIERR_UNEXPECTED = 1; // no text of its own
inline constexpr int MIDIERR_BAD_DEVICE_ID = 2;
inline constexpr int MIDIERR_NOT_ENABLED = 3;
inline constexpr int MIDIERR_ALLOCATED = 4;
inline constexpr int MIDIERR_INVALID_HANDLE = 5;
inline constexpr int MIDIERR_NO_DRIVER = 6;
inline constexpr int MIDIERR_NO_MEMORY = 7;
inline constexpr int MIDIERR_STILL_PLAYING = 65;
inline constexpr int MIDIERR_NO_MAPPER = 66;
inline constexpr int MIDIERR_NOT_READY = 67;
inline constexpr int MIDIERR_NO_DEVICE = 68;

// The box text for a code; "Unexpected error!" for every code without one.
std::string_view MidiErrorText(int code);

} // namespace ondrix
