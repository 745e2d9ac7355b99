// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The constant binding table: rows 0..281, plus rows 310 (controller wheel)
// and 311 (controller test switch) that live outside it.

#include "model/BindingRows.h"
#include "model/ParamBinding.h"

#include <optional>

namespace ondrix {

inline constexpr int kBindingTableRows = 282;

// True for 0..281, 310 and 311.
bool IsBindingRow(int row);

// The row by value; std::nullopt for a number that is not a row.
std::optional<ParamBinding> FindBinding(int row);

// The row by value. The row must exist (IsBindingRow); anything else is a
// programming error and aborts.
ParamBinding LookupBinding(int row);

} // namespace ondrix
