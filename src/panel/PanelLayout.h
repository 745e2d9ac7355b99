// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every control of the panel: id, class, title, place, binding row, images and
// creation style, in the order the panel creates them (which is also the
// keyboard's tab order). Plain data, kept apart from the widgets so that it
// can be read and checked on its own.

#include "controls/logic/ArtCatalog.h"
#include "model/BindingRows.h"

#include <array>
#include <string>
#include <vector>

namespace ondrix {

enum class ControlClass {
    Combo,      // MyCombo
    Knob,       // KnobDial
    Switch,     // TStateb
    Wheel,      // TWheel
    Keyboard,   // TKeyBrd
    PicButton,  // PicButton
    TimeButton, // TimeButton
    Lcd,        // LCDCtrl
    Bar,        // MyBar
    GroupBox,   // invisible group of radios
    Radio,      // Radio
    List,       // MyList
    LampButton, // LampButton: a switch whose lamp shows a state the panel keeps
    Gauge,      // the progress gauge of a refresh
};

// Which image set of ArtCatalog.h a control is given.
enum class ImageSet {
    None,
    Knob,
    ValueBox,
    SmallBox,
    Led,
    CtrlMsgSwitch,
    DrumKeySwitch,
    XgReset,
    SoundOff,
    BankNext,
    BankPrevious,
    Wheel,
    Keys,
    Lcd,
    PageRadio,
    AdPageRadio,
    CompareSwitch,
    PartRadio,
};

inline constexpr int kNoRow = -1;

struct ControlSpec {
    int id = 0;
    ControlClass cls = ControlClass::Knob;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    int row = kNoRow; // binding row; kNoRow for controls without a binding
    ImageSet images = ImageSet::None;
    bool tabStop = false;
    bool groupStart = false;
    bool disabled = false;
    // Radios: their invisible group and the group's id range.
    int radioGroup = 0;
    int firstId = 0;
    int lastId = 0;
    // Bars: the part whose value the bar shows (the master bar: 0).
    int barPart = 0;
};

// The controls in creation order.
const std::vector<ControlSpec>& PanelLayout();

// The layout entry of one id (the gauge shares id 160 with an EQ knob and is not
// found this way); nullptr when there is none.
const ControlSpec* FindControlSpec(int id);

// ---- Ids the panel works with ------------------------------------------------
// A control bound to a binding row has the row's number as its id.

inline constexpr int kPanelWidth = 730;
inline constexpr int kPanelHeight = 458;

inline constexpr int kComboInPort = 312;
inline constexpr int kComboOutA = 313;
inline constexpr int kComboOutB = 314;
inline constexpr int kComboSynthIn = 316;
inline constexpr int kComboEqType = kRowEqType;
inline constexpr int kComboEffectBlock = kRowEffectBlock;
inline constexpr int kComboEffectType = kRowEffectType;
// The first of the sixteen effect parameter knobs (slots 13..28).
inline constexpr int kFirstParamKnob = kRowReverbParamFirst;
// Every knob of the effect section: return, pan, sends, then the parameters.
inline constexpr int kFirstEffectKnob = kRowReverbReturn;
inline constexpr int kLastEffectKnob = kRowReverbParamLast;
inline constexpr int kComboCtrlSource = kRowCtrlSource;
inline constexpr int kComboAc1 = kRowAc1Number;
inline constexpr int kComboAc2 = kRowAc2Number;
inline constexpr int kPartList = 307;
inline constexpr int kSoundOffButton = 315;
inline constexpr int kXgResetButton = 319;
inline constexpr int kNextBankButtonId = 317;
inline constexpr int kPreviousBankButton = 318;
inline constexpr int kDrumKeySwitch = kRowDrumKeyMode;
inline constexpr int kCtrlMsgSwitch = kRowCtrlMessages;
// Compare with the saved setup; not a binding row.
inline constexpr int kCompareSwitch = 361;
inline constexpr int kLcd = kRowEgAttack; // the envelope display
inline constexpr int kKeyboard = kRowNoteLimits;
inline constexpr int kWheel = kRowCtrlWheel;
inline constexpr int kMasterBar = 410;
inline constexpr int kFirstPartBar = 411;
inline constexpr int kGaugeId = 160;

inline constexpr int kPageGroup = 321;
inline constexpr int kKindGroup = 322;
inline constexpr int kPartGroup = 323;
inline constexpr int kAdGroup = 324;
inline constexpr int kFirstPartRadio = 375;
inline constexpr int kFirstAdRadio = 407;
inline constexpr int kAdPageRadio = 360;

// The page radios in displayPage order (page 7 is the A/D page).
inline constexpr std::array<int, 8> kPageRadios{353, 357, 356, 354, 355, 358, 359, 360};

} // namespace ondrix
