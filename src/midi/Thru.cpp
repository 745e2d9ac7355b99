#include "midi/Thru.h"

#include "app/EditorCore.h"

#include <algorithm>

namespace ondrix {

std::optional<ThruSend> RouteThru(int currentChannel, std::span<const uint8_t> message) {
    if (message.empty()) return std::nullopt;
    const uint8_t status = message.front();
    if (status < 0x80 || status == 0xF0 || status == 0xF7) return std::nullopt;
    const int size = ShortMessageLength(status);
    if (message.size() < static_cast<std::size_t>(size)) return std::nullopt;

    ThruSend send;
    send.size = size;
    std::copy_n(message.begin(), size, send.bytes.begin());
    if (status >= 0xF0 || currentChannel < 0 || currentChannel >= 32) return send;
    send.port = currentChannel < 16 ? OutPort::A : OutPort::B;
    send.bytes[0] = static_cast<uint8_t>((status & 0xF0) | (currentChannel % 16));
    return send;
}

void EditorCore::ReceiveMidi(std::span<const uint8_t> message) {
    if (state_.midiThru == 1) ThruMessage(message);
}

void EditorCore::ThruMessage(std::span<const uint8_t> message) {
    const auto send = RouteThru(state_.currentChannel, message);
    if (!send) return;
    const auto bytes = send->Bytes();
    DeliverChannel(send->port, ChannelMessage{bytes[0], bytes.size() > 1 ? bytes[1] : uint8_t{0},
                                              bytes.size() > 2 ? bytes[2] : uint8_t{0}});
}

} // namespace ondrix
