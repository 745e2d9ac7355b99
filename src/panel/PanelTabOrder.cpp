// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel/PanelTabOrder.h"

#include "panel/PanelLayout.h"

#include <initializer_list>

namespace ondrix {
namespace {

// One push at a time: g++ 12's release build misreads a range insert of an
// initializer list as an overflow.
void Ids(std::vector<int>& out, std::initializer_list<int> ids) {
    for (int id : ids) out.push_back(id);
}
void Range(std::vector<int>& out, int first, int last) {
    for (int id = first; id <= last; ++id) out.push_back(id);
}

std::vector<int> BuildOrder() {
    std::vector<int> o;
    // Master: ports, master knobs and thru, the buttons along the top, EQ.
    Ids(o, {kComboInPort, kComboSynthIn, kComboOutA, kComboOutB});
    Range(o, kRowMasterVolume, kRowDeviceNumber);
    Ids(o, {kRowMidiThru, kXgResetButton, kAdPageRadio, kCompareSwitch, kSoundOffButton,
            kCtrlMsgSwitch});
    Ids(o, {kComboEqType});
    Range(o, kRowEqBand, kRowEqShape);
    // Effect: block, type, return and sends, the sixteen parameters.
    Ids(o, {kComboEffectBlock, kComboEffectType});
    Range(o, kRowReverbReturn, kRowReverbEmptyLast);
    Range(o, kRowReverbParamFirst, kRowReverbParamLast);
    // Controllers: source, wheel and its test switch, depths, AC1 and AC2.
    Ids(o, {kComboCtrlSource, kWheel, kRowCtrlTest});
    Range(o, kRowPitchControl, kRowLfoFmodDepth);
    Ids(o, {kComboAc1, kComboAc2});
    // The display: page buttons, envelope, bars, the A/D page's controls.
    for (int id : {355, 354, 353, 358, 357, 356, 359}) o.push_back(id);
    Ids(o, {kLcd, kMasterBar});
    Range(o, kFirstPartBar, kFirstPartBar + 31);
    Ids(o, {kFirstAdRadio, kFirstAdRadio + 1, kRowAdInputGain});
    Range(o, kRowAdVolume, kRowAdAc2Number);
    Range(o, kRowAdRcvProgram, kRowAdRcvBank);
    // The current part: its knobs left to right, the receive switches, the keyboard.
    Ids(o, {kRowKeyOnAssign, kRowScaleNote, kRowScaleTuning});
    Range(o, kRowVolume, kRowDryLevel);
    Ids(o, {kRowPortamentoTime, kRowPortamentoSwitch, kRowBank, kRowProgram, kRowVelocityLimitLow,
            kRowVelocityLimitHigh});
    Range(o, kRowRcvSwitchFirst, kRowMonoPoly);
    Ids(o, {kKeyboard});
    // Drum keys.
    Ids(o, {kDrumKeySwitch});
    // The parts: part buttons, receive channels, element reserves, the list.
    Range(o, kFirstPartRadio, kFirstPartRadio + 31);
    Range(o, kRowRcvChannel, kRowFreeElements);
    Ids(o, {kPartList, kPreviousBankButton, kNextBankButtonId, 351, 352});
    return o;
}

} // namespace

const std::vector<int>& PanelTabOrder() {
    static const std::vector<int> order = BuildOrder();
    return order;
}

} // namespace ondrix
