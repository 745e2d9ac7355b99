// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/Thru.h"

#include <algorithm>

namespace ondrix {

// Checks that a message is a whole short one, copies it and, for channel messages, rewrites port
// and channel to match the current part. Nothing is kept between calls.
std::optional<ThruSend> RouteThru(int currentChannel, std::span<const uint8_t> message) {
    if (message.empty()) return std::nullopt;
    const uint8_t status = message.front();
    if (status < 0x80 || status == 0xF0 || status == 0xF7) return std::nullopt;
    const int size = ShortMessageLength(status);
    if (message.size() < static_cast<std::size_t>(size)) return std::nullopt;

    ThruSend send;
    send.size = size;
    // Bytes beyond the message's own length are left behind.
    std::copy_n(message.begin(), size, send.bytes.begin());
    if (status >= 0xF0 || currentChannel < 0 || currentChannel >= 32) return send;
    send.port = currentChannel < 16 ? OutPort::A : OutPort::B;
    // For channel 18, a status of 93 becomes 92 on port B.
    send.bytes[0] = static_cast<uint8_t>((status & 0xF0) | (currentChannel % 16));
    return send;
}

} // namespace ondrix
