// SPDX-License-Identifier: GPL-3.0-or-later
// Display pages and their bars, the bar and knob follow-up, the
// controller-message switch, all sound off, the XG reset and the port lists.

#include "PanelFixture.h"
#include "controls/KnobDial.h"
#include "controls/LCDCtrl.h"
#include "controls/MyBar.h"
#include "controls/MyCombo.h"
#include "controls/Radio.h"
#include "model/ParamImage.h"

#include <QEvent>
#include <QProgressBar>

namespace ondrix::test {
namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter final : public QObject {
  public:
    // The counter may be a local of the test: Qt drops an event filter when the filter object is
    // destroyed, which happens before TearDown deletes the panel.
    void Watch(QWidget* w) {
        w->installEventFilter(this);
        counts[w] = 0;
    }
    // Returning false lets the event go on to the widget; true would swallow the paint.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++counts[o];
        return false;
    }
    // May be cleared between steps. The filters stay installed, and operator[] creates a missing
    // entry at 0, so a widget that was not painted since then reads as 0.
    std::map<QObject*, int> counts;
};

// The tests act through clicks, drags and keys, or directly on the panel, and then look at
// widgets, core state and the message log. Open empties the log as its last step, so what Sent()
// returns was caused by the test itself.
class PanelPages : public PanelTest {
  protected:
    // Checks bar 410 and the 32 part bars whether or not they are visible; the PAN page hides 410,
    // yet its binding is still compared.
    void ExpectBars(int masterRow, int partRow, BarMode mode) {
        EXPECT_EQ(C<MyBar>(410)->Binding().index, masterRow);
        for (int id = 411; id <= 442; ++id) {
            EXPECT_EQ(C<MyBar>(id)->Binding().index, partRow) << id;
            EXPECT_EQ(C<MyBar>(id)->Mode(), mode) << id;
        }
        EXPECT_EQ(C<MyBar>(410)->Mode(), mode);
    }
    // Three controller messages on each of 16 channels, 48 in all, grouped by channel: from B0 78
    // 00 to BF 7B 00. The order matters because callers compare whole sequences.
    static std::vector<Bytes> SoundOff() {
        std::vector<Bytes> out;
        for (int ch = 0; ch < 16; ++ch)
            for (int cc : {120, 121, 123})
                out.push_back({static_cast<uint8_t>(0xB0 + ch), static_cast<uint8_t>(cc), 0});
        return out;
    }
};

TEST_F(PanelPages, PanAndVolumePagesRebindTheBars) {
    Open();
    Click(354); // PAN
    // Page numbers do not follow the radio ids: 353 is page 0, 354 page 3, 355 page 4, 358 page 5
    // and 360 page 7.
    EXPECT_EQ(panel->DisplayPage(), 3);
    EXPECT_TRUE(C<Radio>(354)->Checked());
    EXPECT_FALSE(C<Radio>(353)->Checked());
    EXPECT_FALSE(Shown(410));
    EXPECT_TRUE(Shown(411));
    EXPECT_TRUE(Shown(442));
    EXPECT_FALSE(Shown(kLcd));
    ExpectBars(kRowMasterVolume, kRowPan, BarMode::Centre);

    Click(355); // VOLUME
    EXPECT_EQ(panel->DisplayPage(), 4);
    EXPECT_TRUE(Shown(410));
    EXPECT_TRUE(Shown(411));
    // The mode has to change back from Centre along with the part row; the master row is the same
    // on both pages.
    ExpectBars(kRowMasterVolume, kRowVolume, BarMode::Bottom);

    // The envelope and A/D pages leave the bindings alone.
    Click(358); // PITCH EG
    EXPECT_EQ(panel->DisplayPage(), 5);
    EXPECT_FALSE(Shown(410));
    EXPECT_TRUE(Shown(kLcd));
    EXPECT_EQ(C<LCDCtrl>(kLcd)->Mode(), EnvelopeMode::Pitch);
    Click(360);
    EXPECT_EQ(panel->DisplayPage(), 7);
    EXPECT_TRUE(Shown(kRowAdVolume));
    EXPECT_TRUE(Shown(407));
    EXPECT_FALSE(Shown(kLcd));
    ExpectBars(kRowMasterVolume, kRowVolume, BarMode::Bottom);

    Click(357); // REVERB
    // Here the master bar is rebound too, from the master volume to the effect's return, while the
    // part bars take its send.
    ExpectBars(kRowReverbReturn, kRowReverbSend, BarMode::Bottom);
    Click(356); // CHORUS
    ExpectBars(kRowChorusReturn, kRowChorusSend, BarMode::Bottom);
    Click(353);
    EXPECT_EQ(C<LCDCtrl>(kLcd)->Mode(), EnvelopeMode::Amplitude);
    EXPECT_FALSE(Shown(kRowAdVolume));
}

TEST_F(PanelPages, APartBarEditsItsOwnPart) {
    Open();
    Click(355);
    DragBar(427, 5); // bar number 16: part 17, while part 1 is current
    ASSERT_FALSE(Sent().empty());
    // Only the last message is compared, because the drag is five one-pixel moves and may send
    // values on the way. Part index 16 is 427 - 411, and the starting 100 plus 5 gives 105.
    EXPECT_EQ(Sent().back(), Part(16, 0x0B, 105));
    EXPECT_EQ(panel->Core().GetParam(kRowVolume, 0), 100);
}

TEST_F(PanelPages, VolumeKnobOfPartFiveRedrawsItsBarAndBack) {
    Open();
    Click(355);
    // Radio 379 is 375 + 4 and bar 415 is 411 + 4, so both mean part index 4.
    Click(379); // part 5
    PaintCounter paints;
    paints.Watch(W(415));
    paints.Watch(W(411));
    paints.Watch(W(kRowVolume));

    DragKnob(kRowVolume, 3);
    EXPECT_EQ(panel->Core().GetParam(kRowVolume, 4), 103);
    EXPECT_GT(paints.counts[W(415)], 0);
    EXPECT_EQ(paints.counts[W(411)], 0); // part 1's bar is not touched

    // Forgets the paints of the knob drag, so that the count below can only come from dragging the
    // bar.
    paints.counts.clear();
    DragBar(415, 4);
    EXPECT_EQ(panel->Core().GetParam(kRowVolume, 4), 107);
    EXPECT_GT(paints.counts[W(kRowVolume)], 0);

    // On the envelope pages nothing follows.
    Click(353);
    // Cleared after the page change, whose own repainting would otherwise be counted.
    paints.counts.clear();
    DragKnob(kRowVolume, 2);
    EXPECT_EQ(paints.counts[W(415)], 0);
}

TEST_F(PanelPages, ControllerMessageSwitchDisablesXgEditing) {
    Open();
    Click(kCtrlMsgSwitch);
    EXPECT_EQ(panel->Core().State().ctrlMessages, 1);
    for (int id : {0,  1,  4,  156, 157, 158, 161, 58, 59, 6,  7,  13, 50,  54, 55, 56,
                   79, 94, 95, 111, 142, 30,  31,  33, 34, 43, 46, 44, 154, 60, 76})
        EXPECT_FALSE(Enabled(id)) << id;
    // Controls that must stay usable, so that a switch disabling the whole panel would fail as
    // well.
    for (int id : {2, 3, 29, 32, 47, 48, 77, 391, 164, 375}) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_TRUE(Sent().empty());

    // The second click has to undo the first; a sample of the controls above is enough to show it.
    Click(kCtrlMsgSwitch);
    for (int id : {0, 4, 156, 157, 58, 59, 6, 13, 55, 79, 95, 111, 30, 60})
        EXPECT_TRUE(Enabled(id)) << id;
}

TEST_F(PanelPages, SmallModelsDisableTheUpperParts) {
    // The same model constant as the default, but family 1, which is what makes this a small model
    // here.
    Open(1, MODEL_MU);
    // The limit falls after 16 parts: radio 390 (375 + 15) is enabled below and 391 is not, and
    // the knob runs from 79 and 111 break likewise after 94 and 126.
    for (int id : {314, 391, 406, 95, 110, 127, 142, 1, 156}) EXPECT_FALSE(Enabled(id)) << id;
    for (int id : {313, 390, 94, 126, 0}) EXPECT_TRUE(Enabled(id)) << id;
}

// The A/D page is offered on the MU80 and the SW60XG only; asked for it,
// another model shows the first page.
TEST_F(PanelPages, APageTheModelLacksFallsBackToTheFirst) {
    struct Case {
        int family, model;
        bool adPage;
    };
    for (const Case c : {Case{0, MODEL_MU, true}, Case{1, MODEL_SW60, true},
                         Case{1, MODEL_MU, false}, Case{1, MODEL_DB50, false},
                         Case{1, MODEL_LVL1, false}}) {
        // Each pass replaces the panel. The new dialog is built before the assignment deletes the
        // old one, so both exist for a moment on the same ports.
        Open(c.family, c.model);
        // Leaves the first page beforehand; otherwise a fallback to it could not be told from a
        // call that did nothing.
        panel->SelectPage(PAGE_PAN);
        EXPECT_EQ(panel->PageOffered(PAGE_AD), c.adPage) << c.model;
        // The return value is the page really shown, not the one asked for.
        EXPECT_EQ(panel->SelectOfferedPage(PAGE_AD), c.adPage ? PAGE_AD : PAGE_AMP_EG) << c.model;
        EXPECT_EQ(panel->DisplayPage(), c.adPage ? PAGE_AD : PAGE_AMP_EG) << c.model;
        EXPECT_EQ(panel->SelectOfferedPage(PAGE_VOLUME), PAGE_VOLUME) << c.model;
    }
}

TEST_F(PanelPages, AllSoundOffOnBothPortsAndByEnter) {
    Open();
    // A value that differs from the expected 0, so that the reset can be seen below.
    panel->Core().State().ctrlTestValues[3][0] = 99;
    Click(315);
    std::vector<Bytes> both = SoundOff();
    const std::vector<Bytes> more = SoundOff();
    // Port A's 48 messages come first, then port B's. Sent() drops the port, which is why B's
    // share is counted separately.
    both.insert(both.end(), more.begin(), more.end());
    EXPECT_EQ(Sent(), both);
    EXPECT_EQ(SentTo(OutPort::B).size(), 48u);
    EXPECT_EQ(panel->Core().State().ctrlTestValues[3][0], 0);
    EXPECT_EQ(panel->Core().State().ctrlTestValues[3][1], 64);

    // Port B closed: port A's 48 only. Enter on a knob does the same.
    panel->SelectPortEntry(PortList::OutB, 0);
    Log().Clear();
    W(kRowVolume)->setFocus();
    QTest::keyClick(W(kRowVolume), Qt::Key_Return);
    EXPECT_EQ(Sent(), SoundOff());
}

TEST_F(PanelPages, XgResetAsksOnlyWithUnsavedEdits) {
    Open();
    // The bytes F0 43 10 4C 00 00 7E 00 F7, the XG System On message.
    const Bytes systemOn = Xg(0x00, 0x00, 0x7E, {0});
    Click(319);
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(Sent(), (std::vector<Bytes>{systemOn}));

    DragKnob(kRowVolume, 5);
    Log().Clear();
    // The prompt takes one queued answer for each question; the first click asked nothing, so this
    // answer meets the first question.
    prompt.answers = {false};
    Click(319);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0], "Warning: All edits will be lost...Perform XG Reset");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(panel->Core().GetParam(kRowVolume, 0), 105);

    prompt.answers = {true};
    Click(319);
    // The log was still empty after the refusal, so this also shows that an accepted reset sends
    // nothing but the one message.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{systemOn}));
    EXPECT_EQ(panel->Core().GetParam(kRowVolume, 0), 100);
    EXPECT_FALSE(panel->Core().UnsavedEdits());
}

TEST_F(PanelPages, PortListsOpenTheChosenDeviceOrFallBackToNone) {
    Open();
    // Open has itself selected entries on both outputs; clearing leaves only the choices made from
    // here on.
    ports.selections.clear();
    ChooseComboRow(313, 2);
    EXPECT_EQ(ports.selections.back(), std::make_pair(PortList::OutA, 2));
    EXPECT_EQ(panel->PortEntry(PortList::OutA), 2);
    EXPECT_TRUE(ports.ports.a.IsOpen());

    // The fixture applies this entry number to every list, so entry 1 fails for the input and for
    // output A alike.
    ports.failing = 1;
    ChooseComboRow(312, 1);
    EXPECT_EQ(panel->PortEntry(PortList::In), 0);
    ChooseComboRow(313, 1);
    EXPECT_EQ(panel->PortEntry(PortList::OutA), 0);
    // Output A was open on entry 2; a failed choice leaves it closed instead of returning to the
    // earlier device.
    EXPECT_FALSE(ports.ports.a.IsOpen());
    EXPECT_EQ(C<MyCombo>(312)->itemText(1), "KEYBOARD");
}

TEST_F(PanelPages, AdPartRadiosChooseTheAdPartTheKnobsEdit) {
    Open();
    Click(360);
    Click(408);
    EXPECT_EQ(panel->Core().State().adPart, 1);
    EXPECT_TRUE(C<Radio>(408)->Checked());
    EXPECT_FALSE(C<Radio>(407)->Checked());
    // Offset 11 is the 0x0B in the message below. Reading the value first keeps the test free of a
    // fixed default.
    const int volume = panel->Core().WorkImage()[img::AdPart(1) + 11];
    DragKnob(kRowAdVolume, 2); // the A/D volume of AD2
    ASSERT_FALSE(Sent().empty());
    EXPECT_EQ(Sent().back(), Xg(0x10, 0x01, 0x0B, {volume + 2}));
    // The other A/D part must still hold its default, which shows that the edit went to AD2 alone.
    EXPECT_EQ(panel->Core().WorkImage()[img::AdPart(0) + 11], DefaultImage()[img::AdPart(0) + 11]);
}

TEST_F(PanelPages, RefreshShowsTheGaugeWhileTheImageIsSent) {
    Open();
    struct ShowCounter final : QObject {
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Show) ++shows;
            if (e->type() == QEvent::Hide) ++hides;
            return false;
        }
        int shows = 0;
        int hides = 0;
    } counter;
    panel->Gauge()->installEventFilter(&counter);
    panel->RefreshSynth();
    // Show and hide both happen inside the RefreshSynth call, so no event loop has to run before
    // counting.
    EXPECT_EQ(counter.shows, 1);
    EXPECT_EQ(counter.hides, 1);
    EXPECT_FALSE(panel->Gauge()->isVisible());
    // The value, 3600 + 3792 = 7392, outlives the hiding and stays below the gauge's maximum of
    // 8672.
    EXPECT_EQ(panel->Gauge()->value(), 3600 + 1264 * 3); // the last drum setup's position
    EXPECT_GT(Sent().size(), 100u);
}

TEST_F(PanelPages, ThruPassesInputToTheCurrentPart) {
    Open();
    Click(377); // part 3 receives on channel 2
    // A note-on for channel 0. The panel reads it only when ProcessMidiInput runs, and the fixture
    // empties the queue as it hands it over.
    ports.queued = {{0x90, 60, 100}};
    panel->ProcessMidiInput();
    // Only the channel in the status byte changes, 0x90 to 0x92; note 60 and velocity 100 pass
    // through as they came.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x92, 60, 100}}));
}

} // namespace
} // namespace ondrix::test
