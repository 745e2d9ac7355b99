// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeControlHost.h"
#include "controls/logic/MixerKnobLogic.h"
#include "controls/logic/SwitchLogic.h"
#include "controls/logic/WheelLogic.h"
#include "model/BindingRows.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::FakeControlHost;
using test::Row;
using test::Write;

// Drives the switch, the wheel and the mixer knob through presses, moves and keys, and compares
// what they write or report. The switch and the wheel keep their value in a row of the fake host,
// whose write list shows each change in order. The mixer knob holds its own value and only tells
// its MixerHost which id changed.
TEST(StateSwitch, AnyNonZeroIsOnAndClicksAlternate) {
    FakeControlHost host;
    // 5 lies outside the row's range of 0 to 1 on purpose: it must paint as on, and the first
    // click must write 0.
    host.Set(kRowRcvSwitchFirst, 0, 5);
    SwitchLogic sw(host, Row(kRowRcvSwitchFirst, 0, 1, 1, 4));
    EXPECT_EQ(sw.Paint(true), kSwitchOn);
    EXPECT_EQ(sw.Paint(false), kSwitchOnDisabled);
    sw.Click();
    EXPECT_EQ(sw.Paint(true), kSwitchOff);
    EXPECT_EQ(sw.Paint(false), kSwitchOffDisabled);
    sw.Click();
    sw.Click(); // a second click before any repaint still alternates
    EXPECT_EQ(host.writes, (std::vector<Write>{{0, kRowRcvSwitchFirst, 0},
                                               {1, kRowRcvSwitchFirst, 0},
                                               {0, kRowRcvSwitchFirst, 0}}));
    EXPECT_TRUE(host.calls.empty()); // no follow-up from a switch
}

class WheelTest : public ::testing::Test {
  protected:
    FakeControlHost host;
    // Members are built in declaration order, so host has to stay above the wheel that is
    // constructed with it.
    WheelLogic wheel{host, Row(kRowCtrlWheel, 0, 127, 64, 0)};
};

TEST_F(WheelTest, DragUpAndSpringBackOverPitchBend) {
    host.state.ctrlSource = SRC_BEND;
    host.Set(kRowCtrlWheel, 0, 64);
    wheel.LeftDown(30);
    EXPECT_TRUE(wheel.Move(20, true));
    // Ten pixels up, from 30 to 20, raise 64 by ten.
    EXPECT_EQ(host.Value(310, 0), 74);
    EXPECT_TRUE(wheel.LeftUp());
    // The second write comes from the release, which returns pitch bend to its centre of 64.
    EXPECT_EQ(host.writes, (std::vector<Write>{{74, kRowCtrlWheel, 0}, {64, kRowCtrlWheel, 0}}));
}

TEST_F(WheelTest, ModulationStaysWhereReleased) {
    host.state.ctrlSource = SRC_MW;
    host.Set(kRowCtrlWheel, 0, 64);
    wheel.LeftDown(30);
    wheel.Move(20, true);
    EXPECT_FALSE(wheel.LeftUp());
    EXPECT_EQ(host.writes, (std::vector<Write>{{74, kRowCtrlWheel, 0}}));
}

TEST_F(WheelTest, ClampsToMidiRangeWhateverTheBinding) {
    WheelLogic wide(host, Row(kRowCtrlWheel, 0, 300, 64, 0));
    host.Set(kRowCtrlWheel, 0, 120);
    wide.LeftDown(50);
    wide.Move(30, true);
    wide.Move(10, true);
    // 120 plus 20 pixels would be 140 and is cut to 127. The next move lands on 127 again, so it
    // writes nothing.
    EXPECT_EQ(host.writes, (std::vector<Write>{{127, kRowCtrlWheel, 0}}));
}

TEST_F(WheelTest, RightClickAlwaysSendsTheRestValue) {
    host.state.ctrlSource = SRC_MW;
    host.Set(kRowCtrlWheel, 0, 0);
    EXPECT_TRUE(wheel.RightDown());
    host.state.ctrlSource = SRC_BEND;
    host.Set(kRowCtrlWheel, 0, 64);
    EXPECT_TRUE(wheel.RightDown());
    // Each row already held its rest value, 0 for modulation and 64 for pitch bend, yet both
    // clicks are written.
    EXPECT_EQ(host.writes, (std::vector<Write>{{0, kRowCtrlWheel, 0}, {64, kRowCtrlWheel, 0}}));
}

TEST_F(WheelTest, KeysAndMarker) {
    host.Set(kRowCtrlWheel, 0, 127);
    EXPECT_EQ(wheel.Paint(), 62 - 63);
    EXPECT_FALSE(wheel.Char('+'));
    EXPECT_TRUE(wheel.Char('-'));
    EXPECT_FALSE(wheel.Char('q'));
    EXPECT_EQ(host.writes, (std::vector<Write>{{126, kRowCtrlWheel, 0}}));
    // The three positions fit 62 - v / 2 in whole numbers: 127 / 2 is 63, which gives -1.
    EXPECT_EQ(WheelMarkerTop(127), -1); // one pixel above the face
    EXPECT_EQ(WheelMarkerTop(64), 30);
    EXPECT_EQ(WheelMarkerTop(0), 62); // just below the 61-pixel face
}

// Stores ids in call order. The value is not passed along, so a listener has to ask the knob for
// it.
struct RecordingMixer final : MixerHost {
    std::vector<int> changed;
    std::vector<int> clicked;
    void KnobChanged(int id) override { changed.push_back(id); }
    void SwitchClicked(int id) override { clicked.push_back(id); }
};

TEST(MixerKnob, OneStepPerPixelReportedOnEachChange) {
    RecordingMixer mixer;
    MixerKnobLogic knob(mixer, 400);
    knob.SetValue(120);
    knob.LeftDown({0, 0});
    EXPECT_TRUE(knob.Move({3, 2}, true));
    // Both axes add up: 120 + 3 + 2.
    EXPECT_EQ(knob.Value(), 125);
    EXPECT_TRUE(knob.Move({10, 10}, true)); // clamped at 127
    EXPECT_FALSE(knob.Move({20, 10}, true));
    EXPECT_FALSE(knob.Char('+'));
    EXPECT_TRUE(knob.Char('-'));
    knob.LeftUp();
    // The release ends the drag, so a move is ignored even though it says that the left button is
    // held.
    EXPECT_FALSE(knob.Move({0, 0}, true));
    EXPECT_EQ(knob.Value(), 126);
    // The reports belong to 125, 127 and 126. SetValue, the move that stayed at 127 and the
    // refused key add none.
    EXPECT_EQ(mixer.changed, (std::vector<int>{400, 400, 400}));
}

} // namespace
} // namespace ondrix
