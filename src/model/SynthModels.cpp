// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SynthModels.h"

#include <array>

namespace ondrix {
namespace {

// Logos on the panel.
constexpr int kLogoMu80 = 510;
constexpr int kLogoDb50 = 511;
constexpr int kLogoMu50 = 530;
constexpr int kLogoSw60 = 531;
constexpr int kLogoLevel1 = 600;

// Shared by every record below, since the small family's models copy the MU50's part counts.
constexpr int kAllParts = 32;
constexpr int kSmallParts = 16;

// The one record of FAMILY_MU80. SynthFor takes the first record of that family without looking at
// its model, so a second one would never be found by it.
constexpr SynthModelInfo kMu80{
    .radioId = 20001,
    .buttonText = "MU80 External Module",
    .family = FAMILY_MU80,
    .model = MODEL_MU,
    .configValue = "MU80",
    .logoImage = kLogoMu80,
    .defaultsFamily = FAMILY_MU80,
    .parts = kAllParts,
    .midiFileParts = kAllParts,
    .drumSetups = 4,
    .effectBlocks = 4,
    .ctrlSources = 6,
    .secondPort = true,
    .masterAttenuator = true,
    .multiEq = true,
    .adParts = true,
    .adInputGain = true,
    .soundCardSetting = false,
    .swMixer = false,
    .levelOneParams = false,
    .extraVoices = true,
    .effectTypes = EffectTypeSet::Mu80,
    .pitchChange = false,
    .pitchChangeAtStartup = false,
};

// The models of the small family start from the MU50 and change what differs.
constexpr SynthModelInfo kMu50{
    .radioId = 20003,
    .buttonText = "MU50 External Module",
    .family = FAMILY_SMALL,
    .model = MODEL_MU,
    .configValue = "MU50",
    .logoImage = kLogoMu50,
    .defaultsFamily = FAMILY_SMALL,
    .parts = kSmallParts,
    .midiFileParts = kSmallParts,
    .drumSetups = 2,
    .effectBlocks = 3,
    .ctrlSources = 6,
    .secondPort = false,
    .masterAttenuator = false,
    .multiEq = false,
    .adParts = false,
    .adInputGain = false,
    .soundCardSetting = false,
    .swMixer = false,
    .levelOneParams = false,
    .extraVoices = false,
    .effectTypes = EffectTypeSet::Small,
    .pitchChange = false,
    .pitchChangeAtStartup = false,
};

// Starts as a copy of kMu50, so every field not set here, family and defaultsFamily among them,
// follows the MU50. A change to kMu50 reaches this record too.
constexpr SynthModelInfo Db50() {
    SynthModelInfo m = kMu50;
    m.radioId = 20002;
    m.buttonText = "DB50XG Daughter Card";
    m.model = MODEL_DB50;
    m.configValue = "DB50";
    m.logoImage = kLogoDb50;
    return m;
}

constexpr SynthModelInfo Sw60() {
    SynthModelInfo m = kMu50;
    m.radioId = 20004;
    m.buttonText = "SW60XG Sound Card";
    m.model = MODEL_SW60;
    m.configValue = "SW60";
    m.logoImage = kLogoSw60;
    m.adParts = true;
    m.soundCardSetting = true;
    m.swMixer = true;
    m.pitchChange = true;
    m.pitchChangeAtStartup = true;
    return m;
}

// pitchChange keeps the MU50's false while pitchChangeAtStartup is set: PITCH CHANGE is recognised
// in the startup setup but not offered in the type list.
constexpr SynthModelInfo Level1() {
    SynthModelInfo m = kMu50;
    m.radioId = 20006;
    m.buttonText = "XG Level 1";
    m.model = MODEL_LVL1;
    m.configValue = "LVL1";
    m.logoImage = kLogoLevel1;
    m.ctrlSources = 2;
    m.soundCardSetting = true;
    m.levelOneParams = true;
    m.effectTypes = EffectTypeSet::Basic;
    m.pitchChangeAtStartup = true;
    return m;
}

// SynthModels() hands this order out and kDb50Index counts on it, so moving an entry means
// changing both the index and the promised dialog order.
constexpr std::array<SynthModelInfo, 5> kModels{kMu80, kMu50, Db50(), Sw60(), Level1()};
constexpr std::size_t kDb50Index = 2;

} // namespace

std::span<const SynthModelInfo> SynthModels() { return kModels; }

// The record comes back as a copy. The comparison is exact, so "mu80" gives std::nullopt.
std::optional<SynthModelInfo> FindSynthByConfig(std::string_view value) {
    for (const auto& m : kModels)
        if (m.configValue == value) return m;
    return std::nullopt;
}

int NormalFamily(int family) {
    return family == FAMILY_SMALL ? FAMILY_SMALL : FAMILY_MU80;
}

// For the small family both family and model must match: (1, 2) gives the SW60, while (1, 9)
// matches nothing and falls to the DB50 record. The reference points into kModels, which SameSynth
// needs.
const SynthModelInfo& SynthFor(int family, int model) {
    const int f = NormalFamily(family);
    for (const auto& m : kModels)
        if (m.family == f && (f == FAMILY_MU80 || m.model == model)) return m;
    return kModels[kDb50Index];
}

bool SameSynth(int family, int model, int otherFamily, int otherModel) {
    // Comparing addresses works because SynthFor returns entries of the one table. (0, 0) and (0,
    // 3) both reach the MU80, so they count as the same synth.
    return &SynthFor(family, model) == &SynthFor(otherFamily, otherModel);
}

int EffectBlocksOffered(int family) {
    // The family alone is enough here: the small models all keep the MU50's effectBlocks. A small
    // model with its own count would need the model as a parameter. The same holds for the other
    // shorthands that pass MODEL_MU.
    return SynthFor(family, MODEL_MU).effectBlocks;
}
int CtrlSourcesOffered(int family, int model) {
    // Needs the model, as the small family differs within itself: 2 sources for XG Level 1, 6 for
    // the others.
    return SynthFor(family, model).ctrlSources;
}
bool MixerOffered(int family, int model) {
    return SynthFor(family, model).swMixer;
}
int MaxMidiFileParts(int family) {
    return SynthFor(family, MODEL_MU).midiFileParts;
}
int DefaultsFamily(int family) {
    return SynthFor(family, MODEL_MU).defaultsFamily;
}
bool ExtraVoicesOffered(int family) {
    return SynthFor(family, MODEL_MU).extraVoices;
}

} // namespace ondrix
