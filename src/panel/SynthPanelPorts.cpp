// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/SynthPanelPorts.h"

namespace ondrix {

// Puts the synth beside the MIDI devices by giving each output a Route, which sends to the synth
// while its pointer is set and to the device otherwise. Callers hold the Route itself, so
// SelectPort can change the target without handing out a new port. Replies from a synth on the
// first output are added to the device input in TakeInput and use the same wake-up function.
SynthPanelPorts::SynthPanelPorts(std::unique_ptr<PanelPorts> midi, StartSynth start)
    : midi_(std::move(midi)), start_(std::move(start)) {
    for (OutPort p : {OutPort::A, OutPort::B}) {
        Route& o = outputs_[static_cast<std::size_t>(p)];
        o.device = &midi_->Output(p);
        o.port = p;
    }
    input_.device = &midi_->Input();
    input_.synthOnA = &outputs_[0];
}

void SynthPanelPorts::SetInputWakeUp(std::function<void()> wake) {
    // A copy is kept because SelectPort needs it for a synth chosen later.
    wake_ = wake;
    midi_->SetInputWakeUp(std::move(wake));
    if (outputs_[0].synth) outputs_[0].synth->SetReplyWakeUp(wake_);
}

std::vector<PanelInput> SynthPanelPorts::TakeInput() {
    auto in = midi_->TakeInput();
    // The synth on OUT A answers as a device on IN would.
    if (outputs_[0].synth)
        for (auto& reply : outputs_[0].synth->TakeReplies())
            in.push_back({InPort::In, std::move(reply)});
    return in;
}

std::vector<std::string> SynthPanelPorts::DeviceList(PortList list) const {
    std::vector<std::string> names = midi_->DeviceList(list);
    if (list == PortList::OutA || list == PortList::OutB) names.emplace_back(kSynthPortName);
    return names;
}

int SynthPanelPorts::SynthEntry() const {
    // DeviceList adds the synth after the devices, so its entry equals their list's size: "NONE"
    // and two devices make 3 entries, 0 to 2, and the synth is entry 3.
    return static_cast<int>(midi_->DeviceList(PortList::OutA).size());
}

int SynthPanelPorts::SelectPort(PortList list, int entry) {
    if (list == PortList::In || list == PortList::SynthIn) return midi_->SelectPort(list, entry);
    Route& o = outputs_[list == PortList::OutA ? 0 : 1];
    if (list == PortList::OutA && o.synth) {
        o.synth->SetReplyWakeUp({});
        o.synth->TakeReplies(); // answers to requests of before
    }
    if (entry != SynthEntry()) {
        o.synth = nullptr;
        return midi_->SelectPort(list, entry);
    }
    midi_->SelectPort(list, 0);
    o.synth = start_ ? start_() : nullptr;
    if (list == PortList::OutA && o.synth) o.synth->SetReplyWakeUp(wake_);
    // A synth that did not start leaves the output at entry 0, with its device already closed.
    return o.synth ? entry : 0;
}

int SynthPanelPorts::Route::SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    if (!synth) return device->SendShort(status, data1, data2);
    return synth::SynthOutPort(*synth, port).SendShort(status, data1, data2);
}

int SynthPanelPorts::Route::SendLong(std::span<const uint8_t> message) {
    if (!synth) return device->SendLong(message);
    return synth::SynthOutPort(*synth, port).SendLong(message);
}

} // namespace ondrix
