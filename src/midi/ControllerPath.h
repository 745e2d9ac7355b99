// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The channel-message form of a part's edits (controllers, RPN and NRPN data
// entry, bank select, program change) and the controller test messages, as
// pure encoders. The editor core routes and sends what they return.

#include "midi/MidiPorts.h"
#include "model/ParamBinding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace ondrix {

struct ChannelMessage {
    uint8_t status;
    uint8_t data1;
    uint8_t data2; // 0 for the messages with one data byte

    friend constexpr bool operator==(const ChannelMessage&, const ChannelMessage&) = default;
};

// The messages of one edit. Within a file export, message i of a group is
// stamped t + i; a parameter-number group (RPN or NRPN with its data entry)
// leaves the export time at t + 2, any other group leaves it at t.
struct ControllerGroup {
    std::array<ChannelMessage, 3> messages{};
    int count = 0;
    bool parameterNumber = false;

    std::span<const ChannelMessage> Messages() const& {
        return {messages.data(), static_cast<std::size_t>(count)};
    }
    std::span<const ChannelMessage> Messages() const&& = delete;
};

// What a group needs besides the form and the value.
struct ControllerContext {
    int channel = 0;   // 0..15 on the part's port
    int drumKey = 0;   // NRPN LSB of the drum rows
    int bankMsb = 0;   // the part's raw Bank Select MSB
    int bankIndex = 0; // the part's bank as a bank-table row
};

// The group of a row's channel form (its record's `controller`); empty for a
// row without one. Data bytes are 7-bit: a Pitch Control below 64 (a
// negative bend range) sends 0.
ControllerGroup ControllerMessagesFor(const ControllerForm& form, int value,
                                      const ControllerContext& ctx);

// The test message of a controller source (0 MW .. 5 AC2) on a channel;
// std::nullopt for a source outside 0..5. ac1, ac2: the part's assignable
// controller numbers.
std::optional<ChannelMessage> TestControllerMessage(int source, int value, int channel, int ac1,
                                                    int ac2);

// Port and channel of a receive channel: 0-15 port A, 16-31 port B,
// 32 and above none.
struct ChannelRoute {
    OutPort port;
    int channel;
};
std::optional<ChannelRoute> RouteForReceiveChannel(int receiveChannel);

} // namespace ondrix
