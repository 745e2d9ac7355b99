// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drum kits, their key names, and the drum part mode names.

#include "model/EditState.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ondrix {

inline constexpr int kKits = 11;
inline constexpr int kFirstSfxKit = 9;

// Keys that can carry a name: kFirstDrumKey..kLastDrumKey (13..91, from EditState.h); kit 0
// names 13..84 and the drum kits 1..8 inherit those.
inline constexpr int kLastStandardKey = 84;

struct DrumKeyName {
    uint8_t key;
    std::string_view name; // byte-exact (trailing blank on kits 1..10, except FL.KEY.CLICK)
};

struct KitRow {
    std::string_view name;
    uint8_t program;
    std::span<const DrumKeyName> keys;
};

std::span<const KitRow> KitTable();
const KitRow& Kit(int index); // 0..10; throws std::out_of_range otherwise

inline constexpr std::string_view kNoDrumKeyText = "NO DRUM KEY";

// The drum-key display text of key `key` in kit `kit` for a synth family: the kit's own name
// for the key (names beginning with '*' only on family 0), else kit 0's name for kits 0..8,
// else kNoDrumKeyText. A kit outside 0..10 (such as an unset setupKit of -1) names no key.
std::string DrumKeyDisplayName(int kit, int key, int synthFamily);

// Part mode names of drum parts: 1 "STD DRUM", 2..5 "DRUM S1".."DRUM S4".
// Empty for part mode 0 or anything out of range.
std::string_view DrumPartModeName(int partMode);

// The drum setup (0..3) a part mode uses: part modes 2..5; -1 for any other part mode.
int DrumSetupForPartMode(int partMode);

} // namespace ondrix
