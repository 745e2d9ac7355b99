// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/RtMidiPanelPorts.h"

namespace ondrix {

std::vector<PanelPortNotice> RtMidiPanelPorts::TakeNotices() {
    return ports_.TakeNotices();
}

std::vector<std::string> RtMidiPanelPorts::DeviceList(PortList list) const {
    return list == PortList::In ? ports_.InputList() : ports_.OutputList();
}

int RtMidiPanelPorts::SelectPort(PortList list, int entry) {
    return ports_.SelectPort(list, entry);
}

std::vector<std::vector<uint8_t>> RtMidiPanelPorts::TakeInput() {
    std::vector<std::vector<uint8_t>> out;
    for (const platform::ShortInput& in : ports_.TakeInput()) {
        const auto bytes = in.Bytes();
        out.emplace_back(bytes.begin(), bytes.end());
    }
    return out;
}

} // namespace ondrix
