// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MIDI thru: where a message from the input port goes, and how it looks
// there, so that a keyboard always plays the part being edited.

#include "midi/MidiPorts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace ondrix {

struct ThruSend {
    OutPort port = OutPort::A;
    std::array<uint8_t, 3> bytes{};
    int size = 0;
    std::span<const uint8_t> Bytes() const {
        return {bytes.data(), static_cast<std::size_t>(size)};
    }
};

// The thru copy of `message` for the current part's receive channel:
// - channel messages (80-EF) go to port A for channels 0-15 and to port B
//   for 16-31 with the channel replaced by currentChannel mod 16, and to
//   port A unchanged when the part has no channel (32 or more);
// - system common and real-time messages (F1-FF) carry no channel and go to
//   port A unchanged, whatever the channel;
// - anything that is not a whole short message gives nothing.
std::optional<ThruSend> RouteThru(int currentChannel, std::span<const uint8_t> message);

} // namespace ondrix
