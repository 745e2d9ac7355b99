// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a binding row's value lives: its first byte in the parameter image and
// its XG address, for a part and the current selection state.

#include "model/EditState.h"
#include "model/ParamBinding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace ondrix {

struct ParamLocation {
    std::size_t offset;             // first image byte
    std::array<uint8_t, 3> address; // high, middle, low
};

// Image-offset and address-low shift of a controller destination row per
// controller source (MW, Bend, CAT, PAT, AC1, AC2).
inline constexpr std::array<int, kCtrlSources> kCtrlImageShift{0, 6, 41, 47, 54, 61};
inline constexpr std::array<int, kCtrlSources> kCtrlAddressShift{0, 6, 48, 54, 61, 68};

// True for the EQ rows that follow the selected band (gain, frequency, Q and
// shape; the frequency rows of the higher bands stand in for band 1's).
constexpr bool IsEqBandRow(const ParamBinding& b) {
    return b.block == BLK_EQ && b.index >= kRowEqGain && b.index <= kRowEqShape;
}

// The location by block kind. std::nullopt when the row has no storage, and
// also when the selection it depends on is outside its range (part 0..31,
// drum key 13..91 with drum setup 0..3, controller source 0..5, EQ band 0..4,
// A/D part 0..1), so that no state can address bytes outside its area.
std::optional<ParamLocation> LocateParam(const ParamBinding& b, int part, const EditState& s);

} // namespace ondrix
