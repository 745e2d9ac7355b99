#include "model/SynthModels.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

TEST(SynthModels, TableOrderAndValues) {
    struct Row { int radio; int family; int model; const char* config; };
    const Row expected[] = {{20001, 0, 1, "MU80"}, {20003, 1, 1, "MU50"}, {20002, 1, 0, "DB50"},
                            {20004, 1, 2, "SW60"}, {20006, 1, 3, "LVL1"}};
    auto models = SynthModels();
    ASSERT_EQ(models.size(), std::size(expected));
    for (size_t i = 0; i < models.size(); ++i) {
        EXPECT_EQ(models[i].radioId, expected[i].radio);
        EXPECT_EQ(models[i].family, expected[i].family);
        EXPECT_EQ(models[i].model, expected[i].model);
        EXPECT_EQ(models[i].configValue, expected[i].config);
        EXPECT_EQ(&SynthFor(models[i].family, models[i].model), &models[i]);
    }
}

TEST(SynthModels, LookupAndOfferings) {
    EXPECT_FALSE(FindSynthByConfig("mu80").has_value());
    EXPECT_FALSE(FindSynthByConfig("NONE").has_value());
    ASSERT_TRUE(FindSynthByConfig("SW60").has_value());
    EXPECT_EQ(FindSynthByConfig("SW60")->model, MODEL_SW60);

    EXPECT_EQ(EffectBlocksOffered(0), 4);
    EXPECT_EQ(EffectBlocksOffered(1), 3);
    EXPECT_EQ(CtrlSourcesOffered(MODEL_LVL1), 2);
    EXPECT_EQ(CtrlSourcesOffered(MODEL_MU), 6);
    EXPECT_TRUE(MixerOffered(1, MODEL_SW60));
    EXPECT_FALSE(MixerOffered(0, MODEL_MU));
    EXPECT_FALSE(MixerOffered(1, MODEL_DB50));
    EXPECT_EQ(MaxMidiFileParts(0), 32);
    EXPECT_EQ(MaxMidiFileParts(1), 16);
}

} // namespace
} // namespace ondrix
