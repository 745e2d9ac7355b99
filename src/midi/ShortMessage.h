#pragma once
// Short MIDI messages: how many bytes belong to a status byte.

#include <cstdint>

namespace ondrix {

// Bytes of the message that starts with `status`, status included: 3 for
// note, key pressure, controller and pitch bend, 2 for program change and
// channel pressure, and by type for the system messages. 0 for anything that
// cannot start a short message: data bytes, F0 (System Exclusive) and F7.
constexpr int ShortMessageSize(uint8_t status) {
    if (status < 0x80) return 0;
    if (status < 0xF0) return (status & 0xE0) == 0xC0 ? 2 : 3;
    switch (status) {
    case 0xF0:
    case 0xF7:
        return 0;
    case 0xF1: // MTC quarter frame
    case 0xF3:
        return 2; // song select
    case 0xF2:
        return 3; // song position
    default:
        return 1; // tune request, real-time, undefined system codes
    }
}

// Real-time (F8-FF) and system common (F1-F6) messages carry no channel.
constexpr bool IsSystemMessage(uint8_t status) {
    return status >= 0xF0;
}

} // namespace ondrix
