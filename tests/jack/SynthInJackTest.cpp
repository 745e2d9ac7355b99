// SPDX-License-Identifier: GPL-3.0-or-later
// The two inputs on the JACK harness: a keyboard plays into IN while the
// emulated XG device answers on SYNTH IN. XG data is taken from both; thru
// plays only what the keyboard sent.

#include "app/EditorCore.h"
#include "jack/JackTest.h"
#include "platform/RtMidiPorts.h"
#include "support/CoreFixture.h"
#include "support/XgEmulator.h"

#include <jack/jack.h>
#include <string>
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

class SynthInJack : public JackTest {
  protected:
    void SetUp() override {
        JackTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        emulator = std::make_unique<XgEmulator>(*FindSynthByConfig("MU80"), 0);
        keyboard = std::make_unique<SourceClient>("Keyboard");
        listener = std::make_unique<CaptureClient>("Listener");
        ports = std::make_unique<RtMidiPorts>(MidiApi::Jack, errors);
        ports->FillDeviceLists();
        auto open = [&](PortList list, const std::string& device) {
            const auto& names = list == PortList::OutA ? ports->OutputList() : ports->InputList();
            const int entry = FindDeviceEntry(names, device);
            ASSERT_NE(entry, 0) << device;
            ASSERT_EQ(ports->SelectPort(list, entry), entry) << device;
        };
        open(PortList::OutA, emulator->ToDevice());
        open(PortList::In, keyboard->DeviceName());
        open(PortList::SynthIn, emulator->FromDevice());
        // What output A plays is heard by the device and by a listener
        // connected beside it, as on a patchbay.
        jack_status_t status{};
        jack_client_t* patchbay = jack_client_open("Patchbay", JackNoStartServer, &status);
        ASSERT_NE(patchbay, nullptr);
        EXPECT_EQ(jack_connect(patchbay, "Ondrix:Out A", "Listener:in"), 0);
        jack_client_close(patchbay);

        core.SetOutPort(OutPort::A, &ports->Output(OutPort::A));
        core.SetInPort(&ports->Input(InPort::In));
        core.SetErrorReporter(&errors);
        core.State().midiThru = 1;
        core.State().currentChannel = 2;
    }

    struct Taken {
        Bytes bytes;
        InPort from;
    };
    // The owner's side of the inputs, as the program's event loop runs it.
    std::vector<Taken> Pump(std::size_t messages) {
        std::vector<Taken> taken;
        const auto deadline = Clock::now() + kArrival;
        while (taken.size() < messages && Clock::now() < deadline) {
            ports->WaitForInput(50ms);
            for (const auto& in : ports->TakeInput()) {
                core.ReceiveMidi(in.Bytes(), in.from);
                taken.push_back({Bytes(in.Bytes().begin(), in.Bytes().end()), in.from});
            }
        }
        return taken;
    }
    static std::vector<Bytes> From(const std::vector<Taken>& taken, InPort port) {
        std::vector<Bytes> out;
        for (const auto& t : taken)
            if (t.from == port) out.push_back(t.bytes);
        return out;
    }
    ParamImage DeviceImage() {
        return emulator->With([](XgDevice& d) { return d.Image(); });
    }

    RecordingErrors errors;
    std::unique_ptr<XgEmulator> emulator;
    std::unique_ptr<SourceClient> keyboard;
    std::unique_ptr<CaptureClient> listener;
    std::unique_ptr<RtMidiPorts> ports;
    EditorCore core;
};

TEST_F(SynthInJack, SystemExclusiveIsTakenFromEitherInputAndThruPlaysOnlyTheKeyboard) {
    const std::size_t volume = img::Part(2) + part::kVolume;
    const std::size_t pan = img::Part(5) + part::kPan;
    // The device's panel: a knob turned and a note of its own keyboard.
    const Bytes turned = emulator->With([&](XgDevice& d) { return d.TurnKnob(volume, 77); });
    emulator->Send(turned);
    emulator->Send({0x90, 0x40, 0x50});
    // The keyboard: a note, a controller, and an XG edit of its own.
    const Bytes keyboardEdit = XgParameterChange(0, {0x08, 0x05, 0x0E}, std::vector<uint8_t>{20});
    keyboard->Send({0x90, 0x3C, 0x64});
    keyboard->Send({0xB0, 0x07, 0x60});
    keyboard->Send(keyboardEdit);

    const auto taken = Pump(5);
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(From(taken, InPort::Synth), (std::vector<Bytes>{turned, {0x90, 0x40, 0x50}}));
    EXPECT_EQ(From(taken, InPort::In),
              (std::vector<Bytes>{{0x90, 0x3C, 0x64}, {0xB0, 0x07, 0x60}, keyboardEdit}));
    EXPECT_EQ(core.WorkImage()[volume], 77) << "from SYNTH IN";
    EXPECT_EQ(core.WorkImage()[pan], 20) << "from IN";

    // Thru: the keyboard's note and controller on the current part's
    // channel; the device's own note is not played back to it.
    EXPECT_EQ(BytesOf(listener->WaitFor(2, kArrival)),
              (std::vector<Bytes>{{0x92, 0x3C, 0x64}, {0xB2, 0x07, 0x60}}));
    EXPECT_EQ(listener->WaitQuiet(kQuiet).size(), 2u);
    EXPECT_TRUE(errors.codes.empty());
}

// A dump request on output A is answered on SYNTH IN while the keyboard
// plays on: the answer lands in the image, byte for byte the device's unit.
TEST_F(SynthInJack, AnAnswerOnSynthInArrivesWhileTheKeyboardPlays) {
    const XgUnit system = emulator->With([](XgDevice& d) {
        d.EditEveryUnit(4);
        return d.Units().front();
    });
    ASSERT_EQ(system.top, (XgAddress{0x00, 0x00, 0x00}));
    const Bytes request{0xF0, 0x43, 0x20, 0x4C, 0x00, 0x00, 0x00, 0xF7};
    ASSERT_EQ(ports->SendLong(OutPort::A, request), kMidiOk);
    for (int note = 0; note < 8; ++note)
        keyboard->Send({0x90, static_cast<uint8_t>(0x30 + note), 0x40});

    const auto taken = Pump(9);
    ASSERT_EQ(taken.size(), 9u);
    const auto answers = From(taken, InPort::Synth);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], emulator->With([&](XgDevice& d) { return d.UnitDump(system); }));
    EXPECT_EQ(From(taken, InPort::In).size(), 8u);
    const ParamImage device = DeviceImage();
    for (std::size_t i = 0; i < system.size; ++i)
        EXPECT_EQ(core.WorkImage()[system.imageOffset + i], device[system.imageOffset + i])
            << "system byte " << i;
    // Output A carried the request, then the keyboard's eight notes.
    const auto heard = listener->WaitFor(9, kArrival);
    ASSERT_EQ(heard.size(), 9u);
    EXPECT_EQ(heard.front().bytes, request);
    EXPECT_TRUE(errors.codes.empty());
}

} // namespace
} // namespace ondrix::test
