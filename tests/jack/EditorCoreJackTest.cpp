// SPDX-License-Identifier: GPL-3.0-or-later
// The editor core on real JACK ports: edits and thru reach the devices.

#include "jack/CoreOnJack.h"

#include <vector>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;
using platform::FindDeviceEntry;
using platform::MidiApi;
using platform::PortList;
using platform::RtMidiPorts;

constexpr auto kArrival = 3s;
constexpr auto kQuiet = 300ms;

class EditorCoreJack : public CoreOnJack {
  protected:
    // The owner's side of the input: what arrived goes through the core,
    // as the program's event loop does it.
    void PumpInput(std::size_t messages) {
        std::size_t handled = 0;
        const auto deadline = Clock::now() + kArrival;
        while (handled < messages && Clock::now() < deadline) {
            ports->WaitForInput(50ms);
            for (const auto& in : ports->TakeInput()) {
                core.ReceiveMidi(in.Bytes(), in.from, in.passedOn);
                ++handled;
            }
        }
        ASSERT_EQ(handled, messages);
    }
};

TEST_F(EditorCoreJack, MasterVolumeEditArrivesByteExact) {
    core.SetParam(100, kRowMasterVolume, 0);
    core.State().deviceNumber = 3;
    core.SetParam(90, kRowMasterVolume, 0);
    EXPECT_EQ(BytesOf(synthA->WaitFor(2, kArrival)),
              (std::vector<Bytes>{B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7}),
                                  B({0xF0, 0x43, 0x13, 0x4C, 0x00, 0x00, 0x04, 90, 0xF7})}));
    EXPECT_TRUE(synthB->WaitQuiet(kQuiet).empty());
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(EditorCoreJack, APartOnReceiveChannel20SendsItsChannelMessagesToPortB) {
    core.State().ctrlMessages = 1;
    core.WorkImage()[img::Part(3) + part::kRcvChannel] = 20;
    core.SetParam(90, kRowVolume, 3); // Volume: controller 7
    core.SetParam(5, kRowProgram, 3); // Program Number: program change, one data byte
    EXPECT_EQ(BytesOf(synthB->WaitFor(2, kArrival)),
              (std::vector<Bytes>{B({0xB4, 0x07, 90}), B({0xC4, 5})}));
    EXPECT_TRUE(synthA->WaitQuiet(kQuiet).empty());
}

TEST_F(EditorCoreJack, ThruPlaysTheCurrentPart) {
    core.State().currentChannel = 20;
    core.SyncThru();
    keyboard->Send({0x90, 0x3C, 0x64});
    keyboard->Send({0xF6}); // system common: unchanged, on A
    PumpInput(2);
    EXPECT_EQ(BytesOf(synthB->WaitFor(1, kArrival)), std::vector<Bytes>{B({0x94, 0x3C, 0x64})});
    EXPECT_EQ(BytesOf(synthA->WaitFor(1, kArrival)), std::vector<Bytes>{B({0xF6})});

    // Receive channel off: unchanged, to A.
    synthA->Clear();
    synthB->Clear();
    core.State().currentChannel = 32;
    core.SyncThru();
    keyboard->Send({0x95, 0x40, 0x50});
    PumpInput(1);
    EXPECT_EQ(BytesOf(synthA->WaitFor(1, kArrival)), std::vector<Bytes>{B({0x95, 0x40, 0x50})});

    // Thru off: input is ignored.
    synthA->Clear();
    core.State().midiThru = 0;
    core.State().currentChannel = 2;
    core.SyncThru();
    keyboard->Send({0x90, 0x3C, 0x64});
    PumpInput(1);
    EXPECT_TRUE(synthA->WaitQuiet(kQuiet).empty());
    EXPECT_TRUE(synthB->Messages().empty());
    EXPECT_TRUE(errors.codes.empty());
}

} // namespace
} // namespace ondrix::test
