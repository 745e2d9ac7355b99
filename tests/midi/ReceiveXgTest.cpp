// SPDX-License-Identifier: GPL-3.0-or-later
// XG data from the input port through the editor core.

#include "support/CoreFixture.h"
#include "support/XgDevice.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

// Feeds raw bytes to the core's ReceiveMidi and checks what follows: the working image, the
// unsaved flag, the panel hooks, the output port, the counters by outcome and the status line. The
// first group of tests looks at data and counters, the second at the texts shown to the user. Both
// build their parameter changes with the same helper, and each test starts from a fresh core.
class ReceiveXgTest : public test::CoreFixture {};

// Parts count from 0 here, so index 2 is Part 3, the same 02 as in the address 08 02 0B.
constexpr std::size_t kThirdPartVolume = img::Part(2) + part::kVolume;

Bytes Part3Volume(int device, int value) {
    // The low four bits of the third byte carry the device number and 0x10 marks a parameter
    // change: device 2 gives 0x12.
    return B({0xF0, 0x43, 0x10 | device, 0x4C, 0x08, 0x02, 0x0B, value, 0xF7});
}

TEST_F(ReceiveXgTest, AChangeFromTheDeviceIsWrittenRedrawnAndNeverSentBack) {
    // Cleared first, so that the flag found set below can only come from the received message.
    core.SetUnsavedEdits(false);
    // Thru has to be on, or the empty output below would say nothing about System Exclusive being
    // held back.
    core.State().midiThru = 1;
    core.State().deviceNumber = 2;
    core.ReceiveMidi(Part3Volume(2, 77));
    EXPECT_EQ(core.WorkImage()[kThirdPartVolume], 77);
    EXPECT_EQ(core.GetParam(kRowVolume, 2), 77);
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_TRUE(hooks.Has("invalidate"));
    EXPECT_TRUE(hooks.Has("effects"));
    EXPECT_EQ(Sent().Size(), 0u) << "received System Exclusive is neither thru-ed nor echoed";
    EXPECT_EQ(core.ReceivedXg().Applied(), 1);
}

TEST_F(ReceiveXgTest, OtherDevicesAndFailedChecksChangeNothingButAreCounted) {
    core.SetUnsavedEdits(false);
    core.State().deviceNumber = 2;
    const ParamImage before = core.WorkImage();
    // Count, address and data add up to 1 + 8 + 2 + 11 + 77 = 99, so the matching checksum would
    // be 29, not 0. The size is wrong as well, and it is the size that the counter below names.
    Bytes badChecksum = B({0xF0, 0x43, 0x02, 0x4C, 0x00, 0x01, 0x08, 0x02, 0x0B, 77, 0x00, 0xF7});
    core.ReceiveMidi(Part3Volume(0, 77));
    core.ReceiveMidi(badChecksum);
    core.ReceiveMidi(B({0xF0, 0x43, 0x12, 0x4C, 0x08, 0x02, 0x0B, 0xF7})); // no data
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_TRUE(hooks.lines.empty());
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(core.ReceivedXg().Of(XgCheck::OtherDevice), 1);
    EXPECT_EQ(core.ReceivedXg().Of(XgCheck::NotAUnit), 1) << "one byte of a 41-byte unit";
    EXPECT_EQ(core.ReceivedXg().Failed(), 2);

    // By the setting, any device number is taken.
    core.SetReceiveAnyDevice(true);
    // The same message was refused above, because the core's own number is 2.
    core.ReceiveMidi(Part3Volume(0, 77));
    EXPECT_EQ(core.WorkImage()[kThirdPartVolume], 77);
}

TEST_F(ReceiveXgTest, ShortMessagesStillGoThru) {
    core.State().midiThru = 1;
    core.State().currentChannel = 0;
    core.ReceiveMidi(B({0x90, 0x3C, 0x64}));
    ASSERT_EQ(Sent().Size(), 1u);
    EXPECT_EQ(SentBytes(0), B({0x90, 0x3C, 0x64}));
}

} // namespace
} // namespace ondrix

namespace ondrix {
namespace {

// The status line sink: every text in order, with its kind.
struct RecordingStatus final : StatusSink {
    void ShowStatus(StatusKind kind, std::string_view text) override {
        // The text is copied, since a view need not outlive the call.
        shown.emplace_back(kind, std::string(text));
    }
    std::vector<std::pair<StatusKind, std::string>> shown;
};

class ReceivedStatusTest : public test::CoreFixture {};

TEST_F(ReceivedStatusTest, WhatComesFromTheSynthIsToldOnTheStatusLine) {
    RecordingStatus status;
    // The sink is a local object, so it must stay alive for every ReceiveMidi below.
    core.SetStatusSink(&status);
    // The dump carries the bytes the image already holds, so taking it changes no value.
    test::Bytes badKey = test::XgBulkDump(
        0, {0x30, 36, 0x00},
        std::span(core.WorkImage()).subspan(img::DrumKey(0, 36), img::kDrumKeySize));
    badKey[badKey.size() - 2] ^= 0x01;
    const test::Bytes key = test::XgBulkDump(
        0, {0x30, 36, 0x00},
        std::span(core.WorkImage()).subspan(img::DrumKey(0, 36), img::kDrumKeySize));
    struct Case {
        const char* what;
        test::Bytes message;
        StatusKind kind;
        std::string text; // empty: nothing shown
    };
    // The rows share one core and their order matters: System On has to follow the volume change
    // it undoes, and the message for device 5 comes last to show that it writes nothing after the
    // reset.
    const Case cases[] = {
        {"a change", Part3Volume(0, 77), StatusKind::ReceivedEdit,
         "Part 3 Volume = 77 from the synth"},
        {"a unit", key, StatusKind::ReceivedEdit, "Drum Setup 1 bulk dump from the synth"},
        {"a broken dump", badKey, StatusKind::FailedCheck,
         "A bulk dump failed its checksum and was ignored"},
        {"a switch set to 100", B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x30, 100, 0xF7}),
         StatusKind::FailedCheck,
         "A parameter change with a value out of range (Part 3 Rcv Pitch Bend = 100) was "
         "ignored"},
        {"two bytes at a one-byte parameter",
         B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 1, 2, 0xF7}), StatusKind::FailedCheck,
         "A parameter change not of its parameter's size was ignored"},
        {"XG System On", B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}),
         StatusKind::ReceivedEdit,
         "XG System On from the synth: the setup was reset to the defaults"},
        {"another device's change", Part3Volume(5, 70), StatusKind::ReceivedEdit, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        status.shown.clear();
        core.ReceiveMidi(c.message);
        // An empty text means silence is expected; the row's kind is then not looked at.
        if (c.text.empty()) {
            EXPECT_TRUE(status.shown.empty());
            continue;
        }
        ASSERT_EQ(status.shown.size(), 1u);
        EXPECT_EQ(status.shown[0].first, c.kind);
        EXPECT_EQ(status.shown[0].second, c.text);
    }
    EXPECT_EQ(core.WorkImage(), DefaultImage()) << "the reset took everything back";
}

} // namespace
} // namespace ondrix
