// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A typed value: the inverse of the value texts. The user types what a value
// box shows ("-12.8", "-12.8Hz", "C#", "SHELF", "1.2K"); the entry is matched
// against the texts of every value of the control's range.

#include "model/ValueDisplay.h"

#include <optional>
#include <string>
#include <string_view>

namespace ondrix {

struct ValueEntryResult {
    std::optional<int> value; // set when the entry names a value of the range
    std::string error;        // otherwise: what may be typed
};

// The value of control `index` (range minValue..maxValue) that `typed` names.
// Case and surrounding spaces do not matter; the unit may be left out. A
// number between two values' numbers takes the nearer value; a number outside
// the numbers of the range is refused.
ValueEntryResult ParseValueEntry(std::string_view typed, int index, int minValue, int maxValue,
                                 const ValueDisplayContext& ctx);

// A value text without the padding spaces the boxes centre away.
std::string TrimmedText(const std::string& text);

// The song tempo in beats per minute, 10.00 .. 250.00 (two decimals kept).
struct TempoEntryResult {
    std::optional<float> tempo;
    std::string error;
};
TempoEntryResult ParseTempoEntry(std::string_view typed);

} // namespace ondrix
