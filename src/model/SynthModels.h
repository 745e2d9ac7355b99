#pragma once
// The tone generator models the editor serves and what each one changes.

#include <optional>
#include <span>
#include <string_view>

namespace ondrix {

// synthModel values.
inline constexpr int MODEL_DB50 = 0;
inline constexpr int MODEL_MU = 1; // MU50, and given for the MU80
inline constexpr int MODEL_SW60 = 2;
inline constexpr int MODEL_LVL1 = 3;

struct SynthModelInfo {
    int radioId;                 // button id in the Select Synth dialog
    std::string_view buttonText;
    int family;                  // synthFamily
    int model;                   // synthModel
    std::string_view configValue; // text in the configuration file, also the CLI's name
};

// The five models in the dialog's order: MU80, MU50, DB50XG, SW60XG, XG Level 1.
std::span<const SynthModelInfo> SynthModels();

// Look-up by configuration text ("MU80", "MU50", "DB50", "SW60", "LVL1"), exact case.
std::optional<SynthModelInfo> FindSynthByConfig(std::string_view value);

// The model entry for a family/model pair (family 0 is always the MU80).
const SynthModelInfo& SynthFor(int family, int model);

// What a model offers.
int EffectBlocksOffered(int family);  // 4 for the MU80, else 3
int CtrlSourcesOffered(int model);    // 2 for XG Level 1, else 6
bool MixerOffered(int family, int model);    // SW Mixer command: SW60XG only
int MaxMidiFileParts(int family);     // 32 for the MU80, else 16

} // namespace ondrix
