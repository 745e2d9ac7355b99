// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SynthModels.h"

#include <gtest/gtest.h>
#include <string>

namespace ondrix {
namespace {

// Everything a model record says, written out for the five models.
struct Expected {
    // The table below fills these fields by position, so a new field needs a value in the same
    // place in all five rows.
    int radio;
    const char* button;
    int family, model;
    const char* config;
    int logo, defaultsFamily, parts, fileParts, drumSetups, blocks, sources;
    bool secondPort, attenuator, eq, ad, adGain, soundCard, mixer, level1, extraVoices;
    EffectTypeSet types;
    bool pitch, pitchAtStartup;
};

// One-letter names keep the boolean columns of the table narrow enough to be read against its
// heading.
constexpr bool Y = true;
constexpr bool N = false;
constexpr auto kMu80Set = EffectTypeSet::Mu80;
constexpr auto kSmallSet = EffectTypeSet::Small;
constexpr auto kBasicSet = EffectTypeSet::Basic;

// clang-format off
const Expected kExpectedModels[] = {
    // radio  button                   fam model config logo dfam parts file drum blk src  B  att eq ad gain card mix l1 extra types  pitch start
    {20001, "MU80 External Module", 0, 1, "MU80", 510, 0, 32, 32, 4, 4, 6, Y, Y, Y, Y, Y, N, N, N, Y, kMu80Set,  N, N},
    {20003, "MU50 External Module", 1, 1, "MU50", 530, 1, 16, 16, 2, 3, 6, N, N, N, N, N, N, N, N, N, kSmallSet, N, N},
    {20002, "DB50XG Daughter Card", 1, 0, "DB50", 511, 1, 16, 16, 2, 3, 6, N, N, N, N, N, N, N, N, N, kSmallSet, N, N},
    {20004, "SW60XG Sound Card",    1, 2, "SW60", 531, 1, 16, 16, 2, 3, 6, N, N, N, Y, N, Y, Y, N, N, kSmallSet, Y, Y},
    {20006, "XG Level 1",           1, 3, "LVL1", 600, 1, 16, 16, 2, 3, 2, N, N, N, N, N, Y, N, Y, N, kBasicSet, N, Y},
};
// clang-format on

TEST(SynthModels, EveryRecordLiterally) {
    const auto models = SynthModels();
    // Must stop the test on a mismatch, because the loop indexes both tables with the same i. The
    // order of the records is thereby checked too.
    ASSERT_EQ(models.size(), std::size(kExpectedModels));
    for (std::size_t i = 0; i < models.size(); ++i) {
        const SynthModelInfo& m = models[i];
        const Expected& e = kExpectedModels[i];
        SCOPED_TRACE(e.config);
        EXPECT_EQ(m.radioId, e.radio);
        EXPECT_EQ(m.buttonText, e.button);
        EXPECT_EQ(m.family, e.family);
        EXPECT_EQ(m.model, e.model);
        EXPECT_EQ(m.configValue, e.config);
        EXPECT_EQ(m.logoImage, e.logo);
        EXPECT_EQ(m.defaultsFamily, e.defaultsFamily);
        EXPECT_EQ(m.parts, e.parts);
        EXPECT_EQ(m.midiFileParts, e.fileParts);
        EXPECT_EQ(m.drumSetups, e.drumSetups);
        EXPECT_EQ(m.effectBlocks, e.blocks);
        EXPECT_EQ(m.ctrlSources, e.sources);
        EXPECT_EQ(m.secondPort, e.secondPort);
        EXPECT_EQ(m.masterAttenuator, e.attenuator);
        EXPECT_EQ(m.multiEq, e.eq);
        EXPECT_EQ(m.adParts, e.ad);
        EXPECT_EQ(m.adInputGain, e.adGain);
        EXPECT_EQ(m.soundCardSetting, e.soundCard);
        EXPECT_EQ(m.swMixer, e.mixer);
        EXPECT_EQ(m.levelOneParams, e.level1);
        EXPECT_EQ(m.extraVoices, e.extraVoices);
        EXPECT_EQ(m.effectTypes, e.types);
        EXPECT_EQ(m.pitchChange, e.pitch);
        EXPECT_EQ(m.pitchChangeAtStartup, e.pitchAtStartup);

        // Compares addresses, not contents: the lookup has to return the record in the table
        // itself, so a returned copy would fail.
        EXPECT_EQ(&SynthFor(m.family, m.model), &m);
        // Guards the dereference in the next check. The radio id is enough to tell which record
        // was found, as it differs in every row.
        ASSERT_TRUE(FindSynthByConfig(e.config).has_value());
        EXPECT_EQ(FindSynthByConfig(e.config)->radioId, e.radio);
        // The shorthands answer from the same record.
        EXPECT_EQ(EffectBlocksOffered(m.family), e.blocks);
        // Sources and mixer need the model as well, since family 1 is not uniform there: 6 sources
        // for the MU50 but 2 for XG Level 1, and a mixer only for the SW60XG. The shorthands that
        // take the family alone work because all four family 1 rows agree on those values.
        EXPECT_EQ(CtrlSourcesOffered(m.family, m.model), e.sources);
        EXPECT_EQ(MixerOffered(m.family, m.model), e.mixer);
        EXPECT_EQ(MaxMidiFileParts(m.family), e.fileParts);
        EXPECT_EQ(DefaultsFamily(m.family), e.defaultsFamily);
        EXPECT_EQ(ExtraVoicesOffered(m.family), e.extraVoices);
    }
}

// The lookup yields an empty optional for unknown text and does not fall back to a default model,
// so the caller has to handle that case.
TEST(SynthModels, ConfigTextIsExactCase) {
    EXPECT_FALSE(FindSynthByConfig("mu80").has_value());
    EXPECT_FALSE(FindSynthByConfig("NONE").has_value());
    EXPECT_FALSE(FindSynthByConfig("").has_value());
}

// A stray family reads as the MU80's; the MU80 family ignores the model and an
// unknown model of the small family reads as the DB50XG.
TEST(SynthModels, FamilyAndModelNormalisation) {
    const auto models = SynthModels();
    // These picks rely on the table order checked above: record 0 is the MU80 and record 2 the
    // DB50XG. Reordering the models means changing the indexes.
    const SynthModelInfo& mu80 = models[0];
    const SynthModelInfo& db50 = models[2];
    struct Case {
        int family, model;
        const SynthModelInfo* expected;
    };
    // Family 5 with the SW60 model gives the MU80, because the family is normalised first and the
    // model then no longer counts. Family 1 keeps its family, and models 9 and -1 fall back within
    // it.
    const Case cases[] = {
        {0, MODEL_LVL1, &mu80}, {0, MODEL_SW60, &mu80}, {5, MODEL_SW60, &mu80},
        {-1, MODEL_MU, &mu80},  {1, 9, &db50},          {1, -1, &db50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.family) + "/" + std::to_string(c.model));
        EXPECT_EQ(&SynthFor(c.family, c.model), c.expected);
    }
    // Only 1 names the small family. Even 2, the next number up, reads as the MU80's.
    for (int family : {-1, 0, 2, 5}) EXPECT_EQ(NormalFamily(family), FAMILY_MU80);
    EXPECT_EQ(NormalFamily(1), FAMILY_SMALL);

    // Two settings are the same synth when they resolve to the same record, so the differing
    // models do not matter in family 0 but do in family 1.
    EXPECT_TRUE(SameSynth(0, MODEL_MU, 0, MODEL_LVL1));
    EXPECT_TRUE(SameSynth(1, MODEL_SW60, 1, MODEL_SW60));
    EXPECT_FALSE(SameSynth(1, MODEL_SW60, 1, MODEL_LVL1));
    EXPECT_FALSE(SameSynth(0, MODEL_MU, 1, MODEL_MU));
}

} // namespace
} // namespace ondrix
