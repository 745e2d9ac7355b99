// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's selection state and switches: everything besides the binding
// row and the part number that locates a parameter or shapes a message.

#include <array>
#include <cstdint>

namespace ondrix {

inline constexpr int kParts = 32;
inline constexpr int kCtrlSources = 6;
inline constexpr int kEffectBlocks = 4;
inline constexpr int kDrumSetups = 4;
inline constexpr int kSetupKitEntries = 6;
inline constexpr int kTestChannels = 32; // ctrlTestValues has rows for receive channels 0..31

// Controller sources (ctrlSource).
inline constexpr int SRC_MW = 0;
inline constexpr int SRC_BEND = 1;
inline constexpr int SRC_CAT = 2;
inline constexpr int SRC_PAT = 3;
inline constexpr int SRC_AC1 = 4;
inline constexpr int SRC_AC2 = 5;

// Effect blocks (effectBlock).
inline constexpr int FX_REVERB = 0;
inline constexpr int FX_CHORUS = 1;
inline constexpr int FX_VARIATION = 2;
inline constexpr int FX_INSERTION = 3;

inline constexpr int kNoDrumKey = 0;
inline constexpr int kFirstDrumKey = 13;
inline constexpr int kLastDrumKey = 91;

using CtrlTestTable = std::array<std::array<int16_t, kCtrlSources>, kTestChannels>;

// Start values of the controller test positions: 0, except Bend at its centre.
constexpr CtrlTestTable InitialCtrlTestValues() {
    CtrlTestTable v{};
    for (auto& ch : v) ch[SRC_BEND] = 64;
    return v;
}

struct EditState {
    int currentPart = 0;
    int currentChannel = 0; // 0-15 port A, 16-31 port B, 32+ no channel
    int freeElements = 0;
    int effectBlock = FX_REVERB;
    std::array<int, kEffectBlocks> effectType{}; // selected entry of each block's type list
    int scaleNote = 0;
    int ctrlSource = SRC_MW;
    int drumKey = kNoDrumKey;    // 0 or 13..91
    int drumSetup = -1;          // -1 or 0..3
    int drumKeyMode = 0;
    std::array<int, kSetupKitEntries> setupKit{-1, -1, -1, -1, -1, -1};
    int eqBand = 0;
    int adPart = 0;
    int deviceNumber = 0;        // 0..255 as stored; messages use the low four bits
    int midiThru = 1;
    int ctrlMessages = 0;
    int ctrlTest = 127;
    CtrlTestTable ctrlTestValues = InitialCtrlTestValues();
    int synthFamily = 0;
    int synthModel = 1;
};

} // namespace ondrix
