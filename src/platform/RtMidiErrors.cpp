// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RtMidiErrors.h"

#include "midi/MidiErrors.h"

namespace ondrix::platform {

int MidiErrorCodeFor(RtMidiError::Type type) {
    switch (type) {
    case RtMidiError::DEBUG_WARNING:
        return 0;
    // The calls made here warn only when the MIDI system is not there (JACK:
    // "server not running?"): its driver cannot start.
    case RtMidiError::WARNING:
    case RtMidiError::DRIVER_ERROR:
        return MIDIERR_NO_DRIVER;
    case RtMidiError::NO_DEVICES_FOUND:
    case RtMidiError::INVALID_DEVICE:
    case RtMidiError::INVALID_PARAMETER:
        return MIDIERR_BAD_DEVICE_ID;
    case RtMidiError::MEMORY_ERROR:
        return MIDIERR_NO_MEMORY;
    // RtMidi calls it invalid use to open what already has a connection.
    case RtMidiError::INVALID_USE:
        return MIDIERR_ALLOCATED;
    case RtMidiError::UNSPECIFIED:
    case RtMidiError::SYSTEM_ERROR:
    case RtMidiError::THREAD_ERROR:
        break;
    }
    return MIDIERR_UNEXPECTED;
}

} // namespace ondrix::platform
