// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/ControllerPath.h"

#include "model/VoiceTables.h"

namespace ondrix {
namespace {

// Encodes edits as MIDI channel messages without sending or storing anything. The form's kind
// picks a case, Builder appends the messages, and the finished group is returned by value. Data
// bytes are masked, not clamped, so 128 becomes 0 and callers must bring values into range first.
// The test messages and the receive-channel split do not use Builder.
constexpr uint8_t Data(int v) {
    return static_cast<uint8_t>(v & 0x7F);
}
// The channel is cut to 0..15, so 16 would become 0; RouteForReceiveChannel does the split between
// ports beforehand.
constexpr uint8_t Status(int base, int channel) {
    return static_cast<uint8_t>(base | (channel & 0x0F));
}

struct Builder {
    ControllerGroup group;
    int channel;

    // The count is also the next free slot. The array holds three messages, so no form may append
    // more; Number fills it.
    void Cc(int number, int value) {
        group.messages[static_cast<std::size_t>(group.count++)] = {Status(0xB0, channel),
                                                                   Data(number), Data(value)};
    }
    // Parameter select (select MSB, select LSB controllers), then data entry.
    void Number(int msbCc, int lsbCc, int msb, int lsb, int value) {
        // The parameter must be selected before data entry (controller 6), or the value would go
        // to whichever parameter was selected last. Rpn(0, 0, 2) sends 101 0, 100 0, 6 2.
        Cc(msbCc, msb);
        Cc(lsbCc, lsb);
        Cc(6, value);
        group.parameterNumber = true;
    }
    void Rpn(int msb, int lsb, int value) { Number(101, 100, msb, lsb, value); }
    void Nrpn(int msb, int lsb, int value) { Number(99, 98, msb, lsb, value); }
};

} // namespace

ControllerGroup ControllerMessagesFor(const ControllerForm& form, int value,
                                      const ControllerContext& ctx) {
    Builder b{{}, ctx.channel};
    switch (form.kind) {
    case ControllerKind::Cc:
        b.Cc(form.number, value);
        break;
    case ControllerKind::CcSwitch:
        b.Cc(form.number, value != 0 ? 127 : 0);
        break;
    case ControllerKind::MonoPoly:
        b.Cc(value != 0 ? 127 : 126, 0);
        break;
    case ControllerKind::Rpn:
        b.Rpn(form.number, form.lsb, value);
        break;
    case ControllerKind::RpnFineTune:
        // Scales the value down to one data byte: 1024 gives 64, and 0..2047 fits 0..127.
        b.Rpn(form.number, form.lsb, value / 16);
        break;
    case ControllerKind::RpnBendRange:
        // The value is centred on 64, so 66 sends a range of 2.
        b.Rpn(form.number, form.lsb, value > 64 ? value - 64 : 0);
        break;
    case ControllerKind::Nrpn:
        b.Nrpn(form.number, form.lsb, value);
        break;
    case ControllerKind::NrpnDrumKey:
        b.Nrpn(form.number, ctx.drumKey, value);
        break;
    case ControllerKind::BankSelect: {
        b.Cc(0, ctx.bankMsb);
        int lsb = 0;
        // The index is checked before the table is read. A bank MSB of 126 or 127, or an index
        // outside the table, sends LSB 0.
        if (ctx.bankMsb < 126 && ctx.bankIndex >= 0 && ctx.bankIndex < kBanks)
            lsb = Bank(ctx.bankIndex).lsb;
        b.Cc(32, lsb);
        break;
    }
    case ControllerKind::ProgramChange:
        // Written directly because Cc would give it a control change status.
        b.group.messages[0] = {Status(0xC0, ctx.channel), Data(value), 0};
        b.group.count = 1;
        break;
    case ControllerKind::None:
        break;
    }
    return b.group;
}

std::optional<ChannelMessage> TestControllerMessage(int source, int value, int channel, int ac1,
                                                    int ac2) {
    switch (source) {
    case 0:
        return ChannelMessage{Status(0xB0, channel), 1, Data(value)};
    case 1:
        // The value goes into the high seven bits of the bend with the low ones 0, so 64 is the
        // centre.
        return ChannelMessage{Status(0xE0, channel), 0, Data(value)};
    case 2:
        return ChannelMessage{Status(0xD0, channel), Data(value), 0};
    case 3:
        // Polyphonic key pressure needs a note number; the test always uses 64.
        return ChannelMessage{Status(0xA0, channel), 64, Data(value)};
    case 4:
        return ChannelMessage{Status(0xB0, channel), Data(ac1), Data(value)};
    case 5:
        return ChannelMessage{Status(0xB0, channel), Data(ac2), Data(value)};
    default:
        return std::nullopt;
    }
}

std::optional<ChannelRoute> RouteForReceiveChannel(int receiveChannel) {
    if (receiveChannel < 0 || receiveChannel >= 32) return std::nullopt;
    if (receiveChannel < 16) return ChannelRoute{OutPort::A, receiveChannel};
    // Receive channel 20 becomes channel 4 on port B.
    return ChannelRoute{OutPort::B, receiveChannel - 16};
}

} // namespace ondrix
