// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI ports against a real (dummy-driver) JACK server.

#include "jack/JackTest.h"
#include "midi/MidiErrors.h"
#include "platform/RtMidiPorts.h"
#include "support/CoreFixture.h"

#include <RtMidi.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <jack/jack.h>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;
using platform::FindDeviceEntry;
using platform::MidiApi;
using platform::PortList;
using platform::PortNotice;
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
    // Both lists come from one question to the server: one report.
    EXPECT_EQ(reported, (std::vector<int>{MIDIERR_NO_DRIVER, MIDIERR_BAD_DEVICE_ID}));
    EXPECT_EQ(MidiErrorText(reported.front()), "Driver not found!");
}

TEST_F(RtMidiPortsJack, ShortAndLongMessagesArriveByteExact) {
    CaptureClient synth("Synth A");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(
        ports.OpenMidiOut(FindDeviceEntry(ports.OutputList(), "SYNTH A:IN") - 1, OutPort::A));

    Bytes longest(platform::kMaxJackLongMessage, 0x55);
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

    // One byte more than a period carries is refused, not dropped.
    synth.Clear();
    Bytes tooLong(platform::kMaxJackLongMessage + 1, 0x55);
    tooLong.front() = 0xF0;
    tooLong.back() = 0xF7;
    EXPECT_EQ(ports.SendLong(OutPort::A, tooLong), MIDIERR_NO_MEMORY);
    EXPECT_EQ(MidiErrorText(MIDIERR_NO_MEMORY), "Out of memory!");
    EXPECT_TRUE(synth.WaitQuiet(kQuiet).empty());
}

// The server shows a new connection to the process callbacks a period or so
// after it was made; what is sent at once after the choice waits for it
// rather than being counted as reaching no device. Another client that came
// and went just before is what made the lag show.
TEST_F(RtMidiPortsJack, WhatIsSentAtOnceAfterTheChoiceIsDelivered) {
    CaptureClient synth("Synth A");
    constexpr int kRounds = 5;
    constexpr int kMessages = 16;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        {
            // A client of another process, connected to the device, then gone.
            RtMidiOut other(RtMidi::UNIX_JACK, "Other");
            other.openPort(0);
        }
        ASSERT_EQ(std::system("jack_lsp -c >/dev/null 2>&1"), 0);
        auto ports = NewPorts();
        ports.FillDeviceLists();
        ASSERT_TRUE(
            ports.OpenMidiOut(FindDeviceEntry(ports.OutputList(), "SYNTH A:IN") - 1, OutPort::A));
        for (int i = 0; i < kMessages; ++i)
            ports.SendShort(OutPort::A, 0xB0, 7, static_cast<uint8_t>(i));
        EXPECT_EQ(synth.WaitFor(kMessages, kArrival).size(), std::size_t{kMessages});
        ports.CloseMidiOut(OutPort::A);
        const auto traffic = ports.Traffic(OutPort::A);
        EXPECT_EQ(traffic.delivered, uint64_t{kMessages});
        EXPECT_EQ(traffic.undelivered, 0u);
        synth.Clear();
    }
    EXPECT_TRUE(reported.empty());
}

// A flood of XG parameter changes the owner does not read meanwhile: the
// notes among them all arrive, and the dumps that found no room are counted
// and reported once.
TEST_F(RtMidiPortsJack, NotesAmongAFloodOfSystemExclusiveAreNeverDropped) {
#if defined(__SANITIZE_THREAD__)
    // Under ThreadSanitizer a loaded machine makes our process callback miss
    // periods, and the server drops what a missed period held before we see
    // it: the count would measure the machine. The ports' threads are checked
    // by the other tests here.
    GTEST_SKIP() << "a throughput check, not run under ThreadSanitizer";
#endif
    SourceClient keyboard("Keyboard");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(ports.OpenMidiIn(FindDeviceEntry(ports.InputList(), "KEYBOARD:OUT") - 1));
    const Bytes change{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7};
    // A batch a period: more in one period than a slow (sanitised) process
    // callback gets through in time is lost by the server itself.
    constexpr int kBatches = 80;
    constexpr int kPerBatch = 100;
    int notes = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        for (int i = 0; i < kPerBatch; ++i) keyboard.Send(change);
        keyboard.Send({0x90, static_cast<uint8_t>(batch), 100});
        keyboard.Send({0x80, static_cast<uint8_t>(batch), 0});
        notes += 2;
        std::this_thread::sleep_for(8ms);
    }
    // Still not reading: only the counts are looked at (a slow machine may
    // take a while to pass the flood on) until they have settled.
    const auto deadline = Clock::now() + 10s;
    uint64_t dropped = 0;
    for (int still = 0; still < 5 && Clock::now() < deadline;) {
        std::this_thread::sleep_for(100ms);
        ports.TakeNotices();
        const uint64_t now = ports.DroppedInput();
        still = now != 0 && now == dropped ? still + 1 : 0;
        dropped = now;
    }
    int shortMessages = 0, sysEx = 0;
    for (const auto& in : ports.TakeInput()) ++(in.sysEx.empty() ? shortMessages : sysEx);
    EXPECT_EQ(shortMessages, notes);
    EXPECT_GT(ports.DroppedInput(), 0u) << "the flood was bigger than the queue";
    EXPECT_EQ(static_cast<uint64_t>(sysEx) + ports.DroppedInput(),
              static_cast<uint64_t>(kBatches * kPerBatch));
    EXPECT_EQ(reported, std::vector<int>{MIDIERR_NO_MEMORY}) << "told once";
}

uint64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// Messages handed over with their due times well before them, as the song
// player hands its messages over: each leaves at the frame of its due time
// one JACK period later, System Exclusive too, so the gaps between them are
// those between their due times. Read on the frames the sending client put
// them at (JACK's clock, the capture client's jack_frames_to_time).
TEST_F(RtMidiPortsJack, MessagesHandedOverAheadLeaveAtTheirDueFrameOnePeriodLater) {
    const char* periodText = std::getenv("ONDRIX_JACK_PERIOD");
    const char* rateText = std::getenv("ONDRIX_JACK_RATE");
    ASSERT_TRUE(periodText != nullptr && rateText != nullptr) << "the harness names its period";
    const double frameUs = 1e6 / std::atof(rateText);
    const double periodUs = frameUs * std::atof(periodText);
    CaptureClient synth("Synth A");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(
        ports.OpenMidiOut(FindDeviceEntry(ports.OutputList(), "SYNTH A:IN") - 1, OutPort::A));
    const Bytes volume{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 0x64, 0xF7};
    const Bytes pan{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x01, 0x0E, 0x20, 0xF7};
    const struct {
        uint64_t at; // microseconds after the first is due
        Bytes bytes;
    } rows[] = {
        {0, {0x90, 60, 100}}, {0, volume},            // at the same moment, behind the note
        {0, {0x90, 64, 100}}, {700, {0xB0, 1, 10}},   // within a period
        {5021, pan},          {5042, {0x80, 60, 0}},  // one frame later
        {12345, {0xC0, 5}},   {40000, {0x80, 64, 0}}, // many periods on
    };
    // A quarter of a second before the first is due: far more than the
    // handing over takes or a busy server's clock strays from the system's.
    const uint64_t first = MonotonicMicros() + 250000;
    // JACK's clock against the monotonic one: read between two readings of
    // the latter, the closest pair of many (a preemption between them would
    // shift every comparison below).
    int64_t jackAhead = 0;
    uint64_t closest = UINT64_MAX;
    for (int i = 0; i < 100; ++i) {
        const uint64_t before = MonotonicMicros();
        const auto jack = static_cast<int64_t>(jack_get_time());
        const uint64_t after = MonotonicMicros();
        if (after - before < closest) {
            closest = after - before;
            jackAhead = jack - static_cast<int64_t>((before + after) / 2);
        }
    }
    std::vector<Bytes> expected;
    for (const auto& r : rows) {
        const Bytes& b = r.bytes;
        if (b.front() == 0xF0) {
            ASSERT_EQ(ports.SendLongAt(OutPort::A, b, first + r.at), kMidiOk);
        } else {
            ASSERT_EQ(
                ports.SendShortAt(OutPort::A, b[0], b[1], b.size() > 2 ? b[2] : 0, first + r.at),
                kMidiOk);
        }
        expected.push_back(b);
    }
    const auto got = synth.WaitFor(expected.size(), kArrival);
    ASSERT_EQ(BytesOf(got), expected);
    // Each is as late as the first, to the nearest frame and the period as
    // long as the server's clock measures it in that cycle (a few per cent
    // off on a busy machine); and that is one period, never less, nor a
    // second period more (a server whose clock strays from the system's,
    // busy and unprivileged, shifts them all alike).
    const double tolerance = frameUs + periodUs / 10;
    auto lateness = [&](std::size_t i) {
        return static_cast<double>(got[i].jackUsecs) -
               static_cast<double>(static_cast<int64_t>(first + rows[i].at) + jackAhead);
    };
    const double offset = lateness(0);
    EXPECT_GE(offset, periodUs - tolerance);
    EXPECT_LT(offset, 2 * periodUs);
    for (std::size_t i = 1; i < got.size(); ++i) EXPECT_NEAR(lateness(i), offset, tolerance) << i;
    EXPECT_TRUE(reported.empty());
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
    // Each message wakes the owner; the port's notices (the connection) may too.
    EXPECT_GE(wakeUps.load(), 4);
}

// The editor's own lines in `jack_lsp`: its client's ports, nothing else.
std::vector<std::string> OwnPorts() {
    std::vector<std::string> own;
    for (const auto& line : JackLsp())
        if (line.rfind("Ondrix", 0) == 0) own.push_back(line);
    return own;
}

TEST_F(RtMidiPortsJack, OneClientWithItsFourPortsWhileAnyPortIsOpen) {
    CaptureClient synthA("Synth A");
    CaptureClient synthB("Synth B");
    const std::vector<std::string> four{"Ondrix:In", "Ondrix:Out A", "Ondrix:Out B",
                                        "Ondrix:Synth In"};
    auto ports = NewPorts();
    EXPECT_TRUE(OwnPorts().empty()) << "made, nothing asked of the server";
    ports.FillDeviceLists();
    EXPECT_TRUE(OwnPorts().empty()) << "the lists leave no client behind";
    const int a = FindDeviceEntry(ports.OutputList(), synthA.DeviceName());
    const int b = FindDeviceEntry(ports.OutputList(), synthB.DeviceName());
    ASSERT_TRUE(a && b);

    ASSERT_EQ(ports.SelectPort(PortList::OutA, a), a);
    EXPECT_EQ(OwnPorts(), four);
    ASSERT_EQ(ports.SelectPort(PortList::OutB, b), b);
    EXPECT_EQ(OwnPorts(), four) << "the second port joins the same client";
    ports.FillDeviceLists(); // read through the open client
    EXPECT_EQ(OwnPorts(), four);
    EXPECT_EQ(ports.SelectPort(PortList::OutA, 0), 0);
    EXPECT_EQ(OwnPorts(), four) << "still one port open";
    EXPECT_EQ(ports.SelectPort(PortList::OutB, 0), 0);
    EXPECT_TRUE(OwnPorts().empty()) << "gone with the last port";

    // Opened again, the client comes back under its name.
    ASSERT_EQ(ports.SelectPort(PortList::OutA, a), a);
    EXPECT_EQ(OwnPorts(), four);
    EXPECT_TRUE(reported.empty());
}

TEST_F(RtMidiPortsJack, TwentyKilobyteSystemExclusiveGoesBothWays) {
    CaptureClient synth("Synth A");
    SourceClient keyboard("Keyboard");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(
        ports.OpenMidiOut(FindDeviceEntry(ports.OutputList(), synth.DeviceName()) - 1, OutPort::A));
    ASSERT_TRUE(ports.OpenMidiIn(FindDeviceEntry(ports.InputList(), keyboard.DeviceName()) - 1));

    // Out: whole and byte exact, between short messages in their order.
    Bytes dump(20 * 1024);
    for (std::size_t i = 0; i < dump.size(); ++i) dump[i] = static_cast<uint8_t>(i % 128);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    ports.SendShort(OutPort::A, 0xB0, 7, 1);
    EXPECT_EQ(ports.SendLong(OutPort::A, dump), kMidiOk);
    ports.SendShort(OutPort::A, 0xB0, 7, 2);
    EXPECT_EQ(BytesOf(synth.WaitFor(3, kArrival)),
              (std::vector<Bytes>{{0xB0, 7, 1}, dump, {0xB0, 7, 2}}));

    // In: the dump passes the input by, and the note behind it arrives.
    keyboard.Send(dump);
    keyboard.Send({0x90, 0x3C, 0x64});
    ASSERT_TRUE(ports.WaitForInput(kArrival));
    const auto taken = ports.TakeInput();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(Bytes(taken[0].Bytes().begin(), taken[0].Bytes().end()), (Bytes{0x90, 0x3C, 0x64}));
    EXPECT_TRUE(reported.empty());
}

// Waits for the notices until one of `kind` is among them.
std::vector<PortNotice> WaitForNotice(RtMidiPorts& ports, PortNotice::Kind kind) {
    std::vector<PortNotice> all;
    const auto deadline = Clock::now() + kArrival;
    while (Clock::now() < deadline) {
        for (auto& n : ports.TakeNotices()) all.push_back(std::move(n));
        for (const auto& n : all)
            if (n.kind == kind) return all;
        std::this_thread::sleep_for(10ms);
    }
    return all;
}

bool Has(const std::vector<PortNotice>& notices, PortNotice::Kind kind, PortList list) {
    return std::any_of(notices.begin(), notices.end(),
                       [&](const PortNotice& n) { return n.kind == kind && n.list == list; });
}

TEST_F(RtMidiPortsJack, AVanishedDeviceIsMissingAndFollowedWhenItComesBack) {
    auto synth = std::make_unique<CaptureClient>("Synth A");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(
        ports.OpenMidiOut(FindDeviceEntry(ports.OutputList(), "SYNTH A:IN") - 1, OutPort::A));
    ports.SendShort(OutPort::A, 0xB0, 7, 1);
    ASSERT_EQ(synth->WaitFor(1, kArrival).size(), 1u);

    // Its port unregistered under a send: the port says so and stays open.
    synth.reset();
    const auto missing = WaitForNotice(ports, PortNotice::Kind::DeviceMissing);
    ASSERT_TRUE(Has(missing, PortNotice::Kind::DeviceMissing, PortList::OutA));
    EXPECT_TRUE(ports.IsOutputOpen(OutPort::A));
    ports.SendShort(OutPort::A, 0xB0, 7, 2); // lost: nothing to take it

    // Back under the same name: connected again, the next sends arrive.
    std::this_thread::sleep_for(500ms);
    synth = std::make_unique<CaptureClient>("Synth A");
    const auto back = WaitForNotice(ports, PortNotice::Kind::DeviceBack);
    ASSERT_TRUE(Has(back, PortNotice::Kind::DeviceBack, PortList::OutA));
    ports.SendShort(OutPort::A, 0xB0, 7, 3);
    EXPECT_EQ(BytesOf(synth->WaitFor(1, kArrival)), (std::vector<Bytes>{{0xB0, 7, 3}}));
    ports.CloseMidiOut(OutPort::A);
    const auto traffic = ports.Traffic(OutPort::A);
    EXPECT_EQ(traffic.delivered, 2u);
    EXPECT_EQ(traffic.undelivered, 1u);
    EXPECT_TRUE(reported.empty()) << "a missing device is no MIDI error";
}

TEST_F(RtMidiPortsJack, ADeviceDisconnectedByHandIsMissingAndLeftDisconnected) {
    CaptureClient synth("Synth A");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(
        ports.OpenMidiOut(FindDeviceEntry(ports.OutputList(), "SYNTH A:IN") - 1, OutPort::A));
    ASSERT_EQ(std::system("jack_disconnect 'Ondrix:Out A' 'Synth A:in'"), 0);
    ASSERT_TRUE(Has(WaitForNotice(ports, PortNotice::Kind::DeviceMissing),
                    PortNotice::Kind::DeviceMissing, PortList::OutA));
    // Another device appearing is no reason to take the connection back.
    CaptureClient other("Synth B");
    ports.SendShort(OutPort::A, 0xB0, 7, 1);
    EXPECT_TRUE(synth.WaitQuiet(kQuiet).empty());
    EXPECT_FALSE(Has(ports.TakeNotices(), PortNotice::Kind::DeviceBack, PortList::OutA));
}

} // namespace
} // namespace ondrix::test

namespace ondrix::test {
namespace {

// Connections made by others (a patchbay) to the editor's input ports are
// taken as JACK mixes them: what every connected source sends comes in,
// tagged with the port it came in on.
TEST_F(RtMidiPortsJack, AnyNumberOfConnectionsToTheInputPortsAreTakenIn) {
    SourceClient keyboard("Keyboard");
    SourceClient synth("Synth");
    SourceClient third("Pad");
    SourceClient module("Module");
    auto ports = NewPorts();
    ports.FillDeviceLists();
    ASSERT_TRUE(ports.OpenMidiIn(FindDeviceEntry(ports.InputList(), "KEYBOARD:OUT") - 1));
    ASSERT_TRUE(
        ports.OpenMidiIn(FindDeviceEntry(ports.InputList(), "MODULE:OUT") - 1, InPort::Synth));
    jack_status_t status{};
    jack_client_t* patchbay = jack_client_open("Patchbay", JackNoStartServer, &status);
    ASSERT_NE(patchbay, nullptr);
    EXPECT_EQ(jack_connect(patchbay, "Synth:out", "Ondrix:In"), 0);
    EXPECT_EQ(jack_connect(patchbay, "Pad:out", "Ondrix:In"), 0);
    EXPECT_EQ(jack_connect(patchbay, "Pad:out", "Ondrix:Synth In"), 0);
    jack_client_close(patchbay);

    keyboard.Send({0x90, 0x3C, 0x64});
    synth.Send({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7});
    third.Send({0xB0, 0x07, 0x50});
    module.Send({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 0x40, 0xF7});
    std::array<std::vector<Bytes>, 2> got;
    const auto deadline = Clock::now() + kArrival;
    while (got[0].size() + got[1].size() < 5 && Clock::now() < deadline) {
        ports.WaitForInput(100ms);
        for (const auto& m : ports.TakeInput())
            got[static_cast<std::size_t>(m.from)].emplace_back(m.Bytes().begin(), m.Bytes().end());
    }
    // In the order of their status bytes, which differ (a whole-vector
    // comparison here trips g++ 12's overread warning at -O3).
    for (auto& messages : got)
        std::sort(messages.begin(), messages.end(), [](const Bytes& a, const Bytes& b) {
            return (a.empty() ? 0 : a[0]) < (b.empty() ? 0 : b[0]);
        });
    EXPECT_EQ(got[0], (std::vector<Bytes>{{0x90, 0x3C, 0x64},
                                          {0xB0, 0x07, 0x50},
                                          {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7}}));
    EXPECT_EQ(got[1], (std::vector<Bytes>{{0xB0, 0x07, 0x50},
                                          {0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 0x40, 0xF7}}));
    EXPECT_TRUE(reported.empty());
}

} // namespace
} // namespace ondrix::test
