#include "model/SynthModels.h"

#include <array>

namespace ondrix {
namespace {

constexpr std::array<SynthModelInfo, 5> kModels{{
    {20001, "MU80 External Module", 0, MODEL_MU, "MU80"},
    {20003, "MU50 External Module", 1, MODEL_MU, "MU50"},
    {20002, "DB50XG Daughter Card", 1, MODEL_DB50, "DB50"},
    {20004, "SW60XG Sound Card", 1, MODEL_SW60, "SW60"},
    {20006, "XG Level 1", 1, MODEL_LVL1, "LVL1"},
}};

} // namespace

std::span<const SynthModelInfo> SynthModels() { return kModels; }

std::optional<SynthModelInfo> FindSynthByConfig(std::string_view value) {
    for (const auto& m : kModels)
        if (m.configValue == value) return m;
    return std::nullopt;
}

const SynthModelInfo& SynthFor(int family, int model) {
    if (family == 0) return kModels[0];
    for (const auto& m : kModels)
        if (m.family == family && m.model == model) return m;
    return kModels[1]; // unknown family-1 model: treat as the MU50
}

int EffectBlocksOffered(int family) { return family == 0 ? 4 : 3; }
int CtrlSourcesOffered(int model) { return model == MODEL_LVL1 ? 2 : 6; }
bool MixerOffered(int family, int model) { return family == 1 && model == MODEL_SW60; }
int MaxMidiFileParts(int family) { return family == 0 ? 32 : 16; }

} // namespace ondrix
