// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/KnobLogic.h"

#include "FakeControlHost.h"
#include "controls/logic/DragMath.h"
#include "model/BindingRows.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::FakeControlHost;
using test::Row;
using test::Write;

TEST(KnobMath, DragValueByRangeAndScale) {
    struct Case {
        int start, dx, dy, min, max;
        float scale;
        int expected;
    };
    const Case cases[] = {
        {64, 1, 0, 0, 127, kCoarseScale, 65},      // one step per pixel over 0..127
        {64, 0, -5, 0, 127, kCoarseScale, 59},     // up lowers
        {64, 9, 0, 0, 127, kFineScale, 64},        // fine: nine pixels are not a step yet
        {64, 10, 0, 0, 127, kFineScale, 65},       // ten are
        {1024, 1, 0, 0, 2047, kCoarseScale, 1040}, // master tune: about 16 per pixel
        {1024, 0, 1, 0, 2047, kFineScale, 1025},
        {10, 3, 4, 0, 127, kCoarseScale, 17},    // diagonal down-right adds both
        {10, -3, 3, 0, 127, kCoarseScale, 10},   // down-left by the same cancels
        {3, -1, 0, 0, 63, kCoarseScale, 2},      // 2.504 truncates to 2
        {3, 1, 0, 0, 63, kCoarseScale, 3},       // 3.496 truncates to 3
        {0, -1, 0, 0, 63, kCoarseScale, 0},      // -0.496 truncates toward zero
        {64, 200, 0, 0, 127, kCoarseScale, 264}, // not clamped here
    };
    for (const Case& c : cases) {
        const DragAnchor a{c.start, {100, 100}, c.scale};
        EXPECT_EQ(KnobDragValue(a, {100 + c.dx, 100 + c.dy}, c.min, c.max), c.expected)
            << "start " << c.start << " d " << c.dx << "," << c.dy << " range " << c.max;
    }
}

TEST(KnobMath, BarTruncatesOnlyTheMovement) {
    // The same 1-pixel step as the knob's 2.504 case, but only the share of
    // the movement is truncated: nothing moves yet.
    EXPECT_EQ(BarDragValue({3, {0, 50}, kCoarseScale}, 51, 0, 63), 3);
    EXPECT_EQ(BarDragValue({3, {0, 50}, kCoarseScale}, 47, 0, 63), 4);
    EXPECT_EQ(BarDragValue({100, {0, 50}, kCoarseScale}, 40, 0, 127), 110);
    EXPECT_EQ(BarDragValue({100, {0, 50}, kFineScale}, 40, 0, 127), 101);
    EXPECT_EQ(BarDragValue({100, {0, 50}, kFineScale}, 41, 0, 127), 100);
}

TEST(KnobMath, ClampAndKeys) {
    EXPECT_EQ(ClampToRange(-3, 0, 127), 0);
    EXPECT_EQ(ClampToRange(130, 0, 127), 127);
    EXPECT_EQ(ClampToRange(7, 10, 5), 5); // minimum first, then maximum
    EXPECT_EQ(KeyStep('+'), 1);
    EXPECT_EQ(KeyStep('='), 1);
    EXPECT_EQ(KeyStep('-'), -1);
    EXPECT_FALSE(KeyStep('a'));
    EXPECT_FALSE(KeyStep('_'));
}

TEST(KnobMath, DotPositions) {
    struct Case {
        int value, min, max;
        Point dot;
    };
    const Case cases[] = {
        {0, 0, 127, {5, 31}},    // lower left
        {64, 0, 127, {14, 18}},  // top
        {127, 0, 127, {23, 30}}, // lower right
        {40, 40, 88, {5, 31}},   // the minimum of any range
        {88, 40, 88, {23, 30}},  {0, 0, 2047, {5, 31}},
        {5, 5, 5, {5, 31}}, // a single-value range rests at the start
    };
    for (const Case& c : cases)
        EXPECT_EQ(KnobDotPosition(c.value, c.min, c.max), c.dot) << c.value << " of " << c.max;
    EXPECT_EQ(MixerKnobDotPosition(0), (Point{5, 18}));
    EXPECT_EQ(MixerKnobDotPosition(64), (Point{14, 5}));
    EXPECT_EQ(MixerKnobDotPosition(127), (Point{23, 17}));
}

TEST(KnobMath, FacesAndTextBand) {
    EXPECT_EQ(KnobFaceFor(true, false, true), kKnobFaceDefault);
    EXPECT_EQ(KnobFaceFor(true, true, true), kKnobFaceDefaultFocused);
    EXPECT_EQ(KnobFaceFor(true, false, false), kKnobFaceChanged);
    EXPECT_EQ(KnobFaceFor(true, true, false), kKnobFaceChangedFocused);
    EXPECT_EQ(KnobFaceFor(false, true, false), kKnobFaceDisabled);
    EXPECT_EQ(KnobTextRect(9, 21), (Rect{0, 1, 21, 11}));
    EXPECT_EQ(KnobTextRect(3, 32), (Rect{0, 1, 32, 13}));
    EXPECT_EQ(KnobTextRect(1, 32), (Rect{0, 1, 32, 13}));
}

class KnobTest : public ::testing::Test {
  protected:
    FakeControlHost host;
};

TEST_F(KnobTest, CoarseDragWithFineSwitchContinuesSmoothly) {
    host.state.currentPart = 3;
    host.Set(kRowVelocitySenseDepth, 3, 64);
    KnobLogic knob(host, Row(kRowVelocitySenseDepth, 0, 127, 64));
    knob.LeftDown({10, 10});
    EXPECT_TRUE(knob.Move({13, 10}, true));
    EXPECT_FALSE(knob.RightDown({13, 10}, true)); // fine from 67
    EXPECT_FALSE(knob.Move({13, 10}, true));      // no jump
    knob.Move({23, 10}, true);
    knob.Move({33, 10}, true);
    knob.RightUp({33, 10}, true); // coarse again from 69
    knob.Move({30, 10}, true);
    knob.LeftUp();
    EXPECT_EQ(host.writes, (std::vector<Write>{{67, kRowVelocitySenseDepth, 3},
                                               {68, kRowVelocitySenseDepth, 3},
                                               {69, kRowVelocitySenseDepth, 3},
                                               {66, kRowVelocitySenseDepth, 3}}));
    // The steps only write; the release commits the gesture once.
    EXPECT_EQ(host.calls, std::vector<std::string>{test::CommitCall(kRowVelocitySenseDepth)});
}

TEST_F(KnobTest, DragClampsAndWritesEachDistinctValueOnce) {
    host.Set(kRowMasterVolume, 0, 120);
    KnobLogic knob(host, Row(kRowMasterVolume, 0, 127, 127));
    knob.LeftDown({0, 0});
    knob.Move({5, 0}, true);
    knob.Move({20, 0}, true);
    knob.Move({40, 0}, true); // already at the maximum
    knob.Move({-200, 0}, true);
    EXPECT_EQ(host.writes, (std::vector<Write>{{125, kRowMasterVolume, 0},
                                               {127, kRowMasterVolume, 0},
                                               {0, kRowMasterVolume, 0}}));
    EXPECT_FALSE(knob.Move({300, 0}, false)); // moves without the left button do nothing
}

TEST_F(KnobTest, RightClickResetsToTheImageDefault) {
    host.Set(kRowVolume, 0, 90);
    host.SetDefault(29, 0, 80); // not the row's defValue of 100
    KnobLogic knob(host, Row(kRowVolume, 0, 127, 100));
    EXPECT_TRUE(knob.RightDown({1, 1}, false));
    EXPECT_FALSE(knob.RightDown({1, 1}, false)); // already at the default: nothing sent
    EXPECT_EQ(host.writes, (std::vector<Write>{{80, kRowVolume, 0}}));
}

TEST_F(KnobTest, KeysStepFromThePaintedValueWithinTheRange) {
    const ParamBinding b = Row(kRowTranspose, 40, 88, 64);
    KnobLogic knob(host, b);
    host.Set(kRowTranspose, 0, 88);
    knob.Paint(true, 32);
    EXPECT_FALSE(knob.Char('+')); // at the maximum
    EXPECT_TRUE(knob.Char('-'));
    EXPECT_TRUE(knob.Char('='));
    EXPECT_FALSE(knob.Char('x'));
    host.Set(kRowTranspose, 0, 40);
    knob.Paint(true, 32);
    EXPECT_FALSE(knob.Char('-')); // at the minimum
    EXPECT_EQ(host.writes, (std::vector<Write>{{87, kRowTranspose, 0}, {88, kRowTranspose, 0}}));

    // A model change that the knob has not painted yet: the step starts from
    // what the user saw.
    host.Set(kRowTranspose, 0, 60);
    EXPECT_TRUE(knob.Char('+'));
    EXPECT_EQ(host.writes.back(), (Write{41, 3, 0}));
}

// A knob asks for its writes and reports where a gesture ends; what either
// brings along (the free elements, the panel update, the part refresh of the
// program row) is planned from the row (PlanParamWrite.FollowUpsComeFromTheRow,
// PlanParamCommit.OnlyTheProgramRowRefreshesTheParts).
// Plays a gesture on a knob, one letter a step: L left press, M move 4 px
// right with the left button held, U left release, R/r right press/release
// alone, H/h right press/release during a drag, K key step up, J key jump
// past the range, T typed value, C character step.
void Play(KnobLogic& k, std::string_view steps) {
    int x = 5;
    for (char step : steps) {
        switch (step) {
        case 'L':
            k.LeftDown({x, 5});
            break;
        case 'M':
            x += 4;
            k.Move({x, 5}, true);
            break;
        case 'U':
            k.LeftUp();
            break;
        case 'R':
            k.RightDown({x, 5}, false);
            break;
        case 'r':
            k.RightUp({x, 5}, false);
            break;
        case 'H':
            k.RightDown({x, 5}, true);
            break;
        case 'h':
            k.RightUp({x, 5}, true);
            break;
        case 'K':
            k.MoveTo(k.Value() + 1);
            break;
        case 'J':
            k.MoveTo(200);
            break;
        case 'T':
            k.Type("7");
            break;
        case 'C':
            k.Char('+');
            break;
        default:
            FAIL() << "no step " << step;
        }
    }
}

TEST_F(KnobTest, GesturesEndInOneCommitAndStepsOnlyWrite) {
    struct Case {
        std::string_view steps;
        int writes;
        int commits;
    };
    const Case cases[] = {
        {"LMM", 2, 0}, // a drag: steps only
        {"LMU", 1, 1}, // released after a drag
        {"LU", 0, 1},  // released on the start value
        {"Rr", 1, 1},  // a right click: the default
        {"LHh", 0, 0}, // the right button during a drag only re-anchors
        {"K", 1, 1},   // a key step
        {"J", 1, 1},   // a key jump past the range
        {"T", 1, 1},   // a typed value
        {"CC", 2, 0},  // character steps
    };
    for (int row : {int{kRowProgram}, int{kRowVolume}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "row " << row << ": " << c.steps);
            FakeControlHost fresh;
            fresh.Set(row, 0, 64);
            KnobLogic knob(fresh, Row(row, 0, 127, 0, 1));
            Play(knob, c.steps);
            EXPECT_EQ(static_cast<int>(fresh.writes.size()), c.writes);
            EXPECT_EQ(fresh.calls, std::vector<std::string>(static_cast<std::size_t>(c.commits),
                                                            test::CommitCall(row)));
        }
    }
}

TEST_F(KnobTest, PaintChoosesFaceDotAndText) {
    host.Set(kRowVolume, 0, 100);
    KnobLogic knob(host, Row(kRowVolume, 0, 127, 100));
    auto look = knob.Paint(true, 32);
    EXPECT_EQ(look.face, kKnobFaceDefault);
    EXPECT_EQ(look.text, "100");
    EXPECT_TRUE(look.showDot);
    EXPECT_EQ(look.dot, kKnobDot);

    knob.FocusChanged(true);
    host.Set(kRowVolume, 0, 0);
    look = knob.Paint(true, 32);
    EXPECT_EQ(look.face, kKnobFaceChangedFocused);
    EXPECT_EQ(look.dot, kKnobDotFocused);
    EXPECT_EQ(look.dotAt, (Point{5, 31}));

    // Disabled: the disabled face, but the dot and the value text stay.
    look = knob.Paint(false, 32);
    EXPECT_EQ(look.face, kKnobFaceDisabled);
    EXPECT_TRUE(look.showDot);
    EXPECT_EQ(look.text, "  0");

    KnobLogic box(host, Row(kRowPortamentoTime, 0, 127, 0, 1));
    EXPECT_FALSE(box.Paint(true, 32).showDot);
}

} // namespace
} // namespace ondrix
