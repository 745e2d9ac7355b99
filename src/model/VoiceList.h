// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part list in voice mode: the rows it offers for a part's bank or drum
// part mode, and what choosing a row means.

#include "model/ListItemData.h"
#include "model/PartVoiceSel.h"

#include <string_view>
#include <vector>

namespace ondrix {

inline constexpr int kVoiceRows = 128;   // a normal part: one row per program
inline constexpr int kDrumListRows = 32; // a drum part: the kits, then blank rows
inline constexpr int kRowsPerGroup = 8;  // programs are marked off in groups of eight
inline constexpr std::string_view kBlankKitRow = "                                   ";

// Bank MSBs a drum kit row is chosen with, as the raw form of the bank row
// (256 + MSB): 127 for kits 0..8, 126 for the SFX kits.
inline constexpr int kDrumKitBank = 256 + 127;
inline constexpr int kSfxKitBank = 256 + 126;

struct VoiceListRow {
    std::string_view text;
    uint32_t itemData = 0;
};

// A normal part (bank sel.bank): row n is program n, named by the bank's
// voice or, marked ITEM_DEFAULT_NAME, by bank 0's name ("Silence" in the SFX
// bank); MU80-only voices are not offered to family 1. A drum part: the eleven
// kits, then blank rows. Rows 0, 8, ..., 120 of a voice list carry
// ITEM_GROUP_START.
std::vector<VoiceListRow> BuildVoiceRows(const PartVoiceSel& sel, int synthFamily);

// The bank display text: the bank's name, or the drum part mode's name.
std::string_view VoiceListCaption(const PartVoiceSel& sel);

// The program a normal part's voice row stands for in bank `bank`.
int VoiceRowProgram(int bank, uint32_t itemData);

// A voice of the model found by name: its bank, its row (the program) and name.
struct VoiceMatch {
    int bank = 0;
    int row = 0;
    std::string_view name;
};

// Every voice of every bank the model offers whose name contains `query`
// (letters in any case, spaces ignored), bank by bank, in program order.
// Rows that only borrow bank 0's name are not matches: that voice is found
// in bank 0. An empty query finds nothing.
std::vector<VoiceMatch> FindVoices(std::string_view query, int synthFamily);

// Whether a drum list row is one of the kits.
constexpr bool IsKitRow(int row) {
    return row >= 0 && row < 11;
}

} // namespace ondrix
