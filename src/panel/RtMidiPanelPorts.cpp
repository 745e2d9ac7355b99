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

} // namespace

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
