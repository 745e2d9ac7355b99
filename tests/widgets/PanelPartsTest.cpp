// SPDX-License-Identifier: GPL-3.0-or-later
// Part and voice selection and drum-key edit on the whole panel, by mouse,
// checked at the recording ports.

#include "PanelFixture.h"
#include "controls/KnobDial.h"
#include "controls/MyList.h"
#include "controls/Radio.h"
#include "controls/TStateb.h"
#include "model/DrumKits.h"
#include "model/ParamImage.h"

namespace ondrix::test {
namespace {

class PanelParts : public PanelTest {
  protected:
    QString Caption() const {
        return QString::fromUtf8(panel->Core().Parts().bankCaption.data(),
                                 static_cast<qsizetype>(panel->Core().Parts().bankCaption.size()));
    }
    int CurrentPart() const { return panel->Core().State().currentPart; }
    // The four messages of a normal voice choice.
    static std::vector<Bytes> Voice(int part, int msb, int lsb, int program) {
        return {Part(part, 0x07, 0), Part(part, 0x01, msb), Part(part, 0x02, lsb),
                Part(part, 0x03, program)};
    }
    static void Append(std::vector<Bytes>& to, const std::vector<Bytes>& more) {
        to.insert(to.end(), more.begin(), more.end());
    }
};

TEST_F(PanelParts, SixteenPartModelsRefusePartsAboveSixteen) {
    Open(1, MODEL_MU);
    ClickRow(16);
    EXPECT_EQ(CurrentPart(), 0);
    EXPECT_EQ(List()->currentRow(), 0);
    DoubleClickRow(16);
    EXPECT_EQ(panel->VoiceListMode(), 0);
    EXPECT_EQ(CurrentPart(), 0);
    EXPECT_FALSE(Enabled(391));
    // Drawn dark, unlike part 2's light tab beside the lit first one.
    const QColor missing = W(391)->grab().toImage().pixelColor(3, 6);
    const QColor offered = W(376)->grab().toImage().pixelColor(3, 6);
    EXPECT_LT(missing.lightness() + 60, offered.lightness());
    Click(391);
    EXPECT_EQ(CurrentPart(), 0);
    EXPECT_TRUE(C<Radio>(375)->Checked());
    EXPECT_TRUE(Sent().empty());

    ClickRow(15); // part 16 is there
    EXPECT_EQ(CurrentPart(), 15);
    EXPECT_TRUE(C<Radio>(390)->Checked());
}

TEST_F(PanelParts, TheMu80TakesPartSeventeen) {
    Open();
    ClickRow(16);
    EXPECT_EQ(CurrentPart(), 16);
    EXPECT_TRUE(C<Radio>(391)->Checked());
    EXPECT_FALSE(C<Radio>(375)->Checked());
    Click(377);
    EXPECT_EQ(CurrentPart(), 2);
    EXPECT_EQ(List()->currentRow(), 2);
}

TEST_F(PanelParts, DoubleClickOpensTheVoiceListAndAClickPlaysAVoice) {
    Open();
    ClickRow(2);
    EXPECT_EQ(CurrentPart(), 2);
    EXPECT_TRUE(Sent().empty());

    DoubleClickRow(2);
    ASSERT_EQ(panel->VoiceListMode(), 1);
    EXPECT_EQ(List()->count(), 128);
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(Caption(), "CAPITAL");
    // Opening the list plays the selected row's voice.
    EXPECT_EQ(Sent(), Voice(2, 0, 0, 0));
    for (int id : {351, 352, 317, 318}) EXPECT_TRUE(Enabled(id)) << id;
    EXPECT_FALSE(Enabled(kDrumKeySwitch));

    Log().Clear();
    ClickRow(5);
    EXPECT_EQ(Sent(), Voice(2, 0, 0, 5));
    EXPECT_EQ(panel->Core().GetParam(kRowProgram, 2), 5);

    // A double click on the voice row goes back to the part rows, which show
    // the new voice as changed.
    Log().Clear();
    DoubleClickRow(5);
    EXPECT_EQ(panel->VoiceListMode(), 0);
    EXPECT_EQ(List()->count(), 32);
    EXPECT_EQ(List()->currentRow(), 2);
    EXPECT_NE(ItemMarks(C<MyList>(kPartList)->ItemData(2)) & ITEM_NOT_DEFAULT, 0u);
    EXPECT_EQ(ItemMarks(C<MyList>(kPartList)->ItemData(1)) & ITEM_NOT_DEFAULT, 0u);
    EXPECT_TRUE(Sent().empty());
    for (int id : {351, 352, 317, 318}) EXPECT_FALSE(Enabled(id)) << id;
}

// Each step of a drag on the program knob sends the program at once; the
// parts are read again and the voice list rebuilt when the drag ends, not at
// every step.
TEST_F(PanelParts, TheProgramKnobRefreshesTheVoiceListWhenReleased) {
    Open();
    DoubleClickRow(2);
    ASSERT_EQ(panel->VoiceListMode(), 1);
    ASSERT_EQ(List()->currentRow(), 0);
    // The panel shows the program as a display; enabled here to take gestures.
    QWidget* knob = W(kRowProgram);
    knob->setEnabled(true);
    Log().Clear();
    const QPoint start = knob->rect().center();
    QTest::mousePress(knob, Qt::LeftButton, {}, start);
    for (int k = 1; k <= 4; ++k) QTest::mouseMove(knob, start + QPoint(k, 0));
    EXPECT_EQ(panel->Core().GetParam(kRowProgram, 2), 4);
    EXPECT_EQ(Sent().size(), 4u);
    EXPECT_EQ(Sent().back(), Part(2, 0x03, 4));
    EXPECT_EQ(List()->currentRow(), 0); // still the voice the drag began on
    QTest::mouseRelease(knob, Qt::LeftButton, {}, start + QPoint(4, 0));
    EXPECT_EQ(List()->currentRow(), 4);

    // A key step is a gesture of its own: the list follows at once.
    QTest::keyClick(knob, Qt::Key_Up);
    EXPECT_EQ(panel->Core().GetParam(kRowProgram, 2), 5);
    EXPECT_EQ(List()->currentRow(), 5);
}

TEST_F(PanelParts, BankButtonsStepTheBankAndKeepTheProgramRow) {
    Open();
    DoubleClickRow(0);
    ClickRow(9);
    Log().Clear();

    Click(318); // already the first bank
    EXPECT_TRUE(Sent().empty());
    Click(317);
    EXPECT_EQ(Caption(), "KSP");
    EXPECT_EQ(List()->currentRow(), 9);
    EXPECT_EQ(Sent(), Voice(0, 0, 1, 9));

    // Part 2 starts in the bank before the last (BANK 101).
    DoubleClickRow(0);
    panel->Core().SetParam(43, kRowBank, 1);
    panel->Core().SetParam(9, kRowProgram, 1);
    ClickRow(1);
    DoubleClickRow(1);
    EXPECT_EQ(Caption(), "BANK 101");
    EXPECT_EQ(List()->currentRow(), 9);
    Log().Clear();
    Click(317);
    EXPECT_EQ(Caption(), "SFX");
    EXPECT_EQ(Sent(), Voice(1, 64, 0, 9));
    Log().Clear();
    Click(317); // the SFX bank is the last
    EXPECT_TRUE(Sent().empty());
    Click(318);
    EXPECT_EQ(Caption(), "BANK 101");
    EXPECT_EQ(Sent(), Voice(1, 0, 101, 9));
}

TEST_F(PanelParts, VoiceKindDrumSendsNothingAndNormalSendsAtOnce) {
    Open();
    DoubleClickRow(0);
    Log().Clear();
    Click(352);
    EXPECT_TRUE(C<Radio>(352)->Checked());
    EXPECT_FALSE(C<Radio>(351)->Checked());
    EXPECT_EQ(Caption(), "STD DRUM");
    EXPECT_EQ(List()->count(), 32);
    EXPECT_EQ(List()->item(0)->text(), "STANDARD KIT");
    EXPECT_TRUE(Sent().empty());

    // Drum part modes stop at drum setup 4 on the MU80.
    for (int k = 0; k < 5; ++k) Click(317);
    EXPECT_EQ(Caption(), "DRUM S4");
    EXPECT_TRUE(Sent().empty());

    Click(351);
    EXPECT_EQ(Caption(), "CAPITAL");
    EXPECT_EQ(Sent(), Voice(0, 0, 0, 0));
}

TEST_F(PanelParts, SmallModelsStepDrumPartModesUpToDrumSetupTwo) {
    Open(1, MODEL_DB50);
    DoubleClickRow(0);
    Click(352);
    for (int k = 0; k < 4; ++k) Click(317);
    EXPECT_EQ(Caption(), "DRUM S2");
    // With controller messages drum part modes do not step at all.
    Click(kCtrlMsgSwitch);
    Click(318);
    EXPECT_EQ(Caption(), "DRUM S2");
}

TEST_F(PanelParts, AKitOnADrumSetupReachesEveryPartOnItAndLoadsDefaultsOnChange) {
    Open();
    EditorCore& core = panel->Core();
    // Parts 1 and 5 play drum setup 2 (part 10 plays setup 1), with different
    // kits in the image, as a file may hold them; the refresh records the
    // last one for the setup.
    core.SetParam(3, kRowPartMode, 0);
    core.SetParam(3, kRowPartMode, 4);
    core.SetParam(383, kRowBank, 4);
    core.SetParam(16, kRowProgram, 4);
    panel->RefreshPartDisplay();
    EXPECT_EQ(List()->item(0)->text(), "STANDARD KIT");
    EXPECT_EQ(List()->item(4)->text(), "ROCK KIT");
    EXPECT_EQ(core.State().setupKit[1], 3);
    EXPECT_TRUE(Enabled(kDrumKeySwitch));

    const std::size_t levelOfKey36 = img::DrumKey(1, 36) + 2;
    core.WorkImage()[levelOfKey36] = 1; // an edit of drum setup 2
    Log().Clear();
    DoubleClickRow(0);
    EXPECT_EQ(Caption(), "DRUM S2");
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_TRUE(Sent().empty());

    ClickRow(3); // ROCK KIT: the setup already holds it
    std::vector<Bytes> rock{Part(0, 0x07, 3), Part(0, 0x01, 127), Part(0, 0x02, 0),
                            Part(0, 0x03, 16)};
    Append(rock, {Part(0, 0x01, 127), Part(0, 0x02, 0), Part(0, 0x03, 16), Part(4, 0x01, 127),
                  Part(4, 0x02, 0), Part(4, 0x03, 16)});
    EXPECT_EQ(Sent(), rock);
    EXPECT_EQ(core.WorkImage()[levelOfKey36], 1);

    Log().Clear();
    ClickRow(5); // ANALOG KIT: another kit, its defaults replace the edit
    EXPECT_EQ(Sent().back(), Part(4, 0x03, 25));
    EXPECT_EQ(core.State().setupKit[1], 5);
    EXPECT_EQ(core.WorkImage()[levelOfKey36], DrumDefaultsKey(0, 5, 36)[2]);
    EXPECT_EQ(core.GetParam(kRowProgram, 4), 25);
    EXPECT_EQ(core.GetParam(kRowProgram, 9), 0); // part 10, on another setup, keeps its kit

    // The SFX kits are chosen with bank MSB 126; a blank row changes nothing.
    Log().Clear();
    ClickRow(10);
    EXPECT_EQ(Sent().at(1), Part(0, 0x01, 126));
    EXPECT_EQ(Sent().at(3), Part(0, 0x03, 1));
    Log().Clear();
    ClickRow(20);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(List()->currentRow(), 10);
}

TEST_F(PanelParts, DrumKeyEditRebindsThePartKnobsAndTheKeyboardPicksTheKey) {
    Open();
    EditorCore& core = panel->Core();
    core.SetParam(2, kRowPartMode, 0); // part 1 on drum setup 1
    panel->RefreshPartDisplay();
    ASSERT_TRUE(Enabled(kDrumKeySwitch));
    const QRect labels(134, 387, 70, 8); // under knobs 33 and 34
    const QImage before = panel->grab(labels).toImage();

    Log().Clear();
    Click(kDrumKeySwitch);
    EXPECT_EQ(core.State().drumKeyMode, 1);
    EXPECT_EQ(C<TStateb>(kDrumKeySwitch)->text(), "NO DRUM KEY");
    EXPECT_EQ(C<KnobDial>(kRowVolume)->Binding().index, kRowDrumLevel);
    EXPECT_EQ(C<KnobDial>(kRowPortamentoTime)->Binding().index, kRowDrumAlternateGroup);
    EXPECT_FALSE(Enabled(kRowVibratoRate));
    EXPECT_FALSE(Enabled(kRowDryLevel));
    EXPECT_TRUE(Enabled(kRowKeyOnAssign));
    EXPECT_TRUE(Enabled(kRowPortamentoTime));
    EXPECT_EQ(core.GetParam(C<KnobDial>(kRowVolume)->Binding(), 0), 64); // no key yet
    QApplication::processEvents();
    EXPECT_NE(panel->grab(labels).toImage(), before); // K.ON and K.OFF
    EXPECT_TRUE(Sent().empty());

    // Note 38 lies in columns 176..179 of the keyboard.
    QTest::mouseClick(W(kKeyboard), Qt::LeftButton, {}, QPoint(177, 20));
    EXPECT_EQ(core.State().drumKey, 38);
    EXPECT_EQ(C<TStateb>(kDrumKeySwitch)->text(), "SNARE M");
    EXPECT_EQ(core.GetParam(C<KnobDial>(kRowVolume)->Binding(), 0),
              core.WorkImage()[img::DrumKey(0, 38) + 2]);
    EXPECT_TRUE(Sent().empty()); // the keyboard's note range is not touched

    DragKnob(kRowVolume, -3);
    ASSERT_FALSE(Sent().empty());
    const int level = core.WorkImage()[img::DrumKey(0, 38) + 2];
    EXPECT_EQ(Sent().back(), Xg(0x30, 38, 0x02, {level}));

    // Another part: back to the part's own knobs.
    Click(376);
    EXPECT_EQ(core.State().drumKeyMode, 0);
    EXPECT_EQ(C<KnobDial>(kRowVolume)->Binding().index, kRowVolume);
    EXPECT_TRUE(Enabled(kRowVibratoRate));
    EXPECT_FALSE(Enabled(kDrumKeySwitch)); // part 2 plays a normal voice
    QApplication::processEvents();
    EXPECT_EQ(panel->grab(labels).toImage(), before);
}

TEST_F(PanelParts, DrumKeysOfOtherKitsAndOutsideTheirNames) {
    Open();
    EditorCore& core = panel->Core();
    core.SetParam(3, kRowPartMode, 0); // drum setup 2
    core.SetParam(383, kRowBank, 0);
    core.SetParam(16, kRowProgram, 0); // ROCK KIT
    panel->RefreshPartDisplay();
    Click(kDrumKeySwitch);
    struct Case {
        int x;
        const char* name;
    };
    // Note n starts at column 56 * (n / 12) + 4 * (k + (k >= 5)), k = n % 12.
    const Case cases[] = {
        {169, "BD ROCK "},     // 36: the kit's own name
        {185, "SD ROCK RIM "}, // 40
        {205, "HI-HAT PEDAL"}, // 44: the standard name
        {401, "NO DRUM KEY"},  // 86: past the standard names
        {5, "NO DRUM KEY"},    // 1: below the drum keys
    };
    for (const Case& c : cases) {
        QTest::mouseClick(W(kKeyboard), Qt::LeftButton, {}, QPoint(c.x, 20));
        EXPECT_EQ(C<TStateb>(kDrumKeySwitch)->text().toStdString(), c.name) << c.x;
    }
}

} // namespace
} // namespace ondrix::test
