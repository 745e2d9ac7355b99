// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI ports with the built-in synth beside the devices: the OUT A and
// OUT B lists end with "ONDRIX SYNTH" (port A plays parts 1-16, port B parts
// 17-32). Choosing it closes the device of that output and starts the synth
// if it is not sounding yet; everything else goes to the MIDI ports as before.

#include "panel/PanelPorts.h"
#include "synth/XgSynth.h"

#include <array>
#include <functional>
#include <memory>
#include <string_view>

namespace ondrix {

inline constexpr std::string_view kSynthPortName = "ONDRIX SYNTH";

class SynthPanelPorts final : public PanelPorts {
  public:
    // `start` starts the synth (once; later calls return it again) or says
    // why it cannot and returns null.
    using StartSynth = std::function<synth::XgSynth*()>;
    SynthPanelPorts(std::unique_ptr<PanelPorts> midi, StartSynth start);

    void FillDeviceLists() override { midi_->FillDeviceLists(); }
    bool MidiSystemPresent() override { return midi_->MidiSystemPresent(); }
    std::vector<std::string> DeviceList(PortList list) const override;
    int SelectPort(PortList list, int entry) override;
    MidiOutPort& Output(OutPort port) override { return outputs_[static_cast<std::size_t>(port)]; }
    // The synth on OUT A answers requests as a device does: its answers come
    // in with the input, which counts as open while it is chosen there.
    MidiInPort& Input() override { return input_; }
    MidiInPort& SynthInput() override { return midi_->SynthInput(); }
    void SetInputWakeUp(std::function<void()> wake) override;
    std::vector<PanelInput> TakeInput() override;
    std::vector<PanelPortNotice> TakeNotices() override { return midi_->TakeNotices(); }

    // The entry of "ONDRIX SYNTH" in the output lists.
    int SynthEntry() const;
    bool SynthChosen(OutPort port) const {
        return outputs_[static_cast<std::size_t>(port)].synth != nullptr;
    }

  private:
    // Sends to the device of the output, or to the synth when it is chosen.
    struct Route final : MidiOutPort {
        MidiOutPort* device = nullptr;
        synth::XgSynth* synth = nullptr;
        OutPort port = OutPort::A;
        bool IsOpen() const override { return synth != nullptr || device->IsOpen(); }
        bool Paced() const override { return synth == nullptr && device->Paced(); }
        int SendShort(uint8_t status, uint8_t data1, uint8_t data2) override;
        int SendLong(std::span<const uint8_t> message) override;
    };

    struct InRoute final : MidiInPort {
        MidiInPort* device = nullptr;
        const Route* synthOnA = nullptr;
        bool IsOpen() const override { return synthOnA->synth != nullptr || device->IsOpen(); }
    };

    std::unique_ptr<PanelPorts> midi_;
    StartSynth start_;
    std::array<Route, 2> outputs_{};
    InRoute input_;
    std::function<void()> wake_;
};

} // namespace ondrix
