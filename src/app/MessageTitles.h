// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Titles of the program's message boxes, shared by every question it asks.

#include <string_view>

namespace ondrix {

inline constexpr std::string_view kWarningTitle = "Warning";

} // namespace ondrix
