// SPDX-License-Identifier: GPL-3.0-or-later
// Thru on real JACK ports: a keyboard's notes and controllers reach Out A or
// Out B in the very period they came in on In, never waiting for the owner,
// re-channelled to the current part; none is lost among a flood of XG edits;
// and the notes thru left sounding end when the output closes or changes.

#include "jack/CoreOnJack.h"
#include "midi/RecordingPort.h"

#include <thread>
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

class ThruJack : public CoreOnJack {
  protected:
    void PlayCurrentChannel(int channel) {
        core.State().currentChannel = channel;
        core.SyncThru();
        // The setting is read at the start of each period.
        std::this_thread::sleep_for(20ms);
    }

    // The owner's side, as the program's event loop: what arrived goes
    // through the core with its mark, until `expected` messages were taken
    // (kArrival at most), then whatever else comes within `quiet`. The
    // count taken.
    std::size_t Pump(std::size_t expected, std::chrono::milliseconds quiet = 50ms) {
        std::size_t taken = 0;
        auto take = [&] {
            for (const auto& in : ports->TakeInput()) {
                core.ReceiveMidi(in.Bytes(), in.from, in.passedOn);
                ++taken;
            }
        };
        const auto deadline = Clock::now() + kArrival;
        while (taken < expected && Clock::now() < deadline) {
            ports->WaitForInput(10ms);
            take();
        }
        while (ports->WaitForInput(quiet)) take();
        return taken;
    }
};

TEST_F(ThruJack, EachMessageLeavesInThePeriodItCameInOnTheCurrentPartsPort) {
    struct Case {
        int channel;
        Bytes in;
        bool toB;
        Bytes out;
    };
    const Case cases[] = {
        {0, B({0x9F, 0x3C, 0x64}), false, B({0x90, 0x3C, 0x64})},
        {15, B({0x80, 0x3C, 0x00}), false, B({0x8F, 0x3C, 0x00})},
        {9, B({0xB0, 0x07, 0x50}), false, B({0xB9, 0x07, 0x50})},
        {5, B({0xC0, 0x10}), false, B({0xC5, 0x10})},
        // Parts on B1-B16.
        {16, B({0xB3, 0x07, 0x50}), true, B({0xB0, 0x07, 0x50})},
        {20, B({0x90, 0x3C, 0x64}), true, B({0x94, 0x3C, 0x64})},
        {21, B({0xD9, 0x33}), true, B({0xD5, 0x33})},
        {31, B({0xE0, 0x00, 0x40}), true, B({0xEF, 0x00, 0x40})},
        // No receive channel: unchanged to A.
        {127, B({0x93, 0x3C, 0x64}), false, B({0x93, 0x3C, 0x64})},
        // System messages: unchanged to A whatever the channel.
        {20, B({0xF8}), false, B({0xF8})},
        {20, B({0xF2, 0x10, 0x20}), false, B({0xF2, 0x10, 0x20})},
        {3, B({0xF3, 0x05}), false, B({0xF3, 0x05})},
        {17, B({0xFE}), false, B({0xFE})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        PlayCurrentChannel(c.channel);
        synthA->Clear();
        synthB->Clear();
        keyboard->SentFrames();
        keyboard->Send(c.in);
        CaptureClient& to = c.toB ? *synthB : *synthA;
        CaptureClient& other = c.toB ? *synthA : *synthB;
        const auto got = to.WaitFor(1, kArrival);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].bytes, c.out);
        const auto sent = keyboard->SentFrames();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(got[0].frame, sent[0]) << "not in the period it came in";
        // The owner hears of it and does not pass it on again.
        EXPECT_EQ(Pump(1), 1u);
        EXPECT_EQ(BytesOf(to.WaitQuiet(kQuiet)), std::vector<Bytes>{c.out});
        EXPECT_TRUE(other.Messages().empty());
    }
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(ThruJack, ThruOffOrAnOutputThatIsNotOursLeavesItToTheOwner) {
    // Thru off: nothing goes out, from the callback or the owner.
    core.SetParam(0, kRowMidiThru, 0);
    std::this_thread::sleep_for(20ms);
    keyboard->Send({0x90, 0x3C, 0x64});
    EXPECT_EQ(Pump(1), 1u);
    EXPECT_TRUE(synthA->WaitQuiet(kQuiet).empty());

    // Out A closed under the core's port A (as when the built-in synth is
    // chosen there): the owner passes it on, once, to whatever the core has.
    core.SetParam(1, kRowMidiThru, 0);
    ports->SelectPort(PortList::OutA, 0);
    FakeClock clock;
    MessageLog log;
    RecordingPort stand(log, OutPort::A, clock);
    core.SetOutPort(OutPort::A, &stand);
    std::this_thread::sleep_for(20ms);
    keyboard->Send({0x90, 0x3D, 0x64});
    EXPECT_EQ(Pump(1), 1u);
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_EQ(log[0].bytes, B({0x90, 0x3D, 0x64}));
    EXPECT_TRUE(synthA->WaitQuiet(kQuiet).empty());
}

TEST_F(ThruJack, NotesAmongAFloodOfXgEditsAllLeaveInTheirPeriod) {
    // Part 1's own channel: every edit taken in refreshes the parts, and
    // the current channel with them.
    core.SetParam(2, kRowRcvChannel, 0);
    synthA->WaitFor(1, kArrival); // the edit itself
    synthA->Clear();
    // Valid parameter changes (part 3's volume) for the owner to take in
    // while the keyboard plays.
    constexpr int kBatches = 40;
    constexpr int kPerBatch = 100;
    keyboard->SentFrames();
    std::vector<Bytes> played;
    for (int batch = 0; batch < kBatches; ++batch) {
        for (int i = 0; i < kPerBatch; ++i)
            keyboard->Send({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B,
                            static_cast<uint8_t>((batch + i) % 128), 0xF7});
        const auto key = static_cast<uint8_t>(36 + batch);
        played.push_back(B({0x92, key, 100}));
        played.push_back(B({0xB2, 0x01, static_cast<uint8_t>(batch)}));
        played.push_back(B({0x82, key, 0}));
        keyboard->Send({0x90, key, 100});
        keyboard->Send({0xB0, 0x01, static_cast<uint8_t>(batch)});
        keyboard->Send({0x80, key, 0});
        // The owner keeps up as the program does, a batch at a time.
        Pump(0, 8ms);
    }
    // Until all of it is through: a busy machine can stall the server longer
    // than any quiet spell, so silence does not mean the keyboard is done.
    const auto deadline = Clock::now() + 4 * kArrival;
    while (synthA->Messages().size() < played.size() && Clock::now() < deadline) Pump(0, 10ms);
    Pump(0, kQuiet);
    const auto got = synthA->WaitQuiet(kQuiet);
    EXPECT_EQ(got.size(), played.size()) << "thru messages lost";
    EXPECT_EQ(BytesOf(got), played);
    const auto sent = keyboard->SentFrames();
    ASSERT_EQ(sent.size(), played.size());
    for (std::size_t i = 0; i < std::min(got.size(), sent.size()); ++i)
        EXPECT_EQ(got[i].frame, sent[i]) << i;
    EXPECT_GT(core.ReceivedXg().Applied(), 0) << "the edits were taken in meanwhile";
    EXPECT_TRUE(synthB->Messages().empty());
}

TEST_F(ThruJack, NotesThruLeftSoundingEndWhenOutAClosesOrChanges) {
    struct Case {
        const char* what;
        bool change; // to another device, else closed
    };
    const Case cases[] = {{"closed", false}, {"changed", true}};
    CaptureClient other("Synth C");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Choose(PortList::OutA, *synthA));
        PlayCurrentChannel(4);
        synthA->Clear();
        keyboard->Send({0x90, 60, 100}); // left sounding
        keyboard->Send({0x90, 62, 100}); // ended by the keyboard
        keyboard->Send({0x80, 62, 0});
        keyboard->Send({0x90, 64, 0}); // a note-on at velocity 0 ends nothing sounding
        ASSERT_EQ(synthA->WaitFor(4, kArrival).size(), 4u);
        EXPECT_EQ(Pump(4), 4u);
        synthA->Clear();
        if (c.change)
            ASSERT_TRUE(Choose(PortList::OutA, other));
        else
            ports->SelectPort(PortList::OutA, 0);
        EXPECT_EQ(BytesOf(synthA->WaitQuiet(kQuiet)), std::vector<Bytes>{B({0x84, 60, 0})});
        EXPECT_TRUE(other.Messages().empty());
    }
}

} // namespace
} // namespace ondrix::test
