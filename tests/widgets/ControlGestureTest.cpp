// SPDX-License-Identifier: GPL-3.0-or-later
// One gesture per control class, through real mouse and key events, checked
// at the recording ports or at the panel's side.

#include "WidgetFixture.h"
#include "controls/ControlSupport.h"
#include "controls/KnobDial.h"
#include "controls/LCDCtrl.h"
#include "controls/MyBar.h"
#include "controls/MyCombo.h"
#include "controls/MyList.h"
#include "controls/NewKnob.h"
#include "controls/NewStateb.h"
#include "controls/PicButton.h"
#include "controls/Radio.h"
#include "controls/TKeyBrd.h"
#include "controls/TStateb.h"
#include "controls/TWheel.h"
#include "controls/TimeButton.h"

#include <QTest>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// One drag covers both step sizes, and both axes count: right and down each add. From 100, 3
// pixels right give 103, 20 fine pixels give 105, and 3 coarse pixels down give 108.
TEST_F(WidgetTest, KnobLeftDragWithRightButtonFineSwitch) {
    core.State().currentPart = 2;
    KnobDial knob(&window, kRowVolume, "partctrl", {10, 10, 32, 46}, resources, host,
                  LookupBinding(kRowVolume), kKnobImages);
    Show();
    QTest::mousePress(&knob, Qt::LeftButton, {}, {16, 30});
    EXPECT_TRUE(knob.hasFocus());
    QTest::mouseMove(&knob, {19, 30});                       // 100 -> 103
    // With the left button held, the right button only changes the step size. The factory default
    // of 100 is not put back here, as the expected messages show; that takes a right click of its
    // own, as below.
    QTest::mousePress(&knob, Qt::RightButton, {}, {19, 30}); // fine from here
    QTest::mouseMove(&knob, {29, 30});                       // 10 pixels: 1 step
    QTest::mouseMove(&knob, {39, 30});
    QTest::mouseRelease(&knob, Qt::RightButton, {}, {39, 30}); // coarse again
    QTest::mouseMove(&knob, {39, 33});                         // 3 more
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, {39, 33});
    // One message goes out for each new value, none for a press or a release.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{PartChange(2, 0x0B, 103), PartChange(2, 0x0B, 104),
                                          PartChange(2, 0x0B, 105), PartChange(2, 0x0B, 108)}));
    EXPECT_EQ(core.GetParam(kRowVolume, 2), 108);
    // Four value changes make a single commit call, so the host hears of the drag once and not at
    // each step.
    EXPECT_EQ(host.calls, std::vector<std::string>{CommitCall(kRowVolume)}); // the release

    // A right click puts the factory default back; '+' steps while focused.
    QTest::mouseClick(&knob, Qt::RightButton, {}, {16, 30});
    QTest::keyClick(&knob, '+');
    // Indexes 0 to 3 hold the drag's messages, as the log is not cleared in between.
    EXPECT_EQ(Sent().at(4), PartChange(2, 0x0B, 100));
    EXPECT_EQ(Sent().at(5), PartChange(2, 0x0B, 101));
}

TEST_F(WidgetTest, StateSwitchClickWritesTheOppositeValue) {
    TStateb sw(&window, kRowPortamentoSwitch, "", {10, 10, 10, 10}, resources, host,
               LookupBinding(kRowPortamentoSwitch), kLedImages);
    Show();
    QTest::mouseClick(&sw, Qt::LeftButton, {}, {5, 5});
    QTest::mouseClick(&sw, Qt::LeftButton, {}, {5, 5});
    // The switch starts at 0, so the first click writes 1 and the second writes 0 again. Unlike a
    // knob's drag, neither makes a commit call.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{PartChange(0, 0x67, 1), PartChange(0, 0x67, 0)}));
    EXPECT_TRUE(host.calls.empty());
}

// The same wheel is used with two controller sources, and the source decides what the release
// does. It is changed in the core's state after the wheel is built, so the wheel must not keep the
// source it started with.
TEST_F(WidgetTest, WheelSpringsBackOverPitchBend) {
    core.State().ctrlSource = SRC_BEND;
    TWheel wheel(&window, kRowCtrlWheel, "wheel", {10, 10, 8, 61}, resources, host,
                 LookupBinding(kRowCtrlWheel), kWheelImages);
    Show();
    QTest::mousePress(&wheel, Qt::LeftButton, {}, {4, 30});
    // Up adds one step a pixel, counted from the press and not from the wheel's end: 5 pixels up
    // from the centre 64 give 69, 10 give 74. The release then sends 64.
    QTest::mouseMove(&wheel, {4, 25});
    QTest::mouseMove(&wheel, {4, 20}); // 10 up from the centre
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, {4, 20});
    // Pitch bend on the part's channel 0, the value in the second data byte.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xE0, 0, 69}, {0xE0, 0, 74}, {0xE0, 0, 64}}));

    ports.log.Clear();
    core.State().ctrlSource = SRC_MW;
    QTest::mousePress(&wheel, Qt::LeftButton, {}, {4, 30});
    QTest::mouseMove(&wheel, {4, 28});
    QTest::mouseRelease(&wheel, Qt::LeftButton, {}, {4, 28});
    // Modulation counts up from 0, so 2 pixels give 2, and the release adds no message that would
    // take it back.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB0, 1, 2}})); // modulation stays
}

TEST_F(WidgetTest, KeyboardRangeDragAndGlissando) {
    TKeyBrd keys(&window, kRowNoteLimits, "keys", {10, 10, 602, 31}, resources, host,
                 LookupBinding(kRowNoteLimits), kKeyboardImages);
    Show();
    // The range is 0..127: a click on note 100 is nearer the high end.
    QTest::mousePress(&keys, Qt::LeftButton, {}, {KeyX(100) + 1, 25});
    QTest::mouseMove(&keys, {KeyX(96) + 1, 25});
    QTest::mouseRelease(&keys, Qt::LeftButton, {}, {KeyX(96) + 1, 25});
    // Each write sends the low limit, then the high limit.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{PartChange(0, 0x0F, 0), PartChange(0, 0x10, 100),
                                          PartChange(0, 0x0F, 0), PartChange(0, 0x10, 96)}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"key 100", "key 96"}));

    ports.log.Clear();
    core.SetParam(90, kRowVelocityLimitHigh, 0); // velocity limit high plays the notes
    // Drops whatever the parameter write above sent, so that the log holds only the notes played.
    ports.log.Clear();
    // The left drag may have left the focus here; without this the focus check at the end would
    // say nothing about the right button.
    keys.clearFocus();
    QTest::mousePress(&keys, Qt::RightButton, {}, {KeyX(60) + 1, 25});
    QTest::mouseMove(&keys, {KeyX(62) + 1, 25});
    QTest::mouseRelease(&keys, Qt::RightButton, {}, {KeyX(62) + 1, 25});
    // The key left is released, as a note-on with velocity 0, before the next one sounds. Note 61
    // is not played, since the single move goes straight from 60 to 62.
    EXPECT_EQ(Sent(),
              (std::vector<Bytes>{{0x90, 60, 90}, {0x90, 60, 0}, {0x90, 62, 90}, {0x90, 62, 0}}));
    EXPECT_FALSE(keys.hasFocus()); // playing does not take the focus
}

// The last constructor argument ties the bar to part 2. The current part is left at its default of
// 0, so messages for part 2 show that the bar does not follow it.
TEST_F(WidgetTest, BarDragEditsItsOwnPart) {
    MyBar bar(&window, 413, "", {10, 10, 8, 62}, resources, host, LookupBinding(kRowVolume), 2);
    Show();
    QTest::mousePress(&bar, Qt::LeftButton, {}, {4, 40});
    QTest::mouseMove(&bar, {4, 35});
    QTest::mouseMove(&bar, {4, 30});
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, {4, 30});
    EXPECT_EQ(Sent(), (std::vector<Bytes>{PartChange(2, 0x0B, 105), PartChange(2, 0x0B, 110)}));
    EXPECT_EQ(host.calls, std::vector<std::string>{CommitCall(kRowVolume)});
}

TEST_F(WidgetTest, TimeButtonHeldFor300MillisecondsStepsThreeTimes) {
    // Time moves only through Advance, so the test does not wait. The timer is declared before the
    // button that is given its address, and so is destroyed after it.
    ManualRepeatTimer timer;
    TimeButton next(&window, 317, "GSReset", {10, 10, 18, 13}, resources, host, kBankNextImages,
                    &timer);
    Show();
    QTest::mousePress(&next, Qt::LeftButton, {}, {9, 6});
    // These 300 ms give two steps. The third comes from the release over the button, not from the
    // press, as the second half shows by releasing outside.
    timer.Advance(300ms);
    QTest::mouseRelease(&next, Qt::LeftButton, {}, {9, 6});
    EXPECT_EQ(host.calls, (std::vector<std::string>{"bank+", "bank+", "bank+"}));
    EXPECT_EQ(core.GetParam(kRowBank, 0), 3);
    EXPECT_FALSE(timer.Running());
    // Each step selects a bank: Bank Select MSB, then LSB, for part 1.
    const auto sent = Sent();
    // Three steps of two messages each. The assert ends the test on a wrong count before the loop
    // looks into the messages; byte 6 is the low byte of the parameter's address.
    ASSERT_EQ(sent.size(), 6u);
    for (std::size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ(sent[i].at(6), i % 2 == 0 ? 0x01 : 0x02);

    // Released outside: only the timer's two steps.
    host.calls.clear();
    QTest::mousePress(&next, Qt::LeftButton, {}, {9, 6});
    timer.Advance(300ms);
    QTest::mouseRelease(&next, Qt::LeftButton, {}, {40, 40});
    EXPECT_EQ(host.calls.size(), 2u);
}

TEST_F(WidgetTest, EnvelopeHandleDrag) {
    LCDCtrl lcd(&window, kRowEgAttack, "Panel", {10, 10, 320, 74}, resources, host,
                LookupBinding(kRowEgAttack), kLcdImage);
    Show();
    lcd.repaint(); // the handles are placed by a paint
    // Attack time 64: point 1 at (78, 0).
    QTest::mousePress(&lcd, Qt::LeftButton, {}, {80, 3});
    QTest::mouseMove(&lcd, {84, 3});
    QTest::mouseRelease(&lcd, Qt::LeftButton, {}, {84, 3});
    // Dragging 4 pixels to the right takes 64 to 68. Catching the point 2 pixels beside its
    // position changes nothing by itself, so the press sends no message.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{PartChange(0, 0x1A, 68)}));
}

TEST_F(WidgetTest, RadioReportsItsGroupAndWaitsToBeChecked) {
    Radio page(&window, 355, "VOLUME", {10, 10, 47, 12}, 321, resources, host, 359, 353,
               kPageRadioImages);
    Show();
    QTest::mouseClick(&page, Qt::LeftButton, {}, {20, 6});
    // The report names the group, 321, and then the button's own id, 355. The click leaves the
    // button unchecked; only the call to SetChecked below turns it on.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"radio 321 355"}));
    EXPECT_FALSE(page.Checked());
    page.SetChecked(true);
    EXPECT_TRUE(page.Checked());
}

TEST_F(WidgetTest, PicButtonClickIsItsCommand) {
    PicButton reset(&window, 319, "XGReset", {10, 10, 44, 25}, resources, kXgResetImages);
    int clicks = 0;
    QObject::connect(&reset, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    Show();
    QTest::mouseClick(&reset, Qt::LeftButton, {}, {20, 12});
    reset.setFocus();
    QTest::keyClick(&reset, Qt::Key_Space);
    // The mouse click and the Space key each emit clicked once, so a handler connected to that
    // signal serves both.
    EXPECT_EQ(clicks, 2);
}

// Stands in for the mixer dialog and keeps the reported ids in order. A report carries no value,
// so a host has to ask the control for it.
struct RecordingMixer final : MixerHost {
    std::vector<int> knobs, switches;
    void KnobChanged(int id) override { knobs.push_back(id); }
    void SwitchClicked(int id) override { switches.push_back(id); }
};

TEST_F(WidgetTest, MixerKnobAndSwitchReportToTheDialog) {
    RecordingMixer mixer;
    NewKnob knob(&window, 400, "", {10, 10, 32, 32}, resources, mixer, kMixerKnobImages);
    NewStateb sw(&window, 411, "", {50, 10, 40, 49}, resources, mixer, kMixerSwitchImages);
    Show();
    knob.SetValue(60);
    QTest::mousePress(&knob, Qt::LeftButton, {}, {16, 16});
    QTest::mouseMove(&knob, {20, 19});
    QTest::mouseRelease(&knob, Qt::LeftButton, {}, {20, 19});
    QTest::keyClick(&knob, '-');
    // The drag goes 4 right and 3 down, so 60 becomes 67, and the '-' key takes it to 66.
    EXPECT_EQ(knob.Value(), 66);
    // One report is for the drag and one for the key; SetValue and the release make none.
    EXPECT_EQ(mixer.knobs, (std::vector<int>{400, 400}));
    QTest::mouseClick(&sw, Qt::LeftButton, {}, {20, 20});
    EXPECT_EQ(mixer.switches, (std::vector<int>{411}));
    EXPECT_EQ(sw.State(), 1); // the dialog toggles it, not the click
    EXPECT_TRUE(Sent().empty());
}

// Renders the widget afresh, so the colour follows its present flags and focus. The point is taken
// in image pixels, which match widget coordinates at a device pixel ratio of 1.
QColor PixelAt(QWidget& w, QPoint p) {
    return w.grab().toImage().pixelColor(p);
}

TEST_F(WidgetTest, ListAndComboColoursFollowTheFlags) {
    MyList list(&window, 307, {10, 10, 88, 120}, resources, host);
    list.AddRow(QStringLiteral("Part 1"), 0);
    list.AddRow(QStringLiteral("Part 2"), ITEM_NOT_DEFAULT);
    MyCombo combo(&window, 58, {120, 10, 96, 83}, resources);
    combo.AddRow(QStringLiteral("REVERB"), ITEM_NOT_DEFAULT);
    Show();
    EXPECT_EQ(combo.height(), kComboFieldHeight);
    // Unfocused rows: teal at the default, olive when changed.
    EXPECT_EQ(PixelAt(list, {60, 6}), PanelColour(6));
    EXPECT_EQ(PixelAt(list, {60, 18}), PanelColour(3));
    // Item views take their mouse events on the viewport, so the click is sent there and not to
    // the list itself.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, {60, 18});
    EXPECT_EQ(list.currentRow(), 1);
    // The selected row: filled dark inside a two-pixel frame, yellow as it is changed.
    EXPECT_EQ(PixelAt(list, {60, 18}), ToQColor(kSelectedRowFill));
    EXPECT_EQ(PixelAt(list, {60, 13}), PanelColour(11));
    EXPECT_EQ(PixelAt(list, {60, 6}), PanelColour(6)); // the other row keeps its colour

    // The focus is still on the list, so the combo shows the unfocused colour of a changed row.
    EXPECT_EQ(PixelAt(combo, {60, 7}), PanelColour(3));
    combo.setFocus();
    EXPECT_EQ(PixelAt(combo, {60, 7}), PanelColour(11));
    combo.setEnabled(false);
    // Disabled wins over the changed flag, which is still set on the row.
    EXPECT_EQ(PixelAt(combo, {60, 7}), PanelColour(7));
}

TEST_F(WidgetTest, TabWalksTabStopsInCreationOrder) {
    KnobDial a(&window, kRowMasterVolume, "smvol", {10, 10, 32, 46}, resources, host,
               LookupBinding(kRowMasterVolume), kKnobImages);
    KnobDial b(&window, kRowMasterAttenuator, "smatt", {43, 10, 32, 46}, resources, host,
               LookupBinding(kRowMasterAttenuator), kKnobImages);
    KnobDial c(&window, kRowMasterTune, "smtune", {76, 10, 32, 46}, resources, host,
               LookupBinding(kRowMasterTune), kKnobImages);
    SetTabStop(a, true);
    SetTabStop(c, true);
    Show();
    a.setFocus();
    // The key goes to the window, which moves the focus on from the widget that has it, here the
    // first knob.
    QTest::keyClick(&window, Qt::Key_Tab);
    EXPECT_TRUE(c.hasFocus()); // b is not a tab stop
    QTest::keyClick(&c, '-');
    // Master tune is sent as four bytes of one nibble each: 0, 3, F, F is 0x03FF, one step below
    // the centre 0x0400. The message also proves that the key reached the third knob.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x03,
                                           0x0F, 0x0F, 0xF7}}));
}

} // namespace
} // namespace ondrix::test
