// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InputQueue.h"

#include "support/CoreFixture.h"

#include <gtest/gtest.h>

namespace ondrix::platform {
namespace {

using test::B;
using test::Bytes;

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
    const Bytes change = B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7});
    const Case cases[] = {
        {"whole", {change}, {change}},
        {"in three packets",
         {B({0xF0, 0x43, 0x10}), B({0x4C, 0x08, 0x02}), B({0x0B, 77, 0xF7})},
         {change}},
        {"clock inside is queued on its own first",
         {B({0xF0, 0x43, 0x10, 0x4C}), B({0xF8}), B({0x08, 0x02, 0x0B, 77, 0xF7})},
         {B({0xF8}), change}},
        {"a note on abandons it",
         {B({0xF0, 0x43, 0x10}), B({0x90, 0x3C, 0x64}), B({0x90, 0x3C, 0x64})},
         {B({0x90, 0x3C, 0x64})}},
        {"a new F0 starts over", {B({0xF0, 0x43}), change}, {change}},
        {"short messages around it",
         {B({0xB0, 7, 100}), change, B({0xC0, 5})},
         {B({0xB0, 7, 100}), change, B({0xC0, 5})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputQueue q;
        for (const Bytes& p : c.packets) q.Push(p);
        EXPECT_EQ(Taken(q), c.queued);
    }
}

TEST(InputQueue, DropsASystemExclusiveLongerThanItsLimit) {
    InputQueue q;
    Bytes huge(InputQueue::kMaxSysEx + 1, 0x11);
    huge.front() = 0xF0;
    huge.back() = 0xF7;
    q.Push(huge);
    q.Push(B({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}));
    EXPECT_EQ(Taken(q), std::vector<Bytes>{B({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7})});
}

} // namespace
} // namespace ondrix::platform
