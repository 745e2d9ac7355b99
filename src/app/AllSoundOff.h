// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's "all sound off": silences every channel of both output ports
// and returns the controller test positions and the controller wheel to rest.
// Stopping playback does the same.

namespace ondrix {

class EditorCore;

// On each of the 16 channels of port A, then of port B: control changes 120
// (all sound off), 121 (reset all controllers) and 123 (all notes off), value
// 0, in that order; nothing to a closed port. Then every receive channel's
// ctrlTestValues go back to their start values and the controller wheel is
// redrawn.
void SendAllSoundOff(EditorCore& core);

} // namespace ondrix
