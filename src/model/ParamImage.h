// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The byte image of the tone generator's XG parameter memory, in XG address
// order with the address gaps left out, and the constant factory images.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace ondrix {

inline constexpr std::size_t kImageSize = 8672;
using ParamImage = std::array<uint8_t, kImageSize>;

// Region offsets inside a ParamImage.
namespace img {
inline constexpr std::size_t kSystem = 0;          // 00 00 00-06, 7 bytes
inline constexpr std::size_t kSystemSize = 7;
inline constexpr std::size_t kReverb = 7;          // 02 01 00-0D, 14 bytes
inline constexpr std::size_t kReverbSize = 14;
inline constexpr std::size_t kReverbExt = 21;      // 02 01 10-15, 6 bytes
inline constexpr std::size_t kChorus = 27;         // 02 01 20-2E, 15 bytes
inline constexpr std::size_t kChorusSize = 15;
inline constexpr std::size_t kChorusExt = 42;      // 02 01 30-35, 6 bytes
inline constexpr std::size_t kVariation = 48;      // 02 01 40-60, 33 bytes
inline constexpr std::size_t kVariationSize = 33;
inline constexpr std::size_t kVariationExt = 81;   // 02 01 70-75, 6 bytes
inline constexpr std::size_t kEffectExtSize = 6;
inline constexpr std::size_t kEq = 87;             // 02 40 00-14, 21 bytes
inline constexpr std::size_t kEqSize = 21;
inline constexpr std::size_t kInsertion = 108;     // 03 00 00-11, 18 bytes
inline constexpr std::size_t kInsertionSize = 18;
inline constexpr std::size_t kInsertionExt = 126;  // 03 00 20-25, 6 bytes
inline constexpr std::size_t kParts = 132;         // 32 multi parts
inline constexpr std::size_t kPartSize = 104;
inline constexpr std::size_t kPartRun1Size = 41;   // 08 p 00-28
inline constexpr std::size_t kPartRun2 = 41;       // offset in a part of 08 p 30-6E
inline constexpr std::size_t kPartRun2Size = 63;
inline constexpr std::size_t kAdParts = 3460;      // 2 A/D parts
inline constexpr std::size_t kAdPartSize = 70;
inline constexpr std::size_t kAdRun1Size = 21;     // 10 a 00-14
inline constexpr std::size_t kAdRun2 = 21;         // offset in an A/D part of 10 a 30-60
inline constexpr std::size_t kAdRun2Size = 49;
inline constexpr std::size_t kDrumSetups = 3600;   // 4 drum setups
inline constexpr std::size_t kDrumSetupSize = 1264;
inline constexpr std::size_t kDrumKeySize = 16;    // per key 13..91
inline constexpr std::size_t kDrumKeys = 79;
inline constexpr std::size_t kSoundCard = 8656;    // 2 bytes, model 49h 01 00 00-01
inline constexpr std::size_t kAdSystem = 8658;     // 11 00 00
inline constexpr std::size_t kMixer = 8659;        // 12 bytes, model 7Ah 00 00 00
inline constexpr std::size_t kMixerSize = 12;
inline constexpr std::size_t kUnsent = 8671;
inline constexpr std::size_t kResetSize = 8656;    // bytes a reset copies from the defaults

constexpr std::size_t Part(int p) { return kParts + kPartSize * static_cast<std::size_t>(p); }
constexpr std::size_t AdPart(int a) { return kAdParts + kAdPartSize * static_cast<std::size_t>(a); }
constexpr std::size_t DrumSetup(int k) { return kDrumSetups + kDrumSetupSize * static_cast<std::size_t>(k); }
constexpr std::size_t DrumKey(int k, int key) {
    return DrumSetup(k) + kDrumKeySize * static_cast<std::size_t>(key - 13);
}
} // namespace img

// Offsets inside a multi part of its bytes (XG low address -> image offset).
namespace part {
inline constexpr std::size_t kElementReserve = 0;
inline constexpr std::size_t kBankMsb = 1;
inline constexpr std::size_t kBankLsb = 2;
inline constexpr std::size_t kProgram = 3;
inline constexpr std::size_t kRcvChannel = 4;
inline constexpr std::size_t kMonoPoly = 5;
inline constexpr std::size_t kKeyOnAssign = 6;
inline constexpr std::size_t kPartMode = 7;
inline constexpr std::size_t kVolume = 11;
inline constexpr std::size_t kPan = 14;
inline constexpr std::size_t kAc1Number = 82;
inline constexpr std::size_t kAc2Number = 89;
} // namespace part

// The factory image every reset starts from.
const ParamImage& DefaultImage();

// Drum defaults: 2 families x 11 kits x 79 keys x 16 parameters.
inline constexpr std::size_t kDrumDefaultsSize = 2 * 11 * 79 * 16;
inline constexpr int kDrumKits = 11;
std::span<const uint8_t, kDrumDefaultsSize> DrumDefaults();
// The 16 bytes of one key (13..91) of one kit (0..10) for a family (0..1).
std::span<const uint8_t, 16> DrumDefaultsKey(int family, int kit, int key);
// The 1264 bytes of one kit for a family, laid out as a drum setup.
std::span<const uint8_t, 1264> DrumDefaultsKit(int family, int kit);
// Both read family 0 for any family but 1, kit 0 for a kit outside 0..10 (a
// setup with no kit recorded) and the nearest key for a key outside 13..91.

// EQ presets: per EQ type 0..4, gain, frequency, Q, shape of bands 1..5.
inline constexpr int kEqTypes = 5;
std::span<const uint8_t, 20> EqPreset(int eqType); // FLAT outside 0..4

// Initialising the working image when the editor is set up.
void InitWorkImage(ParamImage& work, int synthFamily);
// Resetting it (bytes 8656..8671 are left alone). The caller clears its
// unsaved-edits flag.
void ResetWorkImage(ParamImage& work, int synthFamily);

} // namespace ondrix
