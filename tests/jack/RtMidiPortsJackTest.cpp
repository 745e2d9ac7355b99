// The MIDI ports against a real (dummy-driver) JACK server.

#include "jack/JackTest.h"
#include "midi/MidiErrors.h"
#include "platform/RtMidiPorts.h"
#include "support/CoreFixture.h"

#include <RtMidi.h>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;
using platform::FindDeviceEntry;
using platform::MidiApi;
using platform::PortList;
using platform::RtMidiPorts;
using Bytes = std::vector<uint8_t>;

constexpr auto kArrival = 3s; // generous: a loaded machine may lag many periods
constexpr auto kQuiet = 300ms;

class RtMidiPortsJack : public JackTest {
  protected:
    RtMidiPorts NewPorts() { return RtMidiPorts(MidiApi::Jack, errors); }
    static std::vector<Bytes> BytesOf(const std::vector<CapturedMessage>& got) {
        std::vector<Bytes> out;
        for (const auto& m : got) out.push_back(m.bytes);
        return out;
    }
    RecordingErrors errors;
    std::vector<int>& reported = errors.codes;
};

// What a separate JACK client sees, upper-cased and without the editor's own
// ports: the lists must show exactly this, in this order, after "NONE".
std::vector<std::string> SystemNames(RtMidi& midi) {
    std::vector<std::string> names{"NONE"};
    for (unsigned i = 0; i < midi.getPortCount(); ++i) {
        std::string n = midi.getPortName(i);
        if (n.rfind("Ondrix", 0) == 0) continue;
        std::transform(n.begin(), n.end(), n.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        names.push_back(n);
    }
    return names;
}

TEST_F(RtMidiPortsJack, DeviceListsStartWithNoneAndShowTheDevicesInUpperCase) {
    CaptureClient synthA("Synth A");
    CaptureClient synthB("Synth B");
    SourceClient keyboard("Keyboard");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    EXPECT_TRUE(reported.empty());

    RtMidiOut outputs(RtMidi::UNIX_JACK, "Lister");
    RtMidiIn inputs(RtMidi::UNIX_JACK, "Lister");
    EXPECT_EQ(ports.OutputList(), SystemNames(outputs));
    EXPECT_EQ(ports.InputList(), SystemNames(inputs));
    EXPECT_NE(FindDeviceEntry(ports.OutputList(), "SYNTH A:IN"), 0);
    EXPECT_NE(FindDeviceEntry(ports.OutputList(), "SYNTH B:IN"), 0);
    EXPECT_NE(FindDeviceEntry(ports.InputList(), "KEYBOARD:OUT"), 0);
    EXPECT_EQ(FindDeviceEntry(ports.OutputList(), "KEYBOARD:OUT"), 0); // a source is no output

    // With the editor's ports open, they still do not appear as devices.
    ASSERT_TRUE(ports.OpenMidiIn(FindDeviceEntry(ports.InputList(), "KEYBOARD:OUT") - 1));
    ASSERT_TRUE(
        ports.OpenMidiOut(FindDeviceEntry(ports.OutputList(), "SYNTH A:IN") - 1, OutPort::A));
    ports.FillDeviceLists();
    for (const auto* list : {&ports.InputList(), &ports.OutputList()})
        for (const auto& name : *list) EXPECT_EQ(name.find("ONDRIX"), std::string::npos) << name;
    EXPECT_TRUE(reported.empty());
}

TEST_F(RtMidiPortsJack, EachPortOpensCarriesTrafficAndCloses) {
    CaptureClient synthA("Synth A");
    CaptureClient synthB("Synth B");
    SourceClient keyboard("Keyboard");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    const int a = FindDeviceEntry(ports.OutputList(), synthA.DeviceName());
    const int b = FindDeviceEntry(ports.OutputList(), synthB.DeviceName());
    const int in = FindDeviceEntry(ports.InputList(), keyboard.DeviceName());
    ASSERT_TRUE(a && b && in);

    EXPECT_EQ(ports.SelectPort(PortList::OutA, a), a);
    EXPECT_EQ(ports.SelectPort(PortList::OutB, b), b);
    EXPECT_EQ(ports.SelectPort(PortList::In, in), in);
    EXPECT_TRUE(ports.IsOutputOpen(OutPort::A));
    EXPECT_TRUE(ports.IsOutputOpen(OutPort::B));
    EXPECT_TRUE(ports.IsInputOpen());

    ports.SendShort(OutPort::A, 0xB0, 7, 100);
    ports.SendShort(OutPort::B, 0xB1, 10, 64);
    keyboard.Send({0x90, 0x3C, 0x64});
    EXPECT_EQ(BytesOf(synthA.WaitFor(1, kArrival)), (std::vector<Bytes>{{0xB0, 7, 100}}));
    EXPECT_EQ(BytesOf(synthB.WaitFor(1, kArrival)), (std::vector<Bytes>{{0xB1, 10, 64}}));
    ASSERT_TRUE(ports.WaitForInput(kArrival));
    const auto taken = ports.TakeInput();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(Bytes(taken[0].Bytes().begin(), taken[0].Bytes().end()), (Bytes{0x90, 0x3C, 0x64}));

    // "NONE" closes; a closed port sends nothing and takes nothing in.
    EXPECT_EQ(ports.SelectPort(PortList::OutA, 0), 0);
    ports.CloseMidiOut(OutPort::B);
    ports.CloseMidiIn();
    EXPECT_FALSE(ports.IsOutputOpen(OutPort::A));
    EXPECT_FALSE(ports.IsOutputOpen(OutPort::B));
    EXPECT_FALSE(ports.IsInputOpen());
    synthA.Clear();
    synthB.Clear();
    ports.SendShort(OutPort::A, 0xB0, 7, 1);
    ports.SendShort(OutPort::B, 0xB1, 7, 1);
    EXPECT_EQ(ports.SendLong(OutPort::A, Bytes{0xF0, 0x43, 0x10, 0x4C, 0, 0, 4, 1, 0xF7}), kMidiOk);
    keyboard.Send({0x90, 0x3C, 0x64});
    EXPECT_TRUE(synthA.WaitQuiet(kQuiet).empty());
    EXPECT_TRUE(synthB.Messages().empty());
    EXPECT_TRUE(ports.TakeInput().empty());
    EXPECT_TRUE(reported.empty());
}

TEST_F(RtMidiPortsJack, AFailedOpenReportsItsCodeAndLeavesThePortClosed) {
    auto synth = std::make_unique<CaptureClient>("Synth A");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    const int entry = FindDeviceEntry(ports.OutputList(), "SYNTH A:IN");
    ASSERT_NE(entry, 0);
    const int beyond = static_cast<int>(ports.OutputList().size());

    // A device number past the list.
    EXPECT_FALSE(ports.OpenMidiOut(beyond - 1, OutPort::A));
    EXPECT_EQ(ports.SelectPort(PortList::In, static_cast<int>(ports.InputList().size())), 0);
    EXPECT_EQ(reported, (std::vector<int>{MIDIERR_BAD_DEVICE_ID, MIDIERR_BAD_DEVICE_ID}));
    EXPECT_EQ(MidiErrorText(reported.front()), "Bad Device ID! ");

    // A device that went away after the lists were filled; an open port is
    // closed first, so the failure leaves it closed rather than as it was.
    ASSERT_TRUE(ports.OpenMidiOut(entry - 1, OutPort::B));
    synth.reset();
    reported.clear();
    EXPECT_EQ(ports.SelectPort(PortList::OutB, entry), 0);
    EXPECT_FALSE(ports.IsOutputOpen(OutPort::B));
    EXPECT_EQ(reported, std::vector<int>{MIDIERR_BAD_DEVICE_ID});
}

TEST_F(RtMidiPortsJack, WithoutAServerTheListsReportDriverNotFound) {
    const std::string server = std::getenv("JACK_DEFAULT_SERVER");
    setenv("JACK_DEFAULT_SERVER", "ondrix-no-such-server", 1);
    {
        auto ports = NewPorts();
        ports.FillDeviceLists();
        EXPECT_EQ(ports.OutputList(), std::vector<std::string>{"NONE"});
        EXPECT_EQ(ports.InputList(), std::vector<std::string>{"NONE"});
        // Both lists stayed empty, so there is no device 0 to open.
        EXPECT_FALSE(ports.OpenMidiOut(0, OutPort::A));
        EXPECT_FALSE(ports.IsOutputOpen(OutPort::A));
        ports.SendShort(OutPort::A, 0x90, 60, 100); // skipped silently
    }
    setenv("JACK_DEFAULT_SERVER", server.c_str(), 1);
    EXPECT_EQ(reported,
              (std::vector<int>{MIDIERR_NO_DRIVER, MIDIERR_NO_DRIVER, MIDIERR_BAD_DEVICE_ID}));
    EXPECT_EQ(MidiErrorText(reported.front()), "Driver not found!");
}

TEST_F(RtMidiPortsJack, ShortAndLongMessagesArriveByteExact) {
    CaptureClient synth("Synth A");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(
        ports.OpenMidiOut(FindDeviceEntry(ports.OutputList(), "SYNTH A:IN") - 1, OutPort::A));

    Bytes longest(platform::kMaxLongMessage, 0x55);
    longest.front() = 0xF0;
    longest.back() = 0xF7;
    const Bytes masterVolume{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7};
    // Each short message has the length its status byte calls for.
    ports.SendShort(OutPort::A, 0x93, 0x3C, 0x64);
    ports.SendShort(OutPort::A, 0xC3, 0x05, 0x77);
    ports.SendShort(OutPort::A, 0xD3, 0x40, 0x77);
    ports.SendShort(OutPort::A, 0xE3, 0x00, 0x40);
    ports.SendShort(OutPort::A, 0xF6, 0x11, 0x22); // tune request
    ports.SendShort(OutPort::A, 0x3C, 0x64, 0x00); // no status: nothing sent
    EXPECT_EQ(ports.SendLong(OutPort::A, masterVolume), kMidiOk);
    EXPECT_EQ(ports.SendLong(OutPort::A, longest), kMidiOk);
    const std::vector<Bytes> expected{
        {0x93, 0x3C, 0x64}, {0xC3, 0x05}, {0xD3, 0x40}, {0xE3, 0x00, 0x40}, {0xF6},
        masterVolume,       longest};
    EXPECT_EQ(BytesOf(synth.WaitFor(expected.size(), kArrival)), expected);

    // One byte more would be dropped by RtMidi's JACK buffer without a word.
    synth.Clear();
    Bytes tooLong(platform::kMaxLongMessage + 1, 0x55);
    tooLong.front() = 0xF0;
    tooLong.back() = 0xF7;
    EXPECT_EQ(ports.SendLong(OutPort::A, tooLong), MIDIERR_NO_MEMORY);
    EXPECT_EQ(MidiErrorText(MIDIERR_NO_MEMORY), "Out of memory!");
    EXPECT_TRUE(synth.WaitQuiet(kQuiet).empty());
}

TEST_F(RtMidiPortsJack, ClosingAnOutputEndsTheNotesItLeftSounding) {
    CaptureClient synth("Synth A");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(
        ports.OpenMidiOut(FindDeviceEntry(ports.OutputList(), "SYNTH A:IN") - 1, OutPort::A));
    ports.SendShort(OutPort::A, 0x90, 60, 100);
    ports.SendShort(OutPort::A, 0x95, 64, 90);
    ports.SendShort(OutPort::A, 0x90, 62, 100);
    ports.SendShort(OutPort::A, 0x80, 62, 0);
    ASSERT_EQ(synth.WaitFor(4, kArrival).size(), 4u);
    synth.Clear();
    ports.CloseMidiOut(OutPort::A);
    EXPECT_EQ(BytesOf(synth.WaitQuiet(kQuiet)), (std::vector<Bytes>{{0x80, 60, 0}, {0x85, 64, 0}}));
}

TEST_F(RtMidiPortsJack, InputIsQueuedForTheOwnerWithSystemExclusiveWhole) {
    SourceClient keyboard("Keyboard");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(ports.OpenMidiIn(FindDeviceEntry(ports.InputList(), "KEYBOARD:OUT") - 1));
    std::atomic<int> wakeUps{0};
    ports.SetInputWakeUp([&] { ++wakeUps; });

    keyboard.Send({0x90, 0x3C, 0x64});
    keyboard.Send({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7});
    keyboard.Send({0xF8});
    keyboard.Send({0xC2, 0x05});
    std::vector<Bytes> got;
    const auto deadline = Clock::now() + kArrival;
    while (got.size() < 4 && Clock::now() < deadline) {
        ports.WaitForInput(100ms);
        for (const auto& m : ports.TakeInput())
            got.emplace_back(m.Bytes().begin(), m.Bytes().end());
    }
    EXPECT_EQ(got, (std::vector<Bytes>{{0x90, 0x3C, 0x64},
                                       {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7},
                                       {0xF8},
                                       {0xC2, 0x05}}));
    EXPECT_EQ(wakeUps.load(), 4);
}

} // namespace
} // namespace ondrix::test
