// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The effect blocks, their type lists with XG type numbers, the parameter
// descriptor sets and the default parameters of every type.

#include "model/EditState.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace ondrix {

inline constexpr int kEffectParams = 16;
inline constexpr int kParamSets = 27;
// kEffectBlocks (reverb, chorus, variation, insertion) comes from EditState.h.
inline constexpr int kPitchChangeEntry = 43; // variation entry the SW60XG offers besides

// Availability bits of a type entry.
inline constexpr uint8_t AVAIL_FAMILY0 = 0x01;
inline constexpr uint8_t AVAIL_FAMILY1 = 0x02;
inline constexpr uint8_t AVAIL_BASIC = 11; // the basic set, offered by XG Level 1 too

struct EffectParamInfo {
    std::string_view label; // at most 6 characters, empty when unused
    int16_t minValue;
    int16_t maxValue;
    uint8_t kind;         // value-display rule 0..26
    uint8_t availability; // bit 0 MU80 family, bit 1 other models, 7 dry/wet
};

using EffectParamSet = std::array<EffectParamInfo, kEffectParams>;

// Default parameters of a type: 16 for family 0, then 16 for family 1.
using EffectDefaults = std::array<std::array<int16_t, kEffectParams>, 2>;

struct EffectTypeEntry {
    std::string_view name;
    uint8_t msb;
    uint8_t lsb;
    uint8_t paramSet; // 0..26
    uint8_t availability;
    const EffectDefaults* defaults; // shared by every entry of the same type number
};

struct EffectBlockRow {
    std::string_view name; // "REVERB", "CHORUS", "VARIATION", "DISTORTION"
    std::span<const EffectTypeEntry> types;
    int defaultType; // entry a reset selects: HALL 1, CHORUS 1, DELAY LCR, DISTORTION
};

// Out-of-range arguments give block 0 and set 0 (the empty set).
const EffectBlockRow& EffectBlock(int block); // 0..3
const EffectParamSet& ParamSet(int set);      // 0..26

// The availability bit of a family's entries and parameters (AVAIL_FAMILY0 for
// the MU80 family, AVAIL_FAMILY1 for the others).
uint8_t AvailabilityMark(int synthFamily);

// Whether a type entry is offered for a model, as in the panel's type list.
// False for an entry the block does not have.
bool TypeOffered(int block, int entry, int synthFamily, int synthModel);

// Default parameter p (0..15) of an entry for a family (0 MU80, otherwise 1);
// 0 for p out of range.
int16_t TypeDefault(const EffectTypeEntry& entry, int synthFamily, int p);

// Index of the entry of `block` with exactly this type number, or -1.
int FindTypeEntry(int block, uint8_t msb, uint8_t lsb);

// The entry a type number in the image stands for: the last offered entry with
// this MSB and an LSB at most `lsb`, so an unlisted LSB falls back to the nearest
// listed one below it; 0 when none matches. Used to fill the type list and to
// load type defaults.
int MatchTypeEntry(int block, uint8_t msb, uint8_t lsb, int synthFamily, int synthModel);

// The same match with the wider filter used when the current types are read from
// the image: family bit only, XG Level 1 included, and PITCH CHANGE on SW60XG and
// XG Level 1.
int MatchTypeEntryAtStartup(int block, uint8_t msb, uint8_t lsb, int synthFamily, int synthModel);

} // namespace ondrix
