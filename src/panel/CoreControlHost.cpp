// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/CoreControlHost.h"

#include "midi/ControllerPath.h"
#include "model/ParamImage.h"
#include "model/ParamNames.h"

namespace ondrix {

int16_t CoreControlHost::GetParam(const ParamBinding& b, int part) const {
    return core_.GetParam(b, part);
}

// Reads the same binding and part as GetParam, but from the default image instead of the core's
// current values.
int16_t CoreControlHost::GetDefault(const ParamBinding& b, int part) const {
    return core_.GetParam(DefaultImage(), b, part);
}

void CoreControlHost::SetParam(int value, const ParamBinding& b, int part) {
    core_.SetParam(value, b, part);
}

std::string CoreControlHost::ParamNameOf(const ParamBinding& b, int part) const {
    return RowControlName(b.index, part, core_.State(), core_.WorkImage());
}

void CoreControlHost::SendPartShort(uint8_t status, uint8_t data1, uint8_t data2) {
    const auto route = RouteForReceiveChannel(core_.State().currentChannel);
    if (!route) return;
    MidiOutPort* port = core_.OutPortHandle(route->port);
    // A missing or closed port drops the message quietly; only a failed send on an open port is
    // reported.
    if (port == nullptr || !port->IsOpen()) return;
    // Keeps the message kind and replaces the caller's channel: status 0x90 on route channel 3
    // goes out as 0x93.
    const auto channelled = static_cast<uint8_t>((status & 0xF0) | (route->channel & 0x0F));
    const int code = port->SendShort(channelled, data1, data2);
    if (code != kMidiOk && errors_ != nullptr) errors_->ReportMidiError(code);
}

} // namespace ondrix
