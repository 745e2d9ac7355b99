// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeControlHost.h"
#include "controls/logic/BarLogic.h"
#include "controls/logic/EnvelopeLogic.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::FakeControlHost;
using test::Row;
using test::Write;

// Reduces the points to their x values, so that a whole row of positions can be compared at once.
std::vector<int> Xs(const std::array<Point, kEnvelopePoints>& p) {
    return {p[0].x, p[1].x, p[2].x, p[3].x, p[4].x};
}

// Each rate moves its point by half its value, rounded down, from the point before: 127 gives 46 +
// 63 = 109 and 11 gives 141 + 5 = 146. With the second argument true the distance is 64 minus that
// half, so 11 gives 143 + 59 = 202. A value of 64 gives 32 pixels either way.
TEST(EnvelopeGeometry, AmplitudePoints) {
    EnvelopeValues v{};
    EXPECT_EQ(Xs(AmplitudePoints(v, false)), (std::vector<int>{46, 78, 110, 142, 174}));
    EXPECT_EQ(Xs(AmplitudePoints(v, true)), (std::vector<int>{46, 78, 110, 142, 174}));
    v.a = {0, 0, 127, 5, 11}; // a0 and a3 are not read: the sustain is always 32 pixels
    EXPECT_EQ(Xs(AmplitudePoints(v, false)), (std::vector<int>{46, 46, 109, 141, 146}));
    EXPECT_EQ(Xs(AmplitudePoints(v, true)), (std::vector<int>{46, 110, 111, 143, 202}));
    const auto p = AmplitudePoints(v, false);
    EXPECT_EQ(p[0].y, 53);
    EXPECT_EQ(p[1].y, 0);
    EXPECT_EQ(p[2].y, 26);
    EXPECT_EQ(p[3].y, 26);
    EXPECT_EQ(p[4].y, 53);
}

// Points 1 and 2 stay at x 120 and 184, and the outer points move away from them by half the time
// value: 127 puts point 3 at 184 + 63 = 247. Levels rise upward by a quarter of the value, 42 -
// 127 / 4 = 11.
TEST(EnvelopeGeometry, PitchPoints) {
    EnvelopeValues v{};
    auto p = PitchPoints(v);
    EXPECT_EQ(p[0], (Point{88, 26}));
    EXPECT_EQ(p[1], (Point{120, 26}));
    EXPECT_EQ(p[2], (Point{184, 26}));
    EXPECT_EQ(p[3], (Point{216, 26}));
    v.a[0] = 0;
    v.b[0] = 127;
    v.a[3] = 127;
    v.b[3] = 0;
    p = PitchPoints(v);
    EXPECT_EQ(p[0], (Point{120, 11}));
    EXPECT_EQ(p[3], (Point{247, 42}));
}

TEST(EnvelopeGeometry, HandleColoursAndLimits) {
    EXPECT_EQ(HandleColour(false, false), 3);
    EXPECT_EQ(HandleColour(true, false), 6);
    EXPECT_EQ(HandleColour(false, true), 11);
    EXPECT_EQ(HandleColour(true, true), 14);
    // Returns the part of the step that still fits into the range: 120 + 10 would pass 127, so 7
    // remains, and 3 - 10 would fall below 0, so -3 remains.
    EXPECT_EQ(LimitStep(10, 120, 0, 127), 7);
    EXPECT_EQ(LimitStep(-10, 3, 0, 127), -3);
    EXPECT_EQ(LimitStep(4, 60, 0, 127), 4);
}

class EnvelopeTest : public ::testing::Test {
  protected:
    FakeControlHost host;
    EnvelopeLogic lcd{host};
};

// Handles without a colour belong to points that cannot be dragged. Labels show the distance from
// 64, so a decay of 70 reads "  6".
TEST_F(EnvelopeTest, AmplitudePaintLabelsAndHandleColours) {
    host.Set(kRowEgDecay, 0, 70); // decay changed; attack and release at their default 64
    const EnvelopeLook look = lcd.Paint();
    ASSERT_EQ(look.handles.size(), 5u);
    EXPECT_FALSE(look.handles[0].colour);
    EXPECT_EQ(look.handles[1].colour, 6);
    EXPECT_EQ(look.handles[2].colour, 3);
    EXPECT_FALSE(look.handles[3].colour);
    EXPECT_EQ(look.handles[1].square, (Rect{78, 0, 87, 9}));
    ASSERT_EQ(look.labels.size(), 3u);
    EXPECT_EQ(look.labels[0].text, "  0");
    EXPECT_EQ(look.labels[1].text, "  6");
    EXPECT_EQ(look.labels[1].box, (Rect{93, 30, 113, 42})); // point 2's text sits 4 lower
    // The line runs 5 pixels right of and below the stored point, which is the top left corner of
    // the handle: (46, 53) becomes (51, 58).
    EXPECT_EQ(look.polyline.front(), (Point{51, 58}));
    EXPECT_FALSE(look.opaqueText);
}

// One pixel of pointer travel is one step of the value, counted from where the handle was grabbed
// and not from its corner. Moves that are cut down to nothing must not write, which is why four
// moves leave only two writes.
TEST_F(EnvelopeTest, DragStopsAtTheMaximumAndWaitsForThePointerToReturn) {
    host.Set(kRowEgAttack, 0, 120);
    lcd.Paint();
    const Point start = lcd.Points()[1];
    ASSERT_TRUE(lcd.LeftDown({start.x + 2, start.y + 2}));
    EXPECT_EQ(lcd.Selected(), 1);
    lcd.Move({start.x + 12, start.y}, true); // +10 wanted, +7 allowed
    lcd.Move({start.x + 20, start.y}, true); // nothing more
    lcd.Move({start.x + 15, start.y}, true); // still right of where 127 was reached
    // Counting resumes from offset 12, the pointer position of the move that reached 127, so
    // offset 10 gives 125.
    lcd.Move({start.x + 10, start.y}, true); // 2 pixels back past it
    lcd.LeftUp();
    // After the button is released a move is refused, even though it is passed as if the button
    // were still held.
    EXPECT_FALSE(lcd.Move({start.x, start.y}, true));
    EXPECT_EQ(host.writes, (std::vector<Write>{{127, kRowEgAttack, 0}, {125, kRowEgAttack, 0}}));
}

// In drum key mode the write goes to the drum row, and the direction is reversed: 5 pixels to the
// left raise 64 to 69.
TEST_F(EnvelopeTest, DrumRatesGrowLeftward) {
    host.state.drumKeyMode = 1;
    lcd.Paint();
    const Point p = lcd.Points()[1];
    ASSERT_TRUE(lcd.LeftDown({p.x, p.y}));
    lcd.Move({p.x - 5, p.y}, true);
    EXPECT_EQ(host.writes, (std::vector<Write>{{69, kRowDrumEgAttack, 0}}));
}

// One handle carries two parameters here, so a drag and a reset each write twice, the time before
// the level.
TEST_F(EnvelopeTest, PitchStartPointMovesBothValuesAndResetsBoth) {
    lcd.SetMode(EnvelopeMode::Pitch);
    host.SetDefault(151, 0, 64);
    host.SetDefault(150, 0, 64);
    EnvelopeLook look = lcd.Paint();
    EXPECT_TRUE(look.opaqueText);
    EXPECT_EQ(look.handles.size(), 4u);
    EXPECT_EQ(look.labels[0].text, "  0,  0");
    EXPECT_EQ(look.handles[0].colour, 6);

    const Point p0 = lcd.Points()[0];
    ASSERT_TRUE(lcd.LeftDown({p0.x + 1, p0.y + 1}));
    // Measured from the grab at (+1, +1), this is 4 pixels left and 8 up: 64 + 4 = 68 and 64 + 8 =
    // 72.
    lcd.Move({p0.x - 3, p0.y - 7}, true); // left raises the attack time, up the level
    EXPECT_EQ(host.writes,
              (std::vector<Write>{{68, kRowPitchAttackTime, 0}, {72, kRowPitchInitialLevel, 0}}));
    lcd.LeftUp();

    look = lcd.Paint();
    EXPECT_EQ(look.handles[0].colour, 3);
    EXPECT_EQ(look.labels[0].text, "  4,  8");
    // The point has to be read again after painting, as the drag has moved the handle away from
    // p0.
    const Point moved = lcd.Points()[0];
    host.writes.clear();
    ASSERT_TRUE(lcd.RightDown({moved.x, moved.y}));
    EXPECT_EQ(host.writes,
              (std::vector<Write>{{64, kRowPitchAttackTime, 0}, {64, kRowPitchInitialLevel, 0}}));
}

// Hits are tested against the points of the last paint, so changing the mode leaves nothing to
// grab until Paint runs again. The one successful press shows that pressing alone writes no value.
TEST_F(EnvelopeTest, OnlyEditablePointsAreHit) {
    lcd.Paint();
    EXPECT_FALSE(lcd.LeftDown({46, 53}));    // point 0 is fixed in the amplitude envelope
    EXPECT_FALSE(lcd.LeftDown({78 + 8, 0})); // just outside point 1's 8 x 8
    EXPECT_TRUE(lcd.LeftDown({78 + 7, 7}));
    lcd.SetMode(EnvelopeMode::Pitch); // not painted in the new mode yet
    EXPECT_FALSE(lcd.LeftDown({88, 26}));
    EXPECT_FALSE(lcd.RightDown({88, 26}));
    EXPECT_TRUE(host.writes.empty());
}

// The bar keeps a margin of one pixel on each side of its width of 8. From the bottom, 100 leaves
// 27 / 127 of the 62 pixels empty, about 13. Value 0 still fills one row, 61 to 62, so the bar
// never vanishes.
TEST(BarGeometry, FillRectangles) {
    struct Case {
        int value;
        BarMode mode;
        int top, bottom;
    };
    const Case cases[] = {
        {64, BarMode::Centre, 30, 32}, {0, BarMode::Centre, 30, 62},
        {127, BarMode::Centre, 1, 30}, {67, BarMode::Centre, 30, 31}, // no extent: a line
        {127, BarMode::Bottom, 0, 62}, {0, BarMode::Bottom, 61, 62},
        {64, BarMode::Bottom, 31, 62}, {100, BarMode::Bottom, 13, 62},
    };
    for (const Case& c : cases) {
        const Rect r = BarFillRect(c.value, 0, 127, c.mode, 8, 62);
        EXPECT_EQ(r, (Rect{1, c.top, 7, c.bottom})) << "value " << c.value;
    }
    EXPECT_EQ(BarFillColour(true, true), kCyan);
    EXPECT_EQ(BarFillColour(true, false), kDarkCyan);
    EXPECT_EQ(BarFillColour(false, true), (Rgb{255, 255, 0}));
    EXPECT_EQ(BarFillColour(false, false), (Rgb{191, 191, 0}));
}

// The bar is tied to part 16 while the current part is 0, and every write must go to 16. Fine mode
// needs 10 pixels for a step, so 110 becomes 111. After the right button is released, 2 pixels
// count as 2 steps again, from the position of the release, giving 113.
TEST(Bar, DragsItsOwnPartWithFineSwitch) {
    FakeControlHost host;
    host.state.currentPart = 0;
    host.Set(kRowVolume, 16, 100);
    BarLogic bar(host, Row(kRowVolume, 0, 127, 100), 16);
    bar.LeftDown(40);
    EXPECT_TRUE(bar.Move(30, true));       // 10 up
    EXPECT_FALSE(bar.RightDown(30, true)); // fine
    bar.Move(20, true);                    // 10 more: one step
    bar.RightUp(20, true);
    bar.Move(18, true);
    bar.LeftUp();
    EXPECT_EQ(
        host.writes,
        (std::vector<Write>{{110, kRowVolume, 16}, {111, kRowVolume, 16}, {113, kRowVolume, 16}}));
    EXPECT_EQ(host.calls, std::vector<std::string>{test::CommitCall(kRowVolume)}); // the release
}

// A right click without a drag writes the default even when the value already equals it, so two
// clicks give two writes.
TEST(Bar, RightClickResendsTheDefaultAndKeysStep) {
    FakeControlHost host;
    host.Set(kRowPan, 2, 64);
    BarLogic bar(host, Row(kRowPan, 0, 127, 64), 2);
    bar.SetMode(BarMode::Centre);
    EXPECT_TRUE(bar.RightDown(10, false));
    EXPECT_TRUE(bar.RightDown(10, false));
    bar.Paint(false, 8, 62);
    EXPECT_TRUE(bar.Char('+'));
    // Set changes the stored value without adding to the write log. At the maximum of 127 the key
    // is then refused and no fourth write appears.
    host.Set(kRowPan, 2, 127);
    bar.Paint(true, 8, 62);
    EXPECT_FALSE(bar.Char('='));
    EXPECT_EQ(host.writes,
              (std::vector<Write>{{64, kRowPan, 2}, {64, kRowPan, 2}, {65, kRowPan, 2}}));
    EXPECT_TRUE(host.calls.empty()); // presses and character steps: no release, no commit
}

} // namespace
} // namespace ondrix
