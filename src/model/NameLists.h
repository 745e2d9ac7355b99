// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short name lists: EQ types, controller sources, MIDI controller names and
// the MIDI file time bases.

#include <span>
#include <string>
#include <string_view>

namespace ondrix {

std::span<const std::string_view> EqTypeNames();      // 5: "FLAT" .. "CLASSIC"
std::span<const std::string_view> CtrlSourceNames();  // 6: "MODULATION" .. "CONTROLLER 2"

// "7 VOLUME", or the number alone where the controller has no label (0..127;
// any other number is shown by number alone).
std::string ControllerName(int number);

// The timebase list, as text: "48" .. "480" (12 entries), and as numbers.
std::span<const std::string_view> TimebaseNames();
int TimebaseValue(int index);       // 0..11; any other index gives entry 11 (480)
int TimebaseIndex(int ticks);       // -1 when not in the list

} // namespace ondrix
