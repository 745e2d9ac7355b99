// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's ports on the platform layer (ALSA sequencer or JACK).

#include "panel/PanelPorts.h"
#include "platform/RtMidiPorts.h"

namespace ondrix {

// Implements the panel's port interface by forwarding to one platform port object that it holds.
// The output and input references it returns come from that object, so they must not be used after
// this one is destroyed. The list, selection and input calls that need more than a plain hand-over
// have their bodies in the source file.
class RtMidiPanelPorts final : public PanelPorts {
  public:
    RtMidiPanelPorts(platform::MidiApi api, MidiErrorReporter& errors) : ports_(api, errors) {}

    void FillDeviceLists() override { ports_.FillDeviceLists(); }
    bool MidiSystemPresent() override { return ports_.SystemAnswers(); }
    std::vector<std::string> DeviceList(PortList list) const override;
    int SelectPort(PortList list, int entry) override;
    MidiOutPort& Output(OutPort port) override { return ports_.Output(port); }
    MidiInPort& Input() override { return ports_.Input(InPort::In); }
    MidiInPort& SynthInput() override { return ports_.Input(InPort::Synth); }
    void SetInputWakeUp(std::function<void()> wake) override {
        ports_.SetInputWakeUp(std::move(wake));
    }
    std::vector<PanelInput> TakeInput() override;
    std::vector<PanelPortNotice> TakeNotices() override;

  private:
    platform::RtMidiPorts ports_;
};

} // namespace ondrix
