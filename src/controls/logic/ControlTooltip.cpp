// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/ControlTooltip.h"

#include "controls/logic/ValueEntry.h"
#include "model/BindingRows.h"

namespace ondrix {

std::string ValueTooltip(std::string_view name, const ParamBinding& b, int value,
                         const ValueDisplayContext& ctx) {
    if (name.empty()) return {};
    auto text = [&](int v) { return TrimmedText(FormatValue(b.index, v, ctx)); };
    return std::string(name) + " \u2014 " + text(value) + " (" + text(b.minValue) + "\u2026" +
           text(b.maxValue) + ")";
}

std::string_view EditorRowName(int row) {
    switch (row) {
    case kRowDeviceNumber:
        return "Device Number";
    case kRowScaleNote:
        return "Scale Tuning Note";
    case kRowEqBand:
        return "EQ Band";
    case kRowCtrlSource:
        return "Controller Source";
    case kRowEffectBlock:
        return "Effect Block";
    case kRowAc1Number:
        return "AC1 Controller Number";
    case kRowAc2Number:
        return "AC2 Controller Number";
    case kRowMidiThru:
        return "MIDI Thru";
    case kRowCtrlMessages:
        return "Controller Messages";
    case kRowDrumKeyMode:
        return "Drum Key Edit";
    default:
        return {};
    }
}

} // namespace ondrix
