// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor core on real JACK ports: synth A on output A, synth B on output
// B, a keyboard on the input; the core sends and listens through them.

#include "app/EditorCore.h"
#include "jack/JackTest.h"
#include "platform/RtMidiPorts.h"
#include "support/CoreFixture.h"

#include <memory>

namespace ondrix::test {

class CoreOnJack : public JackTest {
  protected:
    void SetUp() override {
        JackTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        synthA = std::make_unique<CaptureClient>("Synth A");
        synthB = std::make_unique<CaptureClient>("Synth B");
        keyboard = std::make_unique<SourceClient>("Keyboard");
        ports = std::make_unique<platform::RtMidiPorts>(platform::MidiApi::Jack, errors);
        ASSERT_TRUE(Choose(platform::PortList::OutA, *synthA));
        ASSERT_TRUE(Choose(platform::PortList::OutB, *synthB));
        ASSERT_NE(ports->SelectPort(
                      platform::PortList::In,
                      platform::FindDeviceEntry(ports->InputList(), keyboard->DeviceName())),
                  0);
        core.SetOutPort(OutPort::A, &ports->Output(OutPort::A));
        core.SetOutPort(OutPort::B, &ports->Output(OutPort::B));
        core.SetInPort(&ports->Input());
        core.SetErrorReporter(&errors);
    }

    // Connects the output list's port to `device`, as a user's choice in
    // the panel; whether it opened.
    bool Choose(platform::PortList list, CaptureClient& device) {
        ports->FillDeviceLists();
        return ports->SelectPort(
                   list, platform::FindDeviceEntry(ports->OutputList(), device.DeviceName())) != 0;
    }

    RecordingErrors errors;
    std::unique_ptr<CaptureClient> synthA, synthB;
    std::unique_ptr<SourceClient> keyboard;
    std::unique_ptr<platform::RtMidiPorts> ports;
    EditorCore core;
};

} // namespace ondrix::test
