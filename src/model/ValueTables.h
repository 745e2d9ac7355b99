// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value tables of the XG parameters, as the knobs show them.

#include <string>

namespace ondrix {

enum class ValueTable {
    NoteName,       // 12: "C" .. "B"
    EqFrequency,    // 61: "20" .. "20.0K"
    ReverbTime,     // 70: "0.3" .. "30.0"
    DelayTime200,   // 128: "0.1" .. "200.0"
    DelayTime400,   // 128: "0.1" .. "400.0"
    RoomSize,       // 45
    ModDelayOffset, // 128: "0.0" .. "50.0"
    LfoFrequency,   // 128: "0.00" .. "39.70"
    Dimension,      // 105
    ReflectionType, // 6
    PhaseMode,      // 6
    AmpType,        // 4
    Attack,         // 20
    Release,        // 16
    Ratio,          // 8
};

int TableSize(ValueTable table);

// Entry v of the table. A value outside the table (which the knob ranges
// never produce) shows as the plain number rather than reading past the end.
std::string TableText(ValueTable table, int v);

} // namespace ondrix
