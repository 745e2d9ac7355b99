// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/ControlTooltip.h"

#include "controls/logic/ValueEntry.h"

namespace ondrix {

// Runs the current value and both ends of the binding's range through the same formatter and
// context, so the three numbers in the tooltip read alike.
std::string ValueTooltip(std::string_view name, const ParamBinding& b, int value,
                         const ValueDisplayContext& ctx) {
    if (name.empty()) return {};
    auto text = [&](int v) { return TrimmedText(FormatValue(b.index, v, ctx)); };
    return std::string(name) + " \u2014 " + text(value) + " (" + text(b.minValue) + "\u2026" +
           text(b.maxValue) + ")";
}

} // namespace ondrix
