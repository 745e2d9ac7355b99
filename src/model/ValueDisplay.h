// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The short text a knob shows for its value in the band at its top.

#include <string>

namespace ondrix {

// Editor state read when a value is formatted.
struct ValueDisplayContext {
    int ctrlMessages = 0;     // changes how part and drum pan 0 are shown
    int synthFamily = 0;      // MU80 family shows receive channels 16..31 as "+ n"
    int effectBlock = 0;      // block whose type list the effect knobs belong to
    int selectedTypeRow = -1; // item data of the selected effect type; negative = none
};

// The text (at most 19 characters) for control index `index` at value `v`.
std::string FormatValue(int index, int v, const ValueDisplayContext& ctx);

// Pan as "C", " 1L" .. "64L", " 1R" .. "63R".
std::string PanText(int v);

// The text of effect display kind `kind` (0..26) at value `v`.
std::string EffectText(int kind, int v);

} // namespace ondrix
