// SPDX-License-Identifier: GPL-3.0-or-later
// Effect block and type, EQ type and the controller lists, chosen with the
// mouse on the whole panel.

#include "PanelFixture.h"
#include "controls/KnobDial.h"
#include "controls/MyCombo.h"

#include <array>

namespace ondrix::test {
namespace {

class PanelEffects : public PanelTest {
  protected:
    int RowOf(int combo, const char* text) const {
        return C<MyCombo>(combo)->findText(QString::fromLatin1(text));
    }
    std::vector<std::string> Rows(int combo) const {
        std::vector<std::string> out;
        for (int i = 0; i < C<MyCombo>(combo)->count(); ++i)
            out.push_back(C<MyCombo>(combo)->itemText(i).toStdString());
        return out;
    }
};

TEST_F(PanelEffects, ChoosingABlockSendsNothingAndRebindsTheKnobs) {
    Open();
    ChooseComboRow(kComboEffectBlock, 2);
    EXPECT_EQ(panel->Core().State().effectBlock, 2);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(C<KnobDial>(kRowReverbReturn)->Binding().index, kRowVariationReturn);
    EXPECT_EQ(C<KnobDial>(kRowReverbEmptyLast)->Binding().index, kRowVariationDepth);
    EXPECT_EQ(C<KnobDial>(kRowReverbParamLast)->Binding().index, kRowVariationParamLast);
    EXPECT_EQ(C<MyCombo>(kComboEffectType)->currentText(), "DELAY LCR");
    EXPECT_EQ(panel->EffectParamLabel(0), "L.DEL");
    EXPECT_EQ(C<KnobDial>(kRowReverbParamFirst)->Binding().maxValue, 7150);
    EXPECT_EQ(C<KnobDial>(kRowReverbParamFirst)->Binding().minValue, 1);
    // The block's default type is drawn as the default, every other as changed.
    const int delay = RowOf(kComboEffectType, "DELAY LCR");
    EXPECT_EQ(ItemMarks(C<MyCombo>(kComboEffectType)->ItemData(delay)), 0u);
    EXPECT_EQ(ItemMarks(C<MyCombo>(kComboEffectType)->ItemData(delay + 1)), ITEM_NOT_DEFAULT);
    // The default connection is insertion: send, return and pan are off, the
    // dry/wet parameter is on.
    EXPECT_FALSE(Enabled(kRowReverbReturn));
    EXPECT_TRUE(Enabled(kRowReverbEmptyFirst + 2));
    EXPECT_TRUE(Enabled(kRowReverbParamFirst + 9));
}

TEST_F(PanelEffects, ChoosingATypeSendsTheTypeAndItsSixteenDefaults) {
    Open();
    ChooseComboRow(kComboEffectBlock, 2);
    const int hall = RowOf(kComboEffectType, "HALL 1");
    ASSERT_GE(hall, 0);
    ChooseComboRow(kComboEffectType, hall);
    const std::vector<Bytes> sent = Sent();
    ASSERT_EQ(sent.size(), 17u);
    EXPECT_EQ(sent[0], Xg(0x02, 0x01, 0x40, {0x01, 0x00}));
    // HALL 1 as the MU80 holds it after XG On (dry/wet 127, Rev/Er balance
    // 52); variation parameters 1..10 are two bytes each.
    const std::array<int, 16> defaults{18, 10, 8, 13, 49, 0, 0, 0, 0, 127, 0, 4, 52, 8, 64, 0};
    for (int j = 0; j < 10; ++j)
        EXPECT_EQ(sent[1 + j], Xg(0x02, 0x01, 0x42 + 2 * j, {0, defaults[j]})) << j;
    for (int j = 10; j < 16; ++j)
        EXPECT_EQ(sent[1 + j], Xg(0x02, 0x01, 0x70 + j - 10, {defaults[j]})) << j;
    EXPECT_EQ(panel->EffectParamLabel(0), "TIME");
    EXPECT_EQ(panel->EffectParamLabel(5), "");
    EXPECT_EQ(C<KnobDial>(kRowReverbParamFirst)->Binding().maxValue, 69);
    EXPECT_EQ(C<KnobDial>(kRowReverbParamFirst + 5)->Binding().maxValue,
              1); // a parameter HALL 1 does not have
    EXPECT_FALSE(Enabled(kRowReverbParamFirst + 5));
}

TEST_F(PanelEffects, TypeListsFollowTheModel) {
    Open(1, MODEL_MU);
    EXPECT_EQ(Rows(kComboEffectBlock), (std::vector<std::string>{"REVERB", "CHORUS", "VARIATION"}));
    EXPECT_LT(RowOf(kComboEffectType, "CANYON"), 0);
    ChooseComboRow(kComboEffectBlock, 2);
    EXPECT_LT(RowOf(kComboEffectType, "PITCH CHANGE"), 0);
    panel.reset();
    Open(1, MODEL_SW60);
    ChooseComboRow(kComboEffectBlock, 2);
    EXPECT_GE(RowOf(kComboEffectType, "PITCH CHANGE"), 0);
}

TEST_F(PanelEffects, EqTypeRockSendsOnlyTheTypeAndTakesItsBands) {
    Open();
    ChooseComboRow(kComboEqType, 3);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Xg(0x02, 0x40, 0x00, {3})}));
    const std::array<int, 20> rock{71, 16, 7,  0,  68, 20, 7,  0,  60, 36,
                                   5,  0,  68, 41, 10, 0,  66, 50, 7,  0};
    for (std::size_t i = 0; i < rock.size(); ++i)
        EXPECT_EQ(panel->Core().WorkImage()[88 + i], rock[i]) << i;
    // The gain knob shows band 1's value of the new type.
    EXPECT_EQ(panel->Core().GetParam(C<KnobDial>(kRowEqGain)->Binding(), 0), 71);
}

TEST_F(PanelEffects, EqBandSelectionGoesBackToBandOneWithTheNextUpdate) {
    Open();
    W(kRowEqBand)->setFocus();
    for (int k = 0; k < 3; ++k) QTest::keyClick(W(kRowEqBand), '+'); // band 4
    EXPECT_EQ(panel->Core().State().eqBand, 3);
    EXPECT_EQ(C<KnobDial>(kRowEqFrequency)->Binding().maxValue,
              54); // kRowEqMidFrequency, bands 2..4
    EXPECT_FALSE(Enabled(kRowEqShape));
    Click(354); // a page change runs the panel update
    EXPECT_EQ(panel->Core().State().eqBand, 0);
    EXPECT_EQ(C<KnobDial>(kRowEqFrequency)->Binding().maxValue, 40); // kRowEqFrequency again
    EXPECT_TRUE(Enabled(kRowEqShape));
}

TEST_F(PanelEffects, ControllerSourceAndNumbers) {
    Open();
    ChooseComboRow(kComboCtrlSource, 1); // PITCH BEND
    EXPECT_EQ(panel->Core().State().ctrlSource, 1);
    EXPECT_TRUE(Sent().empty());
    ChooseComboRow(kComboAc1, 7);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Part(0, 0x59, 7)}));
    Log().Clear();
    // The lists follow the current part.
    Click(376);
    EXPECT_EQ(C<MyCombo>(kComboAc1)->currentIndex(), 16);
    Click(375);
    EXPECT_EQ(C<MyCombo>(kComboAc1)->currentIndex(), 7);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PanelEffects, AnOpenListStaysOpenOverPaintsAndClosesForAWholeRepaint) {
    Open();
    auto* combo = C<MyCombo>(kComboEffectBlock);
    QTest::mouseClick(combo, Qt::LeftButton, {}, combo->rect().center());
    ASSERT_TRUE(combo->DroppedDown());
    panel->repaint();
    EXPECT_TRUE(combo->DroppedDown());
    panel->Core().ResetEditor(); // the image changed under the open list
    EXPECT_FALSE(combo->DroppedDown());
}

} // namespace
} // namespace ondrix::test
