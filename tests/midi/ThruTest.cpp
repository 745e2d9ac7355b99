// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI thru through the editor core, on recording ports.

#include "midi/Thru.h"

#include "support/CoreFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

// Feeds MIDI input to the editor core and checks what comes out on the recording ports: which port
// is chosen, how the channel is rewritten, and when nothing is sent. The tests set the core's
// state first, then call ReceiveMidi, then read the recorded messages and error codes. One test
// follows the other half of thru, where an input port is told to pass messages on itself and has
// to hear of changes to the switch or channel. The last test calls the routing function directly,
// without the core.
class ThruTest : public test::CoreFixture {};

// Channels 0 to 15 go to port A and 16 to 31 to port B, with the low four bits written into the
// status byte. Channel 20 is 16 + 4, so 90 becomes 94 on B; channel 31 turns E0 into EF.
TEST_F(ThruTest, FollowsTheCurrentChannelOrPassesThroughUnchanged) {
    struct Case {
        int channel;
        Bytes in;
        OutPort port;
        Bytes out;
    };
    const Case cases[] = {
        {20, B({0x90, 0x3C, 0x64}), OutPort::B, B({0x94, 0x3C, 0x64})},
        {0, B({0x9F, 0x3C, 0x64}), OutPort::A, B({0x90, 0x3C, 0x64})},
        {15, B({0x80, 0x3C, 0x00}), OutPort::A, B({0x8F, 0x3C, 0x00})},
        {16, B({0xB3, 0x07, 0x50}), OutPort::B, B({0xB0, 0x07, 0x50})},
        {31, B({0xE0, 0x00, 0x40}), OutPort::B, B({0xEF, 0x00, 0x40})},
        {5, B({0xC0, 0x10}), OutPort::A, B({0xC5, 0x10})},
        {21, B({0xD9, 0x33}), OutPort::B, B({0xD5, 0x33})},
        {9, B({0xA2, 0x3C, 0x20}), OutPort::A, B({0xA9, 0x3C, 0x20})},
        // The part's receive channel off: everything to A as it came.
        {32, B({0x93, 0x3C, 0x64}), OutPort::A, B({0x93, 0x3C, 0x64})},
        {127, B({0xC7, 0x01}), OutPort::A, B({0xC7, 0x01})},
        // System messages carry no channel: to A unchanged, never re-channelled.
        {20, B({0xF8}), OutPort::A, B({0xF8})},
        {3, B({0xFE}), OutPort::A, B({0xFE})},
        {20, B({0xF3, 0x05}), OutPort::A, B({0xF3, 0x05})},
        {17, B({0xF2, 0x10, 0x20}), OutPort::A, B({0xF2, 0x10, 0x20})},
        {4, B({0xF6}), OutPort::A, B({0xF6})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // Without this the count of exactly one message below would include the rows before.
        ClearSent();
        core.State().currentChannel = c.channel;
        core.ReceiveMidi(c.in);
        // Has to be fatal, since the next lines read entry 0.
        ASSERT_EQ(Sent().Size(), 1u);
        EXPECT_EQ(Sent()[0].port, c.port);
        EXPECT_EQ(SentBytes(0), c.out);
    }
    EXPECT_TRUE(errors.codes.empty());
}

TEST_F(ThruTest, ThruOffIgnoresInput) {
    core.State().midiThru = 0;
    core.State().currentChannel = 3;
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    // The switch also holds back system messages, which the channel setting does not touch.
    core.ReceiveMidi(B({0xF8}));
    EXPECT_EQ(Sent().Size(), 0u);
    // The same note then gets through, so the silence above came from the switch and not from the
    // channel or the port.
    core.State().midiThru = 1;
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    EXPECT_EQ(Sent().Size(), 1u);
}

TEST_F(ThruTest, NothingGoesToAClosedPortAndFailuresAreReported) {
    core.State().currentChannel = 20;
    // Channel 20 routes to B, and A is left alone, so a message diverted there would show up in
    // the count.
    ports.b.SetOpen(false);
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    EXPECT_EQ(Sent().Size(), 0u); // not diverted to A either
    core.SetOutPort(OutPort::B, nullptr);
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    EXPECT_EQ(Sent().Size(), 0u);

    core.State().currentChannel = 2;
    ports.a.FailWith(6);
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    // Exactly one code is expected, so the closed port and the detached port above must not have
    // reported errors of their own.
    EXPECT_EQ(errors.codes, std::vector<int>{6});
}

TEST_F(ThruTest, WhatTheInputPassedOnItselfIsNotSentAgain) {
    core.State().currentChannel = 20;
    // The last argument says that the input has already passed the message on; sending it here too
    // would double the note.
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}), InPort::In, true);
    core.ReceiveMidi(B({0xF8}), InPort::In, true);
    EXPECT_EQ(Sent().Size(), 0u);
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}), InPort::In, false);
    EXPECT_EQ(Sent().Size(), 1u);
}

// An input that records the thru it was told to pass on itself.
struct ThruInput final : MidiInPort {
    bool IsOpen() const override { return true; }
    // Keeps the calls in order and with repeats, so a redundant call fails a test just as a
    // missing one does.
    void SetThru(bool on, int channel) override { told.emplace_back(on, channel); }
    std::vector<std::pair<bool, int>> told;
};

TEST_F(ThruTest, TheInputIsToldTheThruWheneverTheCoreChangesIt) {
    ThruInput in;
    core.SetInPort(&in);
    // Attaching an input tells it the current setting at once, before anything changes.
    ASSERT_EQ(in.told, (std::vector<std::pair<bool, int>>{{true, 0}}));
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::pair<bool, int>> told; // since the case before
    };
    // Part 1's receive channel, 08 00 04, as a device sends it.
    const Bytes received = B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x04, 0x06, 0xF7});
    // The cases build on each other and must stay in this order. The edit that leaves the current
    // part alone stores channel 9 at part index 3, and the later change to that part expects to be
    // told 9.
    const Case cases[] = {
        {"thru off", [&] { core.SetParam(0, kRowMidiThru, 0); }, {{false, 0}}},
        {"thru on", [&] { core.SetParam(1, kRowMidiThru, 0); }, {{true, 0}}},
        {"the current part's receive channel",
         [&] { core.SetParam(20, kRowRcvChannel, 0); },
         {{true, 20}}},
        {"another part's receive channel", [&] { core.SetParam(9, kRowRcvChannel + 3, 3); }, {}},
        {"a received edit of it", [&] { core.ReceiveMidi(received); }, {{true, 6}}},
        {"another current part, and the part refresh",
         [&] {
             core.State().currentPart = 3;
             core.RefreshParts();
         },
         {{true, 9}}},
        {"an image adopted as it was", [&] { core.AdoptImage(ImageCause::Undo); }, {}},
        {"an image adopted with another channel",
         [&] {
             // Written straight into the image, past SetParam, so adopting the image has to notice
             // the new channel.
             core.WorkImage()[img::Part(3) + part::kRcvChannel] = 12;
             core.AdoptImage(ImageCause::Undo);
         },
         {{true, 12}}},
        {"a note",
         [&] {
             core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        in.told.clear();
        c.change();
        EXPECT_EQ(in.told, c.told);
    }
    // Detached: it passes nothing on any more.
    in.told.clear();
    core.SetInPort(nullptr);
    // Switched off with the last channel still given: 12 is what the adopted image left behind.
    EXPECT_EQ(in.told, (std::vector<std::pair<bool, int>>{{false, 12}}));
}

TEST(RouteThru, WhatIsNoWholeShortMessageGivesNothing) {
    const Bytes cases[] = {
        B({}),           B({0x3C, 0x64}),             // running status: no status byte
        B({0x90, 0x3C}),                              // cut short
        B({0xE0}),       B({0xF0, 0x43, 0x10, 0xF7}), // System Exclusive is no short message
        B({0xF7}),       B({0xF2, 0x10}),
    };
    for (const auto& in : cases) EXPECT_FALSE(RouteThru(3, in).has_value()) << in.size();
    // Extra bytes beyond the status's length are not passed on.
    const auto send = RouteThru(3, B({0xC0, 0x05, 0x77}));
    ASSERT_TRUE(send.has_value());
    // C0 on channel 3 becomes C3 and takes one data byte, so 77 is dropped.
    EXPECT_EQ(Bytes(send->Bytes().begin(), send->Bytes().end()), B({0xC3, 0x05}));
}

} // namespace
} // namespace ondrix
