// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/RtMidiPanelPorts.h"

namespace ondrix {
namespace {

platform::PortList ToPlatform(PortList list) {
    switch (list) {
    case PortList::In:
        return platform::PortList::In;
    case PortList::OutA:
        return platform::PortList::OutA;
    case PortList::OutB:
        break;
    }
    return platform::PortList::OutB;
}

PortList FromPlatform(platform::PortList list) {
    switch (list) {
    case platform::PortList::In:
        return PortList::In;
    case platform::PortList::OutA:
        return PortList::OutA;
    case platform::PortList::OutB:
        break;
    }
    return PortList::OutB;
}

PanelPortNotice::Kind KindOf(platform::PortNotice::Kind kind) {
    using K = platform::PortNotice::Kind;
    switch (kind) {
    case K::ServerLost:
        return PanelPortNotice::Kind::ServerLost;
    case K::DeviceMissing:
        return PanelPortNotice::Kind::DeviceMissing;
    case K::DeviceBack:
        return PanelPortNotice::Kind::DeviceBack;
    case K::DevicesChanged:
        break;
    }
    return PanelPortNotice::Kind::DevicesChanged;
}

} // namespace

std::vector<PanelPortNotice> RtMidiPanelPorts::TakeNotices() {
    std::vector<PanelPortNotice> out;
    for (const platform::PortNotice& n : ports_.TakeNotices())
        out.push_back({KindOf(n.kind), FromPlatform(n.list)});
    return out;
}

std::vector<std::string> RtMidiPanelPorts::DeviceList(PortList list) const {
    return list == PortList::In ? ports_.InputList() : ports_.OutputList();
}

int RtMidiPanelPorts::SelectPort(PortList list, int entry) {
    return ports_.SelectPort(ToPlatform(list), entry);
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
