// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/KeyboardLogic.h"

#include "FakeControlHost.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::FakeControlHost;
using test::Row;
using test::Write;

TEST(KeyboardGeometry, NoteUnderPixelColumns) {
    struct Case {
        int first, last, note;
    };
    const Case cases[] = {
        {0, 3, 0},       // C
        {4, 7, 1},       // C#
        {8, 11, 2},      // D
        {16, 23, 4},     // E, both halves
        {24, 27, 5},     // F
        {44, 47, 10},    // A#
        {48, 55, 11},    // B, both halves
        {56, 59, 12},    // C of the next octave
        {592, 599, 127}, // the top G ends at 600
        {600, 640, 127}, // clamped
        {-60, -1, 0},    // left of the keys, while captured
    };
    for (const Case& c : cases)
        for (int x = c.first; x <= c.last; ++x) EXPECT_EQ(NoteAt(x), c.note) << "x " << x;
}

TEST(KeyboardGeometry, KeyLeftEdges) {
    const std::pair<int, int> cases[] = {{0, 0},   {1, 4},   {4, 16},   {5, 24},   {6, 28},
                                         {11, 48}, {12, 56}, {60, 280}, {127, 592}};
    for (auto [n, x] : cases) EXPECT_EQ(KeyX(n), x) << "note " << n;
}

TEST(KeyboardGeometry, InRangeStretch) {
    const auto whole = KeyStretches({0, 127}, 602);
    EXPECT_EQ(whole[1].left, 0);
    EXPECT_EQ(whole[1].right, 600);
    EXPECT_EQ(whole[2].left, 600);
    // A drum key shows as its own 8-pixel stretch from its left edge.
    const auto key = KeyStretches({36, 36}, 602);
    EXPECT_EQ(key[0].right, 168);
    EXPECT_EQ(key[1].left, 168);
    EXPECT_EQ(key[1].right, 176);
    EXPECT_TRUE(key[1].inRange);
    EXPECT_FALSE(key[0].inRange);
}

class KeyboardTest : public ::testing::Test {
  protected:
    FakeControlHost host;
    KeyboardLogic keys{host, Row(kRowNoteLimits, 0, 32767, 0, 5)};
    void SetRange(int low, int high) { host.Set(kRowNoteLimits, 0, low + 256 * high); }
    std::pair<int, int> Range() const {
        const int v = host.Value(78, 0);
        return {v & 0xFF, v >> 8};
    }
};

TEST_F(KeyboardTest, ClickMovesTheNearerEnd) {
    struct Case {
        int low, high, note, newLow, newHigh;
    };
    const Case cases[] = {
        {40, 60, 56, 40, 56}, // nearer the high end
        {40, 60, 44, 44, 60}, // nearer the low end
        {40, 60, 50, 50, 60}, // exactly halfway: the low end
        {40, 60, 70, 40, 70}, // above the range
        {40, 60, 30, 30, 60}, // below the range
        {40, 40, 40, 40, 40}, // unchanged, still sent
    };
    for (const Case& c : cases) {
        SetRange(c.low, c.high);
        host.writes.clear();
        keys.LeftDown(KeyX(c.note) + 1);
        keys.LeftUp();
        EXPECT_EQ(host.writes.size(), 1u);
        EXPECT_EQ(Range(), std::make_pair(c.newLow, c.newHigh)) << "note " << c.note;
    }
}

TEST_F(KeyboardTest, DraggingPastTheOtherEndSwapsRoles) {
    SetRange(40, 60);
    keys.LeftDown(KeyX(41));                            // low end
    EXPECT_FALSE(keys.Move(KeyX(41) + 3, true, false)); // same key: nothing
    keys.Move(KeyX(65), true, false);                   // past the high end
    EXPECT_EQ(Range(), std::make_pair(60, 65));
    keys.Move(KeyX(62), true, false); // now the high end follows
    EXPECT_EQ(Range(), std::make_pair(60, 62));
    keys.Move(KeyX(50), true, false); // below the low end: roles swap back
    EXPECT_EQ(Range(), std::make_pair(50, 60));
    keys.LeftUp();
    EXPECT_FALSE(keys.Move(KeyX(20), true, false)); // released
    EXPECT_EQ(host.calls, (std::vector<std::string>{"key 41", "key 65", "key 62", "key 50"}));
}

TEST_F(KeyboardTest, RightButtonGlissandoPlaysWithTheVelocityLimit) {
    host.Set(kRowVelocityLimitHigh, 0, 100);
    keys.RightDown(KeyX(60));
    keys.Move(KeyX(60) + 2, false, true); // same key
    keys.Move(KeyX(61), false, true);
    host.Set(kRowVelocityLimitHigh, 0, 90);
    keys.Move(KeyX(62), false, true);
    keys.RightUp();
    using S = test::FakeControlHost::Short;
    EXPECT_EQ(host.shorts, (std::vector<S>{{0x90, 60, 100},
                                           {0x90, 60, 0},
                                           {0x90, 61, 100},
                                           {0x90, 61, 0},
                                           {0x90, 62, 90},
                                           {0x90, 62, 0}}));
    EXPECT_TRUE(host.writes.empty()); // playing never touches the range
}

} // namespace
} // namespace ondrix
