// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's controls: place, class, title, binding row and creation style,
// against rows typed from the panel's control table (the tab order is checked
// with the keyboard's other tests, in AccessibilityTest.cpp).

#include "PanelFixture.h"
#include "controls/KnobDial.h"
#include "controls/LCDCtrl.h"
#include "controls/LampButton.h"
#include "controls/MyBar.h"
#include "controls/MyCombo.h"
#include "controls/MyList.h"
#include "controls/PicButton.h"
#include "controls/Radio.h"
#include "controls/TKeyBrd.h"
#include "controls/TStateb.h"
#include "controls/TWheel.h"
#include "controls/TimeButton.h"

#include <QProgressBar>

namespace ondrix::test {
namespace {

// Checks the freshly built panel against fixed expectations, without clicking or dragging
// anything. A table row carries an id, a control class, a place and size, a title and a binding
// index; the first test looks each id up on the live panel and compares the fields one by one,
// with sentinel values turning single comparisons off. The other tests read back radio ranges, the
// starting state and what a smaller model offers. Each test has to call Open first, because the
// fixture holds no panel until then.
enum class Kind { Combo, Knob, Switch, Wheel, Keys, Button, Timer, Lcd, Bar, Radio, List, Lamp };

struct Row {
    int id;
    Kind kind;
    const char* title; // nullptr: not checked (combos and the list)
    // The place is compared with QWidget's x() and y(), so it is relative to the control's parent
    // widget.
    int x, y, w, h;    // h < 0: not checked (a combo's height is its closed field)
    int bindingRow;    // -1: none
    // True demands a disabled control; false makes no claim, so a control that starts disabled
    // without being marked here still passes.
    bool disabled = false;
};

// Goes by dynamic_cast, so a class derived from the wanted one passes too, and a null widget gives
// false for every kind.
bool IsKind(QWidget* w, Kind k) {
    switch (k) {
    case Kind::Combo:
        return dynamic_cast<MyCombo*>(w) != nullptr;
    case Kind::Knob:
        return dynamic_cast<KnobDial*>(w) != nullptr;
    case Kind::Switch:
        return dynamic_cast<TStateb*>(w) != nullptr;
    case Kind::Wheel:
        return dynamic_cast<TWheel*>(w) != nullptr;
    case Kind::Keys:
        return dynamic_cast<TKeyBrd*>(w) != nullptr;
    case Kind::Button:
        // Keeps Button and Timer apart: a TimeButton that also casts to PicButton counts as Timer
        // alone.
        return dynamic_cast<PicButton*>(w) != nullptr && dynamic_cast<TimeButton*>(w) == nullptr;
    case Kind::Timer:
        return dynamic_cast<TimeButton*>(w) != nullptr;
    case Kind::Lcd:
        return dynamic_cast<LCDCtrl*>(w) != nullptr;
    case Kind::Bar:
        return dynamic_cast<MyBar*>(w) != nullptr;
    case Kind::Radio:
        return dynamic_cast<Radio*>(w) != nullptr;
    case Kind::List:
        return dynamic_cast<MyList*>(w) != nullptr;
    case Kind::Lamp:
        return dynamic_cast<LampButton*>(w) != nullptr;
    }
    return false;
}

// Only knobs, switches and bars are asked for a binding. Other classes give -1, so a table row
// that expects an index of 0 or more fails on them.
int BindingIndex(QWidget* w) {
    if (auto* k = dynamic_cast<KnobDial*>(w)) return k->Binding().index;
    if (auto* s = dynamic_cast<TStateb*>(w)) return s->Binding().index;
    if (auto* b = dynamic_cast<MyBar*>(w)) return b->Binding().index;
    return -1;
}

// Binding index 0 is a real one (knob 0 and bar 410 have it), so -1 has to stand for none. The row
// for id 12 reads: a KnobDial at 204,192, 32 by 46 pixels, named effctrl, bound to index 12 and
// disabled. The row for id 312 compares just class, x, y and width. Long runs are represented by a
// few members, such as bars 411 and 442.
const Row kRows[] = {
    {312, Kind::Combo, nullptr, 20, 11, 88, -1, -1},
    {316, Kind::Combo, nullptr, 150, 11, 88, -1, -1},
    {313, Kind::Combo, nullptr, 20, 28, 88, -1, -1},
    {314, Kind::Combo, nullptr, 150, 28, 88, -1, -1},
    {0, Kind::Knob, "smvol", 6, 44, 32, 46, 0},
    {3, Kind::Knob, "smkshift", 105, 44, 32, 46, 3},
    {4, Kind::Knob, "bid", 138, 44, 32, 46, 4},
    {163, Kind::Switch, "", 183, 43, 10, 10, 163},
    {156, Kind::Combo, nullptr, 7, 102, 96, -1, -1},
    {157, Kind::Knob, "EQctrl", 6, 118, 32, 46, 157},
    {161, Kind::Knob, "EQctrl", 138, 118, 32, 46, 161},
    {58, Kind::Combo, nullptr, 7, 176, 96, -1, -1},
    {59, Kind::Combo, nullptr, 7, 250, 96, -1, -1},
    {6, Kind::Knob, "effctrl", 6, 192, 32, 46, 6},
    {12, Kind::Knob, "effctrl", 204, 192, 32, 46, 12, true},
    {13, Kind::Knob, "effctrl", 6, 266, 32, 46, 13},
    {28, Kind::Knob, "effctrl", 501, 266, 32, 46, 28},
    {57, Kind::Combo, nullptr, 271, 176, 96, -1, -1},
    {55, Kind::Combo, nullptr, 469, 192, 68, -1, -1},
    {56, Kind::Combo, nullptr, 469, 218, 68, -1, -1},
    {310, Kind::Wheel, "wheel", 249, 175, 8, 61, -1},
    {311, Kind::Switch, "", 248, 236, 10, 10, 311},
    {49, Kind::Knob, "contctrl", 270, 192, 32, 46, 49},
    {54, Kind::Knob, "contctrl", 435, 192, 32, 46, 54},
    {46, Kind::Knob, "partctrl", 6, 325, 32, 14, 46},
    {44, Kind::Knob, "partctrl", 72, 325, 32, 14, 44},
    {45, Kind::Knob, "partctrl", 138, 325, 32, 14, 45},
    {29, Kind::Knob, "partctrl", 6, 340, 32, 46, 29},
    {43, Kind::Knob, "partctrl", 468, 340, 32, 46, 43},
    {47, Kind::Knob, "partctrl", 501, 372, 32, 14, 47},
    {48, Kind::Switch, "", 534, 375, 10, 10, 48},
    {147, Kind::Knob, "dpgroup", 501, 340, 32, 14, 147, true},
    {148, Kind::Knob, "dpprog", 501, 356, 32, 14, 148, true},
    {155, Kind::Knob, "partctrl", 624, 432, 32, 14, 155},
    {154, Kind::Knob, "partctrl", 688, 432, 32, 14, 154},
    {78, Kind::Keys, "keys", 14, 416, 602, 31, -1},
    {60, Kind::Switch, "", 1, 399, 10, 10, 60},
    {77, Kind::Switch, "", 511, 399, 10, 10, 77},
    {319, Kind::Button, "XGReset", 247, 40, 44, 25, -1},
    {315, Kind::Button, "GSReset", 436, 40, 44, 25, -1},
    {164, Kind::Switch, "", 481, 40, 44, 25, 164},
    {361, Kind::Lamp, "Compare", 364, 40, 44, 25, -1},
    {144, Kind::Lcd, "Panel", 218, 92, 320, 74, -1},
    {410, Kind::Bar, "", 244, 93, 8, 62, 0},
    {411, Kind::Bar, "", 252, 93, 8, 62, 29},
    {442, Kind::Bar, "", 500, 93, 8, 62, 29},
    {353, Kind::Radio, "AMP EG", 307, 66, 47, 12, -1},
    {357, Kind::Radio, "REVERB", 401, 66, 47, 12, -1},
    {356, Kind::Radio, "CHORUS", 448, 66, 47, 12, -1},
    {354, Kind::Radio, "PAN", 260, 66, 47, 12, -1},
    {355, Kind::Radio, "VOLUME", 213, 66, 47, 12, -1},
    {358, Kind::Radio, "PITCH EG", 354, 66, 47, 12, -1},
    {359, Kind::Radio, "VAR", 495, 66, 47, 12, -1},
    {360, Kind::Radio, "", 292, 40, 44, 25, -1},
    {79, Kind::Knob, "midictrl", 586, 6, 21, 12, 79},
    {110, Kind::Knob, "midictrl", 586, 378, 21, 12, 110},
    {111, Kind::Knob, "midictrl", 607, 6, 21, 12, 111},
    {142, Kind::Knob, "midictrl", 607, 378, 21, 12, 142},
    {143, Kind::Knob, "midictrl", 607, 390, 21, 12, 143, true},
    {307, Kind::List, nullptr, 634, 7, 88, 382, -1},
    {375, Kind::Radio, "P1", 553, 6, 32, 12, -1},
    {406, Kind::Radio, "P32", 553, 378, 32, 12, -1},
    {351, Kind::Radio, "", 569, 399, 10, 10, -1},
    {352, Kind::Radio, "", 587, 399, 10, 10, -1},
    {317, Kind::Timer, "GSReset", 651, 390, 18, 13, -1},
    {318, Kind::Timer, "GSReset", 633, 390, 18, 13, -1},
    {165, Kind::Switch, "NO DRUM KEY", 624, 416, 96, 12, 165},
    {407, Kind::Radio, "AD1", 237, 84, 32, 12, -1},
    {408, Kind::Radio, "AD2", 270, 84, 32, 12, -1},
    {269, Kind::Knob, "ADctrl", 237, 97, 32, 46, 269},
    {260, Kind::Knob, "ADctrl", 270, 97, 32, 46, 260},
    {265, Kind::Knob, "ADctrl", 435, 97, 32, 46, 265},
    {266, Kind::Knob, "ADctrl", 468, 97, 32, 14, 266},
    {268, Kind::Knob, "ADctrl", 468, 129, 32, 14, 268},
    {270, Kind::Switch, "", 281, 157, 10, 10, 270},
    {275, Kind::Switch, "", 446, 157, 10, 10, 275},
};

class PanelLayoutTest : public PanelTest {};

// Mismatches are EXPECTs tagged with the control's id, so one run lists all the wrong controls
// instead of stopping at the first.
TEST_F(PanelLayoutTest, EveryControlAtItsPlaceWithItsClassTitleAndRow) {
    Open();
    for (const Row& r : kRows) {
        QWidget* w = W(r.id);
        // W has already reported a missing control; this stops the test before the lines below
        // dereference the null pointer.
        ASSERT_NE(w, nullptr) << r.id;
        EXPECT_TRUE(IsKind(w, r.kind)) << r.id;
        EXPECT_EQ(w->x(), r.x) << r.id;
        EXPECT_EQ(w->y(), r.y) << r.id;
        EXPECT_EQ(w->width(), r.w) << r.id;
        // The sentinel test on the left short-circuits the comparison, here and in the lines
        // below: with h at -1 the height is not looked at.
        EXPECT_TRUE(r.h < 0 || w->height() == r.h) << r.id;
        // The title is the widget's object name. The null test must stay on the left, since
        // comparing a std::string with a null char pointer is undefined.
        EXPECT_TRUE(r.title == nullptr || w->objectName().toStdString() == r.title) << r.id;
        EXPECT_TRUE(r.bindingRow < 0 || BindingIndex(w) == r.bindingRow) << r.id;
        EXPECT_TRUE(!r.disabled || !w->isEnabled()) << r.id;
    }
    // Every part bar shows its own part.
    for (int id = 411; id <= 442; ++id) EXPECT_EQ(C<MyBar>(id)->Part(), id - 411);
    // Bar 410 lies outside that run and reports part 0 just as 411 does; what tells the two apart
    // is their binding, 0 against 29 in the table.
    EXPECT_EQ(C<MyBar>(410)->Part(), 0);
    // The gauge shares its id with the EQ Q knob; it lies over the display,
    // hidden, with the refresh's range.
    QProgressBar* gauge = panel->Gauge();
    ASSERT_NE(gauge, nullptr);
    // Spans x 214 to 542 and y 80 to 169, so the display (218 to 538, 92 to 166) is covered with a
    // small margin.
    EXPECT_EQ(gauge->geometry(), QRect(214, 80, 328, 89));
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_EQ(gauge->maximum(), 8672);
    // Looking the shared id up must give the knob; the gauge is reached through Gauge() instead.
    EXPECT_TRUE(IsKind(W(kRowEqQ), Kind::Knob));
    EXPECT_EQ(panel->size(), QSize(730, 458));
}

TEST_F(PanelLayoutTest, RadiosKnowTheirGroups) {
    Open();
    struct Group {
        int id, group, first, last;
    };
    // The range belongs to the single radio, not to the group: 355, 359 and 360 all report group
    // 321, but the first two end at 359 and 360 ends at itself.
    const Group groups[] = {{355, 321, 353, 359}, {359, 321, 353, 359}, {360, 321, 353, 360},
                            {375, 323, 375, 406}, {406, 323, 375, 406}, {351, 322, 351, 352},
                            {408, 324, 407, 408}};
    for (const Group& g : groups) {
        Radio* r = C<Radio>(g.id);
        // C makes no check of its own, unlike W, so a missing or wrongly typed radio has to be
        // caught here.
        ASSERT_NE(r, nullptr) << g.id;
        EXPECT_EQ(r->GroupId(), g.group) << g.id;
        EXPECT_EQ(r->FirstId(), g.first) << g.id;
        EXPECT_EQ(r->LastId(), g.last) << g.id;
    }
}

TEST_F(PanelLayoutTest, StartsOnTheFirstPageWithPartOneAndTheReverbBlock) {
    Open();
    EXPECT_EQ(panel->DisplayPage(), 0);
    // One checked radio from each of the four groups, in each case the group's first id.
    EXPECT_TRUE(C<Radio>(353)->Checked());
    EXPECT_TRUE(C<Radio>(375)->Checked());
    EXPECT_TRUE(C<Radio>(407)->Checked());
    EXPECT_TRUE(C<Radio>(351)->Checked());
    EXPECT_EQ(C<MyCombo>(kComboEffectBlock)->count(), 4);
    EXPECT_EQ(C<MyCombo>(kComboEffectBlock)->currentText(), "REVERB");
    EXPECT_EQ(C<MyCombo>(kComboEffectType)->currentText(), "HALL 1");
    EXPECT_EQ(C<MyCombo>(kComboEqType)->currentText(), "FLAT");
    EXPECT_EQ(C<MyCombo>(kComboCtrlSource)->count(), 6);
    EXPECT_EQ(C<MyCombo>(kComboAc1)->count(), 96);
    EXPECT_EQ(C<MyCombo>(kComboAc1)->currentIndex(), 16);
    EXPECT_EQ(C<MyCombo>(kComboAc2)->currentIndex(), 17);
    // Only the default rows are drawn as defaults.
    EXPECT_EQ(ItemMarks(C<MyCombo>(kComboAc1)->ItemData(16)), 0u);
    // The flag marks the rows that are not the default, so a default row reads 0. Row 17 is
    // flagged here although it is the starting row of the other combo, kComboAc2: each combo has
    // its own default.
    EXPECT_EQ(ItemMarks(C<MyCombo>(kComboAc1)->ItemData(17)), ITEM_NOT_DEFAULT);
    EXPECT_EQ(ItemMarks(C<MyCombo>(kComboEqType)->ItemData(0)), 0u);
    EXPECT_EQ(ItemMarks(C<MyCombo>(kComboEqType)->ItemData(3)), ITEM_NOT_DEFAULT);
    // One row for each part radio: ids 375 to 406 make 32.
    EXPECT_EQ(List()->count(), 32);
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(panel->VoiceListMode(), 0);
    EXPECT_FALSE(Enabled(kDrumKeySwitch));
    // Radio 351 is checked and disabled at the same time; the two states are independent.
    EXPECT_FALSE(Enabled(351));
    EXPECT_FALSE(Enabled(317));
    EXPECT_EQ(panel->EffectParamLabel(0), "TIME");
    for (int id : {312, 313, 314}) EXPECT_EQ(C<MyCombo>(id)->itemText(0), "NONE");
    // The fixture's outDevices: NONE, SYNTH 1 and SYNTH 2.
    EXPECT_EQ(C<MyCombo>(313)->count(), 3);
    // Nothing is sent at start.
    EXPECT_EQ(sentDuringSetUp, 0u);
}

TEST_F(PanelLayoutTest, SmallModelsOfferThreeBlocksAndXgLevel1TwoSources) {
    Open(1, MODEL_LVL1);
    // Three blocks against the four, and below two sources against the six, that the default model
    // shows in the test above.
    EXPECT_EQ(C<MyCombo>(kComboEffectBlock)->count(), 3);
    EXPECT_EQ(C<MyCombo>(kComboCtrlSource)->count(), 2);
    EXPECT_EQ(C<MyCombo>(kComboCtrlSource)->itemText(1), "PITCH BEND");
    EXPECT_FALSE(Shown(360)); // no A/D page
}

} // namespace
} // namespace ondrix::test
