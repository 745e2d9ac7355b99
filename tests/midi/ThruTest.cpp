// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI thru through the editor core, on recording ports.

#include "midi/Thru.h"

#include "support/CoreFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

class ThruTest : public test::CoreFixture {};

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
        ClearSent();
        core.State().currentChannel = c.channel;
        core.ReceiveMidi(c.in);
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
    core.ReceiveMidi(B({0xF8}));
    EXPECT_EQ(Sent().Size(), 0u);
    core.State().midiThru = 1;
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    EXPECT_EQ(Sent().Size(), 1u);
}

TEST_F(ThruTest, NothingGoesToAClosedPortAndFailuresAreReported) {
    core.State().currentChannel = 20;
    ports.b.SetOpen(false);
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    EXPECT_EQ(Sent().Size(), 0u); // not diverted to A either
    core.SetOutPort(OutPort::B, nullptr);
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    EXPECT_EQ(Sent().Size(), 0u);

    core.State().currentChannel = 2;
    ports.a.FailWith(6);
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    EXPECT_EQ(errors.codes, std::vector<int>{6});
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
    EXPECT_EQ(Bytes(send->Bytes().begin(), send->Bytes().end()), B({0xC3, 0x05}));
}

} // namespace
} // namespace ondrix
