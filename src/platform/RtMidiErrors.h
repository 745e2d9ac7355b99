// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RtMidi's failures in terms of the MIDI error box's codes.

#include <RtMidi.h>

namespace ondrix::platform {

// The error code for a failure RtMidi reported; 0 for what is not a failure
// (debug warnings).
int MidiErrorCodeFor(RtMidiError::Type type);

} // namespace ondrix::platform
