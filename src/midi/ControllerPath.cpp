// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/ControllerPath.h"

#include "model/BindingRows.h"
#include "model/VoiceTables.h"

namespace ondrix {
namespace {

constexpr uint8_t Data(int v) {
    return static_cast<uint8_t>(v & 0x7F);
}
constexpr uint8_t Status(int base, int channel) {
    return static_cast<uint8_t>(base | (channel & 0x0F));
}

struct Builder {
    ControllerGroup group;
    int channel;

    void Cc(int number, int value) {
        group.messages[static_cast<std::size_t>(group.count++)] = {Status(0xB0, channel),
                                                                   Data(number), Data(value)};
    }
    // Parameter select (select MSB, select LSB controllers), then data entry.
    void Number(int msbCc, int lsbCc, int msb, int lsb, int value) {
        Cc(msbCc, msb);
        Cc(lsbCc, lsb);
        Cc(6, value);
        group.parameterNumber = true;
    }
    void Rpn(int msb, int lsb, int value) { Number(101, 100, msb, lsb, value); }
    void Nrpn(int msb, int lsb, int value) { Number(99, 98, msb, lsb, value); }
};

// Controller numbers of the rows sent as one control change.
struct SingleCc {
    int index;
    int controller;
};
constexpr std::array<SingleCc, 10> kSingleCc{{{kRowVolume, 7},
                                              {kRowPan, 10},
                                              {kRowFilterResonance, 71},
                                              {kRowFilterCutoff, 74},
                                              {kRowReverbSend, 91},
                                              {kRowChorusSend, 93},
                                              {kRowVariationSend, 94},
                                              {kRowPortamentoTime, 5},
                                              {kRowEgAttack, 73},
                                              {kRowEgRelease, 72}}};

// Rows sent as NRPN: index, NRPN MSB, NRPN LSB (-1: the drum key).
struct NrpnRow {
    int index;
    int msb;
    int lsb;
};
constexpr std::array<NrpnRow, 15> kNrpnRows{{{kRowVibratoRate, 1, 8},
                                             {kRowVibratoDepth, 1, 9},
                                             {kRowVibratoDelay, 1, 10},
                                             {kRowEgDecay, 1, 100},
                                             {kRowDrumLevel, 26, -1},
                                             {kRowDrumPitchFine, 25, -1},
                                             {kRowDrumPitchCoarse, 24, -1},
                                             {kRowDrumPan, 28, -1},
                                             {kRowDrumFilterResonance, 21, -1},
                                             {kRowDrumFilterCutoff, 20, -1},
                                             {kRowDrumReverbSend, 29, -1},
                                             {kRowDrumChorusSend, 30, -1},
                                             {kRowDrumVariationSend, 31, -1},
                                             {kRowDrumEgAttack, 22, -1},
                                             {kRowDrumEgDecay1, 23, -1}}};

} // namespace

ControllerGroup ControllerMessagesFor(int index, int value, const ControllerContext& ctx) {
    Builder b{{}, ctx.channel};
    for (const auto& row : kSingleCc)
        if (row.index == index) {
            b.Cc(row.controller, value);
            return b.group;
        }
    for (const auto& row : kNrpnRows)
        if (row.index == index) {
            b.Nrpn(row.msb, row.lsb < 0 ? ctx.drumKey : row.lsb, value);
            return b.group;
        }
    switch (index) {
    case kRowMasterTune:
        b.Rpn(0, 1, value / 16);
        break;
    case kRowTranspose:
        b.Rpn(0, 2, value);
        break;
    case kRowPortamentoSwitch:
        b.Cc(65, value != 0 ? 127 : 0);
        break;
    case kRowPitchControl:
        b.Rpn(0, 0, value > 64 ? value - 64 : 0);
        break;
    case kRowMonoPoly:
        if (value != 0)
            b.Cc(127, 0);
        else
            b.Cc(126, 0);
        break;
    case kRowBank: {
        b.Cc(0, ctx.bankMsb);
        int lsb = 0;
        if (ctx.bankMsb < 126 && ctx.bankIndex >= 0 && ctx.bankIndex < kBanks)
            lsb = Bank(ctx.bankIndex).lsb;
        b.Cc(32, lsb);
        break;
    }
    case kRowProgram:
        b.group.messages[0] = {Status(0xC0, ctx.channel), Data(value), 0};
        b.group.count = 1;
        break;
    default:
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
        return ChannelMessage{Status(0xE0, channel), 0, Data(value)};
    case 2:
        return ChannelMessage{Status(0xD0, channel), Data(value), 0};
    case 3:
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
    return ChannelRoute{OutPort::B, receiveChannel - 16};
}

} // namespace ondrix
