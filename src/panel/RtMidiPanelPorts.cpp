// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/RtMidiPanelPorts.h"

namespace ondrix {

// Passes the panel's port calls on to the platform layer, serving the four port lists from its two
// device lists and turning its short inputs into byte vectors.
std::vector<PanelPortNotice> RtMidiPanelPorts::TakeNotices() {
    return ports_.TakeNotices();
}

std::vector<std::string> RtMidiPanelPorts::DeviceList(PortList list) const {
    const bool input = list == PortList::In || list == PortList::SynthIn;
    return input ? ports_.InputList() : ports_.OutputList();
}

int RtMidiPanelPorts::SelectPort(PortList list, int entry) {
    return ports_.SelectPort(list, entry);
}

std::vector<PanelInput> RtMidiPanelPorts::TakeInput() {
    std::vector<PanelInput> out;
    for (const platform::ShortInput& in : ports_.TakeInput()) {
        const auto bytes = in.Bytes();
        // The bytes are copied, so each message handed on owns its data.
        out.push_back({in.from, {bytes.begin(), bytes.end()}});
    }
    return out;
}

} // namespace ondrix
