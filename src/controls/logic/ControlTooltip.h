// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tooltip of a bound control: the parameter's full name, its value as the
// control shows it and the range, "Part 3 Reverb Send — 40 (0…127)".

#include "model/ParamBinding.h"
#include "model/ValueDisplay.h"

#include <string>
#include <string_view>

namespace ondrix {

// Empty when `name` is empty: a control without a name shows no tooltip.
std::string ValueTooltip(std::string_view name, const ParamBinding& b, int value,
                         const ValueDisplayContext& ctx);

} // namespace ondrix
