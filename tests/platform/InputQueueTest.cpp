// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InputQueue.h"

#include "midi/XgReceive.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

namespace ondrix::platform {
namespace {

using test::B;
using test::Bytes;

// Feeds packets to the input queue as a driver might deliver them and compares the messages that
// come out, byte for byte and in order. The cases cover System Exclusive split over packets or cut
// short, two inputs sending at once, messages over the length limit, a queue nobody empties, and
// the decoder's view of an unfinished message. Packets go in through Push, which carries an
// unfinished System Exclusive over to the next call for the same input, and come out through
// TakeAll. The helper here flattens short and long messages into plain bytes so that one
// comparison serves both.
std::vector<Bytes> Taken(InputQueue& q) {
    std::vector<Bytes> out;
    for (const ShortInput& in : q.TakeAll()) out.emplace_back(in.Bytes().begin(), in.Bytes().end());
    return out;
}

TEST(InputQueue, ReassemblesSystemExclusiveSplitAcrossPackets) {
    struct Case {
        const char* what;
        std::vector<Bytes> packets;
        std::vector<Bytes> queued;
    };
    // The one message most cases cut up. However its nine bytes are split, it has to come out as a
    // single entry equal to this.
    const Bytes change = B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7});
    const Case cases[] = {
        {"whole", {change}, {change}},
        {"in three packets",
         {B({0xF0, 0x43, 0x10}), B({0x4C, 0x08, 0x02}), B({0x0B, 77, 0xF7})},
         {change}},
        {"clock inside is queued on its own first",
         {B({0xF0, 0x43, 0x10, 0x4C}), B({0xF8}), B({0x08, 0x02, 0x0B, 77, 0xF7})},
         {B({0xF8}), change}},
        {"a note on ends it unfinished and is kept",
         {B({0xF0, 0x43, 0x10}), B({0x90, 0x3C, 0x64}), B({0x90, 0x3C, 0x64})},
         {B({0xF0, 0x43, 0x10}), B({0x90, 0x3C, 0x64}), B({0x90, 0x3C, 0x64})}},
        {"a lone F0, then a note off",
         {B({0xF0}), B({0x80, 0x3C, 0x00})},
         {B({0xF0}), B({0x80, 0x3C, 0x00})}},
        {"a status byte inside the packet",
         {B({0xF0, 0x43, 0x10, 0xB0, 7, 100})},
         {B({0xF0, 0x43, 0x10}), B({0xB0, 7, 100})}},
        {"every real-time byte passes without ending it",
         {B({0xF0, 0x43, 0x10, 0x4C, 0xF8, 0xFA}), B({0xFE}), B({0xFF, 0x08, 0x02, 0x0B, 77}),
          B({0xFC, 0xF7})},
         {B({0xF8}), B({0xFA}), B({0xFE}), B({0xFF}), B({0xFC}), change}},
        {"a new F0 ends the one before", {B({0xF0, 0x43}), change}, {B({0xF0, 0x43}), change}},
        {"short messages around it",
         {B({0xB0, 7, 100}), change, B({0xC0, 5})},
         {B({0xB0, 7, 100}), change, B({0xC0, 5})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh queue for each case, because a System Exclusive left open by one would swallow
        // the data bytes of the next.
        InputQueue q;
        for (const Bytes& p : c.packets) q.Push(p);
        EXPECT_EQ(Taken(q), c.queued);
    }
}

// IN and SYNTH IN deliver at once: each input's System Exclusive is put
// together from its own packets, whatever the other sends between them, and
// everything keeps the tag of the input it came from.
TEST(InputQueue, TwoInputsSendingAtOnceNeverMixTheirSystemExclusive) {
    constexpr InPort kIn = InPort::In;
    constexpr InPort kSynth = InPort::Synth;
    struct Packet {
        InPort from;
        Bytes bytes;
    };
    struct Queued {
        InPort from;
        Bytes bytes;
        // Compares the input tag as well as the bytes, so a message put together correctly but
        // credited to the wrong input still fails.
        bool operator==(const Queued&) const = default;
    };
    struct Case {
        const char* what;
        std::vector<Packet> packets;
        std::vector<Queued> queued;
    };
    // The two messages share their first four bytes and differ right after them, so a tail joined
    // to the wrong head shows up in the comparison.
    const Bytes keys = B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7});
    const Bytes synth = B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7});
    const Case cases[] = {
        {"packets interleaved",
         {{kIn, B({0xF0, 0x43, 0x10})},
          {kSynth, B({0xF0, 0x43, 0x10, 0x4C})},
          {kIn, B({0x4C, 0x08, 0x02, 0x0B, 77, 0xF7})},
          {kSynth, B({0x00, 0x00, 0x04, 0x64, 0xF7})}},
         {{kIn, keys}, {kSynth, synth}}},
        {"a note on the other input does not end it",
         {{kSynth, B({0xF0, 0x43, 0x10, 0x4C})},
          {kIn, B({0x90, 0x3C, 0x64})},
          {kSynth, B({0x00, 0x00, 0x04, 0x64, 0xF7})}},
         {{kIn, B({0x90, 0x3C, 0x64})}, {kSynth, synth}}},
        {"a note on its own input does",
         {{kSynth, B({0xF0, 0x43, 0x10})}, {kSynth, B({0x90, 0x3C, 0x64})}, {kIn, keys}},
         {{kSynth, B({0xF0, 0x43, 0x10})}, {kSynth, B({0x90, 0x3C, 0x64})}, {kIn, keys}}},
        {"a clock inside keeps its input",
         {{kSynth, B({0xF0, 0x43, 0x10, 0x4C, 0xF8})}, {kSynth, B({0x00, 0x00, 0x04, 0x64, 0xF7})}},
         {{kSynth, B({0xF8})}, {kSynth, synth}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputQueue q;
        for (const Packet& p : c.packets) q.Push(p.bytes, p.from);
        std::vector<Queued> got;
        for (const ShortInput& in : q.TakeAll())
            got.push_back({in.from, Bytes(in.Bytes().begin(), in.Bytes().end())});
        EXPECT_EQ(got, c.queued);
    }
    // Closing one input drops what it left unread, not the other's.
    InputQueue q;
    q.Push(keys, kIn);
    q.Push(synth, kSynth);
    // Both messages are complete and waiting by now, so this checks that clearing works on queued
    // entries by their tag. The one left is the second pushed.
    q.Clear(kIn);
    const auto left = q.TakeAll();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].from, kSynth);
}

TEST(InputQueue, DropsASystemExclusiveLongerThanItsLimit) {
    InputQueue q;
    // One byte over the limit but correctly framed with F0 and F7, so its length is the only
    // reason to drop it. The short message pushed next shows that the queue goes on working
    // afterwards.
    Bytes huge(InputQueue::kMaxSysEx + 1, 0x11);
    huge.front() = 0xF0;
    huge.back() = 0xF7;
    q.Push(huge);
    q.Push(B({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(Taken(q), std::vector<Bytes>{B({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7})});
    // One still too long when a note comes: the note is kept.
    Bytes unfinished(InputQueue::kMaxSysEx + 1, 0x11);
    // There is no F7 here: the note's status byte ends the message. An unfinished piece within the
    // limit would be queued, but this one is too long, so only the note may come out.
    unfinished.front() = 0xF0;
    q.Push(unfinished);
    q.Push(B({0x90, 0x3C, 0x64}));
    EXPECT_EQ(Taken(q), std::vector<Bytes>{B({0x90, 0x3C, 0x64})});
}

// A flood of System Exclusive the owner does not keep up with: the dumps
// past their share are dropped and counted, every note and controller stays.
TEST(InputQueue, ChannelMessagesAreNeverCrowdedOutByAFloodOfSystemExclusive) {
    InputQueue q;
    const Bytes change = B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7});
    // Three times the share of System Exclusive, with nothing taken until the loop is over, so
    // some dumps have to be dropped.
    constexpr std::size_t kFlood = 3 * InputQueue::kSysExCapacity;
    constexpr std::size_t kEvery = 64;
    std::size_t notes = 0;
    for (std::size_t i = 0; i < kFlood; ++i) {
        q.Push(change);
        // A note on and a note off follow every 64th dump, starting with the first, so they are
        // spread over the whole flood, including the part where dumps are already being dropped.
        if (i % kEvery == 0) {
            q.Push(B({0x90, 0x3C, 0x64}));
            q.Push(B({0x80, 0x3C, 0x00}));
            notes += 2;
        }
    }
    std::size_t sysEx = 0, shortMessages = 0;
    // A short message leaves sysEx empty, which is how the two kinds are told apart.
    for (const ShortInput& in : q.TakeAll()) ++(in.sysEx.empty() ? shortMessages : sysEx);
    EXPECT_EQ(shortMessages, notes);
    const auto dropped = q.TakeDropped();
    EXPECT_EQ(dropped.shortMessages, 0u);
    EXPECT_GT(dropped.sysEx, 0u);
    // Each dump was either handed over or counted as dropped, so the two numbers add up to what
    // was pushed.
    EXPECT_EQ(sysEx + dropped.sysEx, kFlood);
    EXPECT_EQ(q.TakeDropped().sysEx, 0u) << "counted once";
}

// What the editor's decoder makes of a System Exclusive a status byte cut
// short: a failed message, not one to take or to ignore.
TEST(InputQueue, AnUnfinishedSystemExclusiveFailsTheDecodersFrameCheck) {
    InputQueue q;
    // Seven bytes without an F7. The note that follows closes the piece, so two entries come out:
    // the piece as it stands, then the note.
    q.Push(B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B}));
    q.Push(B({0x90, 0x3C, 0x64}));
    const auto taken = q.TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(DecodeXg(taken[0].sysEx, XgReceivePolicy{}).check, XgCheck::BadFrame);
}

} // namespace
} // namespace ondrix::platform
