// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The MIDI ports as the panel's port lists see them: the device names to
// offer, the choice of a device for the two inputs (IN and SYNTH IN) and the
// two outputs, and the
// port objects the editor core sends to. The program uses the platform layer;
// tests use recording ports.

#include "midi/MidiPorts.h"
#include "platform/PortNotices.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ondrix {

// The port lists and what the MIDI system said about the ports since it was
// last asked, as the platform layer names them.
using PortList = platform::PortList;
using PanelPortNotice = platform::PortNotice;

// One message that came in, and the input it came from.
struct PanelInput {
    InPort from = InPort::In;
    std::vector<uint8_t> bytes;
};

class PanelPorts {
  public:
    virtual ~PanelPorts() = default;

    // Asks the MIDI system for its devices again.
    virtual void FillDeviceLists() = 0;
    // Whether the MIDI system answers now; asks quietly (no error is
    // reported), for watching for one that is gone.
    virtual bool MidiSystemPresent() { return true; }
    // The entries of a port list: "NONE", then the device names in upper
    // case, in the order the system numbers them (IN and SYNTH IN offer the
    // same devices, as OUT A and OUT B do).
    virtual std::vector<std::string> DeviceList(PortList list) const = 0;
    // Entry k >= 1 opens device k - 1 for the port (an open device of the
    // same port is closed first, an input is started); entry 0 or a failed
    // open (reported by the ports) leaves the port closed. Returns the entry
    // now selected.
    virtual int SelectPort(PortList list, int entry) = 0;
    // The core's view of the ports; they stay valid for the ports' life.
    virtual MidiOutPort& Output(OutPort port) = 0;
    virtual MidiInPort& Input() = 0;
    virtual MidiInPort& SynthInput() = 0;

    // MIDI input: `wake` may be called on any thread when messages arrive;
    // TakeInput hands them over on the panel's thread, both inputs' in the
    // order they came.
    virtual void SetInputWakeUp(std::function<void()> wake) { (void)wake; }
    virtual std::vector<PanelInput> TakeInput() { return {}; }
    // Notices, taken on the panel's thread (woken as for input).
    virtual std::vector<PanelPortNotice> TakeNotices() { return {}; }
};

} // namespace ondrix
