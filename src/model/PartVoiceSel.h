// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the part list knows of each part's voice: the decoded choice of bank
// and program or drum kit (PartVoiceSel), the row text the list shows and the
// row's item data with its marks.

#include "model/EditState.h"
#include "model/ListItemData.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ondrix {

// Voice kinds: the ids of the two voice-kind radios.
inline constexpr int VOICE_NORMAL = 351;
inline constexpr int VOICE_DRUM = 352;

struct PartVoiceSel {
    int kind = VOICE_NORMAL;
    // Normal: row of the bank table (0..44). Drum: the part mode (1 drum,
    // 2..5 drum setup 1..4; a stray larger mode from a file is kept as read).
    int bank = 0;
    // Normal: the program number. Drum: the row of the drum kit table (0..10).
    int entry = 0;

    friend constexpr bool operator==(const PartVoiceSel&, const PartVoiceSel&) = default;
};

// One row of the part list. The text points into the constant name tables.
struct PartListRow {
    std::string_view text;
    uint32_t itemData = 0;
};

// The name the bank display shows above the voice of a part.
inline constexpr std::string_view kSilenceName = "Silence";

// A part's voice as the part list shows it, from the four values the image
// holds for it. `defaultName` marks a substitute name; `index` is the kit row
// (drum), the entry of the bank's voice list (matched normal voice) or the
// program number (substitute name).
struct DecodedPartVoice {
    PartVoiceSel sel;
    std::string_view text;
    int index = 0;
    bool defaultName = false;
};

// mode: Part Mode; bank: the bank row decoded from MSB and LSB; msb: the raw
// Bank Select MSB; program: Program Number.
DecodedPartVoice DecodePartVoice(int mode, int bank, int msb, int program, int synthFamily);

// The drum kit row a drum part plays: the first kit with this program, moved
// to the SFX kits by MSB 126; -1 when no kit matches or the move passes the
// last kit.
int FindDrumKit(int program, int msb);

// The state the part list keeps beside EditState: one record and one row per
// part, the bank display text of the current part, the enable state of the
// drum-key edit switch, and whether a kit change loads the kit's default drum
// parameters (cleared while a file's own drum data is being read).
struct PartList {
    std::array<PartVoiceSel, kParts> sel{};
    std::array<PartListRow, kParts> rows{};
    std::string_view bankCaption;
    bool drumKeySwitchEnabled = false;
    bool fillDrumDefaults = true;
};

} // namespace ondrix
