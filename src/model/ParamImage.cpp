// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParamImage.h"

#include "model/DrumDefaultsTable.h"
#include "model/EditState.h"
#include "model/EffectTypeResolution.h"
#include "model/EffectTypes.h"
#include "model/SynthModels.h"

#include <algorithm>
#include <initializer_list>

namespace ondrix {
namespace {

static_assert(drumdata::kTableSize == kDrumDefaultsSize);
static_assert(img::kDrumSetupSize == img::kDrumKeys * img::kDrumKeySize);
static_assert(img::kPartSize == img::kPartRun1Size + img::kPartRun2Size);
static_assert(img::kAdPartSize == img::kAdRun1Size + img::kAdRun2Size);
static_assert(img::Part(32) == img::kAdParts);
static_assert(img::AdPart(2) == img::kDrumSetups);
static_assert(img::DrumSetup(4) == img::kSoundCard);
static_assert(img::kMixer + img::kMixerSize == img::kUnsent);
static_assert(img::kUnsent + 1 == kImageSize);

constexpr std::size_t kFamilySize = std::size_t{kDrumKits} * img::kDrumSetupSize;
static_assert(kLastDrumKey - kFirstDrumKey + 1 == static_cast<int>(img::kDrumKeys));

constexpr void Put(ParamImage& image, std::size_t offset, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) image[offset++] = b;
}

constexpr void Fill(ParamImage& image, std::size_t offset, std::size_t count, uint8_t value) {
    for (std::size_t i = 0; i < count; ++i) image[offset + i] = value;
}

// Offset inside a multi part of XG low address x; 29h..2Fh are not stored.
constexpr std::size_t PartByte(std::size_t x) {
    return x <= 0x28 ? x : x - 7;
}
// Offset inside an A/D part of XG low address x; 15h..2Fh are not stored.
constexpr std::size_t AdByte(std::size_t x) {
    return x <= 0x14 ? x : x - 27;
}

// Gain, frequency, Q and shape of bands 1..5 for FLAT, JAZZ, POPS, ROCK, CLASSIC:
// what the tone generator sets itself when its EQ type changes.
constexpr std::array<std::array<uint8_t, 20>, kEqTypes> kEqPresets = {{
    {64, 12, 7, 0, 64, 28, 7, 0, 64, 34, 7, 0, 64, 46, 7, 0, 64, 52, 7, 0},
    {58, 8, 7, 0, 66, 16, 3, 0, 68, 33, 3, 0, 60, 44, 5, 0, 58, 50, 7, 0},
    {68, 16, 7, 0, 60, 24, 20, 0, 67, 34, 7, 0, 60, 40, 20, 0, 70, 48, 7, 0},
    {71, 16, 7, 0, 68, 20, 7, 0, 60, 36, 5, 0, 68, 41, 10, 0, 66, 50, 7, 0},
    {67, 12, 7, 0, 68, 24, 7, 0, 64, 34, 5, 0, 66, 50, 7, 0, 61, 52, 7, 0},
}};

constexpr void PutSystemAndEffects(ParamImage& m) {
    // Master tune 1024 as four nibbles, volume, attenuator, transpose.
    Put(m, img::kSystem, {0, 4, 0, 0, 127, 0, 64});

    // Reverb HALL 1: type, parameters 1-10, return, pan; parameters 11-16.
    Put(m, img::kReverb, {0x01, 0x00, 18, 10, 8, 13, 49, 0, 0, 0, 0, 127, 64, 64});
    Put(m, img::kReverbExt, {0, 4, 52, 8, 64, 0});

    // Chorus CHORUS 1: type, parameters 1-10, return, pan, send to reverb; 11-16.
    Put(m, img::kChorus, {0x41, 0x00, 5, 54, 77, 106, 0, 28, 64, 46, 64, 127, 64, 64, 0});
    Put(m, img::kChorusExt, {48, 64, 20, 0, 0, 0});

    // Variation DELAY L,C,R: type; parameters 1-10 as 7-bit pairs (3333, 1667,
    // 5000, 5000, 74, 127, 10, 0, 0, 32); return, pan, sends to reverb and chorus,
    // connection, part (off), control depths MW, Bend, CAT, AC1, AC2; 11-16.
    Put(m, img::kVariation, {0x05, 0x00});
    Put(m, img::kVariation + 2,
        {26, 5, 13, 3, 39, 8, 39, 8, 0, 74, 0, 127, 0, 10, 0, 0, 0, 0, 0, 32});
    Put(m, img::kVariation + 22, {64, 64, 0, 0, 0, 127, 64, 64, 64, 64, 64});
    Put(m, img::kVariationExt, {0, 60, 28, 64, 46, 64});

    // Multi EQ: type FLAT and its bands.
    m[img::kEq] = 0;
    for (std::size_t i = 0; i < kEqPresets[0].size(); ++i) m[img::kEq + 1 + i] = kEqPresets[0][i];

    // Insertion DISTORTION: type, parameters 1-10, part (off), control depths; 11-16.
    Put(m, img::kInsertion,
        {0x49, 0x00, 40, 20, 72, 53, 64, 0, 43, 74, 10, 127, 127, 64, 64, 64, 64, 64});
    Fill(m, img::kInsertionExt, img::kEffectExtSize, 0);
}

// Puts the bytes every multi part shares, by XG low address.
constexpr void PutPartCommon(ParamImage& m, std::size_t p) {
    auto at = [&](std::size_t x, std::initializer_list<uint8_t> bytes) {
        Put(m, p + PartByte(x), bytes);
    };
    at(0x02, {0, 0});                    // bank select LSB, program number
    at(0x05, {1, 1});                    // mono/poly, same note number key on assign
    at(0x08, {64});                      // note shift
    at(0x09, {8, 0});                    // detune, two nibbles
    at(0x0B, {100, 64, 64, 64});         // volume, velocity sense depth and offset, pan
    at(0x0F, {0, 127});                  // note limit low, high
    at(0x11, {127, 0, 40, 0});           // dry level, chorus, reverb, variation send
    at(0x15, {64, 64, 64});              // vibrato rate, depth, delay
    at(0x18, {64, 64});                  // filter cutoff, resonance
    at(0x1A, {64, 64, 64});              // EG attack, decay, release
    at(0x1D, {64, 64, 64, 10, 0, 0});    // MW pitch, filter, amplitude, LFO PMod, FMod, AMod
    at(0x23, {66, 64, 64, 0, 0, 0});     // Bend: the same six, pitch +2 semitones
    Fill(m, p + PartByte(0x30), 17, 1);  // receive switches 30h-40h
    Fill(m, p + PartByte(0x41), 12, 64); // scale tuning C..B
    at(0x4D, {64, 64, 64, 0, 0, 0});     // CAT destinations
    at(0x53, {64, 64, 64, 0, 0, 0});     // PAT destinations
    at(0x59, {16, 64, 64, 64, 0, 0, 0}); // AC1 controller number and destinations
    at(0x60, {17, 64, 64, 64, 0, 0, 0}); // AC2 controller number and destinations
    at(0x67, {0, 0});                    // portamento switch, time
    at(0x69, {64, 64, 64, 64});          // pitch EG initial, attack, release level, release
    at(0x6D, {1, 127});                  // velocity limit low, high
}

// Part number n = 1..32: receive channel n - 1; 6 elements reserved for the
// first part of each port, 2 for the next nine, none for the rest; part 10 plays
// the first drum setup and part 26 the third.
constexpr void PutPartOwn(ParamImage& m, int n) {
    const std::size_t p = img::Part(n - 1);
    const int inPort = (n - 1) % 16 + 1;
    const uint8_t reserve = inPort == 1 ? 6 : inPort <= 10 ? 2 : 0;
    const bool drum = n == 10 || n == 26;
    m[p + part::kElementReserve] = reserve;
    m[p + part::kBankMsb] = drum ? 127 : 0;
    m[p + part::kRcvChannel] = static_cast<uint8_t>(n - 1);
    m[p + part::kPartMode] = n == 10 ? 2 : n == 26 ? 4 : 0;
}

constexpr void PutAdPart(ParamImage& m, std::size_t a) {
    auto at = [&](std::size_t x, std::initializer_list<uint8_t> bytes) {
        Put(m, a + AdByte(x), bytes);
    };
    // Input gain, bank MSB, LSB, program, receive channel (off), mono/poly, key on
    // assign, part mode, note shift, detune nibbles, volume 0, velocity sense depth
    // and offset, pan, note limits, dry level, chorus, reverb, variation send.
    at(0x00, {0, 0, 0, 0, 127, 1, 1, 0, 64, 8, 0, 0, 64, 64, 64, 0, 127, 127, 0, 0, 0});
    Fill(m, a + AdByte(0x30), 17, 1); // receive switches, program change and bank select off
    at(0x32, {0});
    at(0x40, {0});
    Fill(m, a + AdByte(0x41), 15, 64);   // scale tuning, CAT pitch, filter, amplitude
    at(0x50, {0, 0, 0});                 // CAT LFO depths
    at(0x53, {64, 64, 64, 0, 0, 0});     // PAT destinations
    at(0x59, {16, 64, 64, 64, 0, 0, 0}); // AC1 controller number and destinations
    at(0x60, {17});                      // AC2 controller number
}

constexpr void PutDrumSetups(ParamImage& m) {
    for (std::size_t s = 0; s < 4; ++s) {
        for (std::size_t i = 0; i < img::kDrumSetupSize; ++i) {
            m[img::DrumSetup(static_cast<int>(s)) + i] = drumdata::kTable[i];
        }
    }
}

constexpr ParamImage BuildDefaultImage() {
    ParamImage m{};
    PutSystemAndEffects(m);
    for (int n = 1; n <= 32; ++n) {
        PutPartCommon(m, img::Part(n - 1));
        PutPartOwn(m, n);
    }
    PutAdPart(m, img::AdPart(0));
    PutAdPart(m, img::AdPart(1));
    PutDrumSetups(m);
    // Sound card (two bytes), A/D system, the twelve mixer bytes, and the byte
    // that is never sent.
    Put(m, img::kSoundCard, {0, 0, 0, 64, 64, 64, 64, 127, 127, 0, 3, 0, 0, 0, 64, 15});
    return m;
}

constexpr ParamImage kDefaultImage = BuildDefaultImage();

// The models other than the MU80 start with their own standard kit in the first
// drum setup, two elements reserved per part (none on the drum parts) and their
// own parameters for the reset effect types.
void ApplyFamilyOne(ParamImage& work) {
    const auto kit = DrumDefaultsKit(1, 0);
    std::copy(kit.begin(), kit.end(), work.begin() + img::DrumSetup(0));

    for (int p = 0; p < 32; ++p) work[img::Part(p) + part::kElementReserve] = 2;
    work[img::Part(9) + part::kElementReserve] = 0;
    work[img::Part(25) + part::kElementReserve] = 0;

    // HALL 1, CHORUS 1 and DELAY LCR: the types a reset selects.
    constexpr std::array<std::array<uint8_t, 3>, 3> kResetTypes{{
        {FX_REVERB, 0x01, 0x00}, {FX_CHORUS, 0x41, 0x00}, {FX_VARIATION, 0x05, 0x00}}};
    for (const auto& [block, msb, lsb] : kResetTypes)
        LoadEntryDefaults(work, block, FindTypeEntry(block, msb, lsb), 1);
}

} // namespace

const ParamImage& DefaultImage() {
    return kDefaultImage;
}

std::span<const uint8_t, kDrumDefaultsSize> DrumDefaults() {
    return std::span<const uint8_t, kDrumDefaultsSize>(drumdata::kTable);
}

// Out-of-range arguments fall back to family 0, kit 0 and the nearest key, so a
// kit index that was never set (-1) or a stray key reads the standard kit.
std::span<const uint8_t, 1264> DrumDefaultsKit(int family, int kit) {
    const std::size_t k = kit >= 0 && kit < kDrumKits ? static_cast<std::size_t>(kit) : 0;
    const std::size_t offset =
        static_cast<std::size_t>(DefaultsFamily(family)) * kFamilySize + k * img::kDrumSetupSize;
    return std::span<const uint8_t, 1264>(drumdata::kTable.data() + offset, 1264);
}

std::span<const uint8_t, 16> DrumDefaultsKey(int family, int kit, int key) {
    const int n = std::clamp(key, kFirstDrumKey, kLastDrumKey);
    const std::size_t offset = img::kDrumKeySize * static_cast<std::size_t>(n - kFirstDrumKey);
    return DrumDefaultsKit(family, kit).subspan(offset).first<16>();
}

std::span<const uint8_t, 20> EqPreset(int eqType) {
    const std::size_t t = eqType >= 0 && eqType < kEqTypes ? static_cast<std::size_t>(eqType) : 0;
    return std::span<const uint8_t, 20>(kEqPresets[t]);
}

void InitWorkImage(ParamImage& work, int synthFamily) {
    work = kDefaultImage;
    if (DefaultsFamily(synthFamily) == FAMILY_SMALL) ApplyFamilyOne(work);
}

void ResetWorkImage(ParamImage& work, int synthFamily) {
    std::copy_n(kDefaultImage.begin(), img::kResetSize, work.begin());
    if (DefaultsFamily(synthFamily) == FAMILY_SMALL) ApplyFamilyOne(work);
}

} // namespace ondrix
