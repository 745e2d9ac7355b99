#pragma once
// The drum kits, their key names, and the drum part mode names.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ondrix {

inline constexpr int kKits = 11;
inline constexpr int kFirstSfxKit = 9;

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
const KitRow& Kit(int index); // 0..10

inline constexpr std::string_view kNoDrumKeyText = "NO DRUM KEY";

// The drum-key display text of key `key` in kit `kit` for a synth family.
std::string DrumKeyDisplayName(int kit, int key, int synthFamily);

// Part mode names of drum parts: 1 "STD DRUM", 2..5 "DRUM S1".."DRUM S4".
// Empty for part mode 0 or anything out of range.
std::string_view DrumPartModeName(int partMode);

} // namespace ondrix
