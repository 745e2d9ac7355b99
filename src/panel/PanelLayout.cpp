// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PanelLayout.h"

#include <array>
#include <cstdio>

namespace ondrix {
namespace {

// Builds the list run by run; every helper appends in creation order.
class LayoutBuilder {
  public:
    // The order of this vector is the result: PanelLayout returns it as built, so appending
    // elsewhere in the sequence changes creation and tab order.
    std::vector<ControlSpec> specs;

    // Appends one entry and hands back a reference to it, so callers can set flags this signature
    // lacks. The reference points into the vector: the next Add may reallocate and leave it
    // dangling, so finish with one entry before adding another.
    ControlSpec& Add(int id, ControlClass cls, std::string title, int x, int y, int w, int h,
                     int row, ImageSet images) {
        ControlSpec s;
        s.id = id;
        s.cls = cls;
        s.title = std::move(title);
        s.x = x;
        s.y = y;
        s.width = w;
        s.height = h;
        s.row = row;
        s.images = images;
        specs.push_back(std::move(s));
        return specs.back();
    }
    // A combo: a tab stop; its height is how far its list drops down.
    ControlSpec& Combo(int id, int x, int y, int w, int h, bool groupStart) {
        // The row stays kNoRow even for combos whose id is itself a row constant, such as
        // kComboEqType; code looking for a binding through the row field will not find these.
        ControlSpec& s = Add(id, ControlClass::Combo, "", x, y, w, h, kNoRow, ImageSet::None);
        s.tabStop = true;
        s.groupStart = groupStart;
        return s;
    }
    // A run of bound controls, ids first..last, each on its own row; the
    // first starts a tab group when asked.
    void Run(int first, int last, ControlClass cls, const std::string& title, int x0, int dx,
             int y0, int dy, int w, int h, ImageSet images, bool tabGroup) {
        // Both ends are included, and the offset counts from the first id. With x0 = 6 and dx = 33
        // the third control lands at 6 + 33 * 2 = 72. The id is also stored as the row, so a run
        // must cover consecutive binding rows.
        for (int id = first; id <= last; ++id) {
            const int k = id - first;
            ControlSpec& s = Add(id, cls, title, x0 + dx * k, y0 + dy * k, w, h, id, images);
            if (tabGroup && id == first) s.tabStop = s.groupStart = true;
        }
    }
    // An entry with no size or place; it only supplies the id that the radios name in radioGroup.
    ControlSpec& Group(int id) {
        return Add(id, ControlClass::GroupBox, "", 0, 0, 0, 0, kNoRow, ImageSet::None);
    }
    // firstId and lastId are copied as given, so every radio of a group has to be passed its range
    // by the caller.
    ControlSpec& Radio(int id, std::string title, int x, int y, int w, int h, int group,
                       int firstId, int lastId, ImageSet images) {
        ControlSpec& s = Add(id, ControlClass::Radio, std::move(title), x, y, w, h, kNoRow, images);
        s.radioGroup = group;
        s.firstId = firstId;
        s.lastId = lastId;
        return s;
    }
};

void TabGroup(ControlSpec& s) {
    s.tabStop = true;
    s.groupStart = true;
}

std::string PartTitle(int part) {
    // Room for "P", six digits and the terminator; "P32", the longest title made here, needs four
    // bytes.
    char text[8];
    std::snprintf(text, sizeof text, "P%d", part);
    return text;
}

void SystemAndEq(LayoutBuilder& b) {
    // The inputs above the outputs, each list after its legend.
    b.Combo(kComboInPort, 20, 11, 88, 64, true);
    b.Combo(kComboSynthIn, 150, 11, 88, 64, false);
    b.Combo(kComboOutA, 20, 28, 88, 64, false);
    b.Combo(kComboOutB, 150, 28, 88, 64, false);
    static const std::array<const char*, 5> kTitles{"smvol", "smatt", "smtune", "smkshift", "bid"};
    // The row number serves as title index and as column, so these rows must lie within 0 to 4,
    // the bounds of kTitles. Row 4 would get "bid" at x = 6 + 33 * 4 = 138.
    for (int id = kRowMasterVolume; id <= kRowDeviceNumber; ++id) {
        ControlSpec& s = b.Add(id, ControlClass::Knob, kTitles[static_cast<std::size_t>(id)],
                               6 + 33 * id, 44, 32, 46, id, ImageSet::Knob);
        if (id == kRowMasterVolume) TabGroup(s);
    }
    b.Add(kRowMidiThru, ControlClass::Switch, "", 183, 43, 10, 10, kRowMidiThru, ImageSet::Led);
    b.Combo(kComboEqType, 7, 102, 96, 64, true);
    b.Run(kRowEqBand, kRowEqShape, ControlClass::Knob, "EQctrl", 6, 33, 118, 0, 32, 46,
          ImageSet::Knob, true);
}

void EffectsAndControllers(LayoutBuilder& b) {
    b.Combo(kComboEffectBlock, 7, 176, 96, 83, true);
    b.Combo(kComboEffectType, 7, 250, 96, 200, false);
    b.Run(kRowReverbReturn, kRowReverbEmptyLast, ControlClass::Knob, "effctrl", 6, 33, 192, 0, 32,
          46, ImageSet::Knob, true);
    // Run returns no references, so the knobs without a function are found again by id. This has
    // to follow the run that adds them, and the class test limits it to knobs.
    for (ControlSpec& s : b.specs)
        if (s.cls == ControlClass::Knob && s.id >= kRowReverbEmptyFirst &&
            s.id <= kRowReverbEmptyLast)
            s.disabled = true;
    // No new tab group: these knobs come straight after the return run and stay in the group its
    // first knob opened.
    b.Run(kRowReverbParamFirst, kRowReverbParamLast, ControlClass::Knob, "effctrl", 6, 33, 266, 0,
          32, 46, ImageSet::Knob, false);
    b.Combo(kComboCtrlSource, 271, 176, 96, 64, true);
    b.Combo(kComboAc1, 469, 192, 68, 200, false);
    b.Combo(kComboAc2, 469, 218, 68, 200, false);
    TabGroup(b.Add(kWheel, ControlClass::Wheel, "wheel", 249, 175, 8, 61, kRowCtrlWheel,
                   ImageSet::Wheel));
    b.Add(kRowCtrlTest, ControlClass::Switch, "", 248, 236, 10, 10, kRowCtrlTest, ImageSet::Led);
    b.Run(kRowPitchControl, kRowLfoFmodDepth, ControlClass::Knob, "contctrl", 270, 33, 192, 0, 32,
          46, ImageSet::Knob, true);
}

void PartControls(LayoutBuilder& b) {
    TabGroup(b.Add(kRowKeyOnAssign, ControlClass::Knob, "partctrl", 6, 325, 32, 14, kRowKeyOnAssign,
                   ImageSet::ValueBox));
    b.Add(kRowScaleNote, ControlClass::Knob, "partctrl", 72, 325, 32, 14, kRowScaleNote,
          ImageSet::ValueBox);
    b.Add(kRowScaleTuning, ControlClass::Knob, "partctrl", 138, 325, 32, 14, kRowScaleTuning,
          ImageSet::ValueBox);
    b.Run(kRowVolume, kRowDryLevel, ControlClass::Knob, "partctrl", 6, 33, 340, 0, 32, 46,
          ImageSet::Knob, false);
    b.Add(kRowPortamentoTime, ControlClass::Knob, "partctrl", 501, 372, 32, 14, kRowPortamentoTime,
          ImageSet::ValueBox);
    b.Add(kRowPortamentoSwitch, ControlClass::Switch, "", 534, 375, 10, 10, kRowPortamentoSwitch,
          ImageSet::Led);
    // The flag is set through the returned reference within the same statement, before another Add
    // can move the entry.
    b.Add(kRowBank, ControlClass::Knob, "dpgroup", 501, 340, 32, 14, kRowBank, ImageSet::ValueBox)
        .disabled = true;
    b.Add(kRowProgram, ControlClass::Knob, "dpprog", 501, 356, 32, 14, kRowProgram,
          ImageSet::ValueBox)
        .disabled = true;
    b.Add(kRowVelocityLimitLow, ControlClass::Knob, "partctrl", 624, 432, 32, 14,
          kRowVelocityLimitLow, ImageSet::ValueBox);
    b.Add(kRowVelocityLimitHigh, ControlClass::Knob, "partctrl", 688, 432, 32, 14,
          kRowVelocityLimitHigh, ImageSet::ValueBox);
    // Starts a group without being a tab stop itself, unlike entries passed through TabGroup.
    b.Add(kKeyboard, ControlClass::Keyboard, "keys", 14, 416, 602, 31, kRowNoteLimits,
          ImageSet::Keys)
        .groupStart = true;
    b.Run(kRowRcvSwitchFirst, kRowMonoPoly, ControlClass::Switch, "", 1, 30, 399, 0, 10, 10,
          ImageSet::Led, true);
}

void ButtonsAndDisplay(LayoutBuilder& b) {
    // The literal ids here match header constants: 319 is kXgResetButton, 315 kSoundOffButton and
    // 361 kCompareSwitch. Change both places together.
    TabGroup(
        b.Add(319, ControlClass::PicButton, "XGReset", 247, 40, 44, 25, kNoRow, ImageSet::XgReset));
    TabGroup(b.Add(315, ControlClass::PicButton, "GSReset", 436, 40, 44, 25, kNoRow,
                   ImageSet::SoundOff));
    TabGroup(b.Add(kCtrlMsgSwitch, ControlClass::Switch, "", 481, 40, 44, 25, kRowCtrlMessages,
                   ImageSet::CtrlMsgSwitch));
    // Midway between the A/D page button and the sound-off button.
    TabGroup(b.Add(361, ControlClass::LampButton, "Compare", 364, 40, 44, 25, kNoRow,
                   ImageSet::CompareSwitch));
    b.Add(kLcd, ControlClass::Lcd, "Panel", 218, 92, 320, 74, kRowEgAttack, ImageSet::Lcd)
        .groupStart = true;
    // The bars carry the master volume and part volume rows until a page
    // rebinds them; bar ids are not binding rows.
    ControlSpec& master =
        b.Add(kMasterBar, ControlClass::Bar, "", 244, 93, 8, 62, kRowMasterVolume, ImageSet::None);
    TabGroup(master);
    // Bars touch each other: the master bar ends at 244 + 8 = 252, where part 0 begins, and part
    // 31 starts at 252 + 8 * 31 = 500. ShowParamChange finds a bar as kFirstPartBar + part, so the
    // ids must stay consecutive.
    for (int id = kFirstPartBar; id < kFirstPartBar + 32; ++id)
        b.Add(id, ControlClass::Bar, "", 252 + 8 * (id - kFirstPartBar), 93, 8, 62, kRowVolume,
              ImageSet::None)
            .barPart = id - kFirstPartBar;
    b.Group(321);
    // The page radios left to right, so that the leftmost ("VOLUME") starts
    // the group.
    struct Page {
        int id;
        const char* title;
        int x;
    };
    // Ids follow screen position here, 47 pixels apart, whereas kPageRadios lists the same ids by
    // page number.
    static constexpr std::array<Page, 7> kPages{{{355, "VOLUME", 213},
                                                 {354, "PAN", 260},
                                                 {353, "AMP EG", 307},
                                                 {358, "PITCH EG", 354},
                                                 {357, "REVERB", 401},
                                                 {356, "CHORUS", 448},
                                                 {359, "VAR", 495}}};
    for (const Page& p : kPages) {
        ControlSpec& s =
            b.Radio(p.id, p.title, p.x, 66, 47, 12, 321, 353, 359, ImageSet::PageRadio);
        if (p.id == 355) TabGroup(s);
    }
    // Placed up in the button row, yet a member of page group 321, so RadioClicked handles it as a
    // page change.
    b.Radio(360, "", 292, 40, 44, 25, 321, 353, 360, ImageSet::AdPageRadio);
}

void PartMatrixAndList(LayoutBuilder& b) {
    // The 12-pixel step matches the part radios below, which keeps each part's boxes level with
    // its radio.
    b.Run(kRowRcvChannel, kRowRcvChannelLast, ControlClass::Knob, "midictrl", 586, 0, 6, 12, 21, 12,
          ImageSet::SmallBox, true);
    b.Run(kRowElementReserve, kRowFreeElements, ControlClass::Knob, "midictrl", 607, 0, 6, 12, 21,
          12, ImageSet::SmallBox, true);
    // Run appends in ascending id order, so the last entry is kRowFreeElements; nothing may be
    // added in between.
    b.specs.back().disabled = true; // the free elements, display only
    TabGroup(b.Add(307, ControlClass::List, "", 634, 7, 88, 382, kNoRow, ImageSet::None));
    b.Group(323);
    // Id 375 becomes "P1" at y = 6, and id 406 becomes "P32" at y = 6 + 12 * 31 = 378.
    for (int id = 375; id <= 406; ++id) {
        ControlSpec& s = b.Radio(id, PartTitle(id - 374), 553, 6 + 12 * (id - 375), 32, 12, 323,
                                 375, 406, ImageSet::PartRadio);
        if (id == 375) TabGroup(s);
    }
    b.Group(322);
    TabGroup(b.Radio(351, "", 569, 399, 10, 10, 322, 351, 352, ImageSet::Led));
    b.Radio(352, "", 587, 399, 10, 10, 322, 351, 352, ImageSet::Led);
    // The next-bank button comes first in the tab order although it sits to the right of the
    // previous-bank button.
    TabGroup(b.Add(317, ControlClass::TimeButton, "GSReset", 651, 390, 18, 13, kNoRow,
                   ImageSet::BankNext));
    b.Add(318, ControlClass::TimeButton, "GSReset", 633, 390, 18, 13, kNoRow,
          ImageSet::BankPrevious);
    TabGroup(b.Add(kDrumKeySwitch, ControlClass::Switch, "NO DRUM KEY", 624, 416, 96, 12,
                   kRowDrumKeyMode, ImageSet::DrumKeySwitch));
    // The gauge spans x 214 to 542 and y 80 to 169, which covers the whole envelope display.
    b.Add(kGaugeId, ControlClass::Gauge, "Sending Data To Synth", 214, 80, 328, 89, kNoRow,
          ImageSet::None);
}

void AdControls(LayoutBuilder& b) {
    // These controls occupy the same area as the display and the bars; ApplyPanelUpdate sets which
    // controls are visible for the current page.
    b.Group(324);
    TabGroup(b.Radio(407, "AD1", 237, 84, 32, 12, 324, 407, 408, ImageSet::PartRadio));
    b.Radio(408, "AD2", 270, 84, 32, 12, 324, 407, 408, ImageSet::PartRadio);
    TabGroup(b.Add(kRowAdInputGain, ControlClass::Knob, "ADctrl", 237, 97, 32, 46, kRowAdInputGain,
                   ImageSet::Knob));
    b.Run(kRowAdVolume, kRowAdDryLevel, ControlClass::Knob, "ADctrl", 270, 33, 97, 0, 32, 46,
          ImageSet::Knob, false);
    // Stacked downwards at x = 468 in steps of 16, leaving 2 pixels between the 14-pixel boxes.
    b.Run(kRowAdRcvChannel, kRowAdAc2Number, ControlClass::Knob, "ADctrl", 468, 0, 97, 16, 32, 14,
          ImageSet::ValueBox, false);
    b.Run(kRowAdRcvProgram, kRowAdRcvBank, ControlClass::Switch, "", 281, 33, 157, 0, 10, 10,
          ImageSet::Led, true);
}

// The call order here is the creation order across sections, so swapping two calls alters the tab
// order.
std::vector<ControlSpec> BuildLayout() {
    LayoutBuilder b;
    SystemAndEq(b);
    EffectsAndControllers(b);
    PartControls(b);
    ButtonsAndDisplay(b);
    PartMatrixAndList(b);
    AdControls(b);
    // specs is a member, not a local variable, so without the move the return would copy the whole
    // list.
    return std::move(b.specs);
}

} // namespace

const std::vector<ControlSpec>& PanelLayout() {
    // Built once, on the first call, and constant afterwards, so references and pointers to its
    // entries stay valid between calls.
    static const std::vector<ControlSpec> layout = BuildLayout();
    return layout;
}

const ControlSpec* FindControlSpec(int id) {
    // A linear search that returns the first match. The pointer leads into the shared list, so the
    // caller must not delete it.
    for (const ControlSpec& s : PanelLayout())
        if (s.id == id && s.cls != ControlClass::Gauge) return &s;
    return nullptr;
}

} // namespace ondrix
