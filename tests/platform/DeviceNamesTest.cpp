// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DeviceNames.h"

#include "platform/InputQueue.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix::platform {
namespace {

// Checks how device names become a list with "NONE" at index 0, how a remembered name or typed
// text is turned back into an index of it, and how the input queue keeps messages for its owner.
// The list tests share one rule: device n sits at entry n + 1, so 0 stands for no device. Lookup
// takes whole names and falls back to 0, while choosing also accepts a number or part of a name
// and says which kind of answer it found. The queue tests push first and then take, since taking
// empties the queue.
TEST(DeviceList, NoneFirstThenUpperCaseNamesInDeviceOrder) {
    const std::vector<std::string> devices{"Synth:in", "fluidsynth:midi_00", "MU80 Port 1"};
    EXPECT_EQ(MakeDeviceList(devices),
              (DeviceList{"NONE", "SYNTH:IN", "FLUIDSYNTH:MIDI_00", "MU80 PORT 1"}));
    EXPECT_EQ(MakeDeviceList({}), DeviceList{"NONE"});
}

TEST(DeviceList, RememberedNamesAreFoundRegardlessOfCase) {
    const DeviceList list{"NONE", "SYNTH:IN", "MU80 PORT 1", "MU80 PORT 2"};
    EXPECT_EQ(FindDeviceEntry(list, "mu80 port 2"), 3);
    EXPECT_EQ(FindDeviceEntry(list, "SYNTH:IN"), 1);
    EXPECT_EQ(FindDeviceEntry(list, "MU80 PORT"), 0); // whole names only
    EXPECT_EQ(FindDeviceEntry(list, "NONE"), 0);      // "NONE" is no device
    EXPECT_EQ(FindDeviceEntry(list, ""), 0);
}

TEST(DeviceChoice, NumberWholeNameOrAPartOnlyOneDeviceHas) {
    using K = DeviceChoice::Kind;
    // "MU80 PORT 1" is also the start of "MU80 PORT 10", and two names end in ":IN", so the list
    // offers both a whole name inside another and parts that two devices share.
    const DeviceList list{"NONE", "SYNTH:IN", "MU80 PORT 1", "MU80 PORT 10", "CAPTURE:IN"};
    const struct {
        const char* typed;
        K kind;
        int entry;
        std::vector<int> candidates;
    } rows[] = {
        {"2", K::Entry, 2, {}}, // list number
        {"0", K::Entry, 0, {}},
        {"17", K::Entry, 17, {}},         // out of range: the open will say so
        {"mu80 port 1", K::Entry, 2, {}}, // whole name beats a part of entry 3
        {"port 10", K::Entry, 3, {}},     // a part only one device has
        {"capture", K::Entry, 4, {}},
        {"Port", K::Ambiguous, 0, {2, 3}},
        {":in", K::Ambiguous, 0, {1, 4}},
        {"mu90", K::Unknown, 0, {}},
        {"", K::Unknown, 0, {}},
        {"-1", K::Unknown, 0, {}},
        {"NONE", K::Unknown, 0, {}},
    };
    for (const auto& r : rows) {
        const auto c = ChooseDevice(list, r.typed);
        EXPECT_EQ(c.kind, r.kind) << r.typed;
        EXPECT_EQ(c.entry, r.entry) << r.typed;
        EXPECT_EQ(c.candidates, r.candidates) << r.typed;
    }
}

TEST(InputQueue, KeepsMessagesInOrderAndDropsWhatCannotBeOne) {
    InputQueue queue;
    int wakeUps = 0;
    queue.SetWakeUp([&] { ++wakeUps; });
    // Five pushes give four messages: the empty one is neither queued nor signalled, so the
    // wake-up count below is 4.
    const std::vector<std::vector<uint8_t>> pushed{
        {0x90, 60, 100}, {}, {0xF0, 0x43, 0x10, 0x4C, 0xF7}, {0xF8}, {0xC1, 5}};
    for (const auto& m : pushed) queue.Push(m);
    const auto taken = queue.TakeAll();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(taken[0].Bytes().begin(), taken[0].Bytes().end()),
              (std::vector<uint8_t>{0x90, 60, 100}));
    // A whole System Exclusive is one message.
    EXPECT_EQ(taken[1].sysEx, (std::vector<uint8_t>{0xF0, 0x43, 0x10, 0x4C, 0xF7}));
    EXPECT_EQ(taken[2].size, 1);
    EXPECT_EQ(taken[2].bytes[0], 0xF8);
    EXPECT_EQ(taken[3].size, 2);
    EXPECT_EQ(wakeUps, 4);
    EXPECT_TRUE(queue.TakeAll().empty());
}

TEST(InputQueue, AnOwnerThatStopsReadingDoesNotGrowItWithoutBound) {
    InputQueue queue;
    const std::vector<uint8_t> note{0x90, 60, 100};
    // The ten pushes past the capacity are lost. The single push after the queue is taken shows
    // that emptying it makes room again.
    for (std::size_t i = 0; i < InputQueue::kCapacity + 10; ++i) queue.Push(note);
    EXPECT_EQ(queue.TakeAll().size(), InputQueue::kCapacity);
    queue.Push(note);
    EXPECT_EQ(queue.TakeAll().size(), 1u);
}

} // namespace
} // namespace ondrix::platform
