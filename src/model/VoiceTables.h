// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The XG normal voice banks and their voice lists.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ondrix {

inline constexpr int kBanks = 45;
inline constexpr int kSfxBank = 44; // the only bank with MSB 64

struct VoiceEntry {
    uint8_t program;       // 0..127, as sent
    std::string_view name; // byte-exact: double ampersands and trailing blanks kept
};

struct BankRow {
    std::string_view name;
    uint8_t msb;
    uint8_t lsb;
    std::span<const VoiceEntry> voices; // rising program number
};

std::span<const BankRow> BankTable();
const BankRow& Bank(int index); // 0..44; throws std::out_of_range otherwise

// The bank row a Bank Select pair stands for: the SFX bank for MSB 64,
// otherwise the first bank whose LSB is at least `lsb` (the SFX bank past
// the last).
int BankIndexOf(int msb, int lsb);

// A name beginning with an asterisk exists only on the MU80 (family 0).
bool VoiceOffered(std::string_view name, int synthFamily);

// The voice of a bank at a program, if the bank has one (none for a bank outside 0..44).
std::optional<VoiceEntry> FindVoice(int bank, int program);

// The position of that voice in the bank's voice list, or -1.
int FindVoiceIndex(int bank, int program);

} // namespace ondrix
