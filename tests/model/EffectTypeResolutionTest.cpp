// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EffectTypeResolution.h"

#include "app/EditorCore.h"
#include "model/ListItemData.h"
#include "model/SynthModels.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

// Puts a block's type number into an image (type bytes: reverb 7, chorus 27,
// variation 48, insertion 108).
void SetType(ParamImage& image, int block, int msb, int lsb) {
    constexpr std::size_t kTypeByte[] = {7, 27, 48, 108};
    image[kTypeByte[block]] = static_cast<uint8_t>(msb);
    image[kTypeByte[block] + 1] = static_cast<uint8_t>(lsb);
}

struct Synth {
    const char* name;
    int family;
    int model;
};
constexpr Synth kMu80{"MU80", 0, MODEL_MU};
constexpr Synth kMu50{"MU50", 1, MODEL_MU};
constexpr Synth kSw60{"SW60XG", 1, MODEL_SW60};
constexpr Synth kLvl1{"XG Level 1", 1, MODEL_LVL1};

TEST(FindCurrentEffectTypes, DefaultImageGivesTheResetTypes) {
    for (const Synth& s : {kMu80, kMu50, kSw60}) {
        const auto types = FindCurrentEffectTypes(DefaultImage(), s.family, s.model);
        // HALL 1, CHORUS 1, DELAY LCR; DISTORTION only where the insertion block exists.
        const std::array<int, 4> expected{1, 1, 9, s.family == 0 ? 1 : 0};
        EXPECT_EQ(types, expected) << s.name;
    }
}

TEST(FindCurrentEffectTypes, StartUpFilterIsWiderThanTheTypeList) {
    struct Case {
        Synth synth;
        int block, msb, lsb;
        int found;     // with the start-up filter
        int listEntry; // what the type list of the model selects
    };
    const Case cases[] = {
        {kMu80, 0, 0x01, 0x03, 2, 2},   // unlisted LSB: HALL 2
        {kMu80, 1, 0x41, 0x09, 3, 3},   // CHORUS 4 is not an MU80 type: CHORUS 3
        {kMu50, 1, 0x41, 0x09, 4, 4},   // ... but a MU50 one
        {kLvl1, 0, 0x10, 0x00, 9, 0},   // WHITE ROOM: read on XG Level 1, not offered
        {kLvl1, 2, 0x50, 0x00, 43, 0},  // PITCH CHANGE: read on XG Level 1, not offered
        {kSw60, 2, 0x50, 0x00, 43, 43}, // offered on SW60XG
        {kMu50, 2, 0x50, 0x00, 0, 0},   // neither on the MU50
        {kMu50, 0, 0x12, 0x00, 0, 0},   // CANYON is MU80 only
        {kMu80, 0, 0x7F, 0x7F, 0, 0},   // no such type
        {kMu80, 3, 0x4C, 0x05, 3, 3},   // insertion 3BAND EQ(M)
    };
    for (const auto& c : cases) {
        ParamImage image = DefaultImage();
        SetType(image, c.block, c.msb, c.lsb);
        const auto types = FindCurrentEffectTypes(image, c.synth.family, c.synth.model);
        EXPECT_EQ(types[static_cast<std::size_t>(c.block)], c.found)
            << c.synth.name << " block " << c.block << " " << c.msb << "/" << c.lsb;
        const auto list =
            BuildEffectTypeList(c.block, c.msb * 256 + c.lsb, c.synth.family, c.synth.model);
        EXPECT_EQ(list.selectedEntry, c.listEntry) << c.synth.name << " block " << c.block;
        EXPECT_EQ(ItemIndex(list.rows[static_cast<std::size_t>(list.selectedRow)].itemData),
                  static_cast<uint32_t>(c.listEntry));
    }
}

TEST(EffectTypeList, RowsPerModelWithTheirMarks) {
    const auto names = [](const EffectTypeList& list) {
        std::vector<std::string> out;
        for (const auto& r : list.rows) out.emplace_back(r.name);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(BuildEffectTypeList(0, 0x0100, 0, MODEL_MU)),
              (V{"NO EFFECT", "HALL 1", "HALL 2", "ROOM 1", "ROOM 2", "ROOM 3", "STAGE 1",
                 "STAGE 2", "PLATE", "WHITE ROOM", "TUNNEL", "CANYON", "BASEMENT"}));
    EXPECT_EQ(names(BuildEffectTypeList(0, 0x0100, 1, MODEL_MU)),
              (V{"NO EFFECT", "HALL 1", "HALL 2", "ROOM 1", "ROOM 2", "ROOM 3", "STAGE 1",
                 "STAGE 2", "PLATE", "WHITE ROOM", "TUNNEL", "BASEMENT"}));
    EXPECT_EQ(names(BuildEffectTypeList(0, 0x0100, 1, MODEL_LVL1)),
              (V{"NO EFFECT", "HALL 1", "HALL 2", "ROOM 1", "ROOM 2", "ROOM 3", "STAGE 1",
                 "STAGE 2", "PLATE"}));
    EXPECT_EQ(names(BuildEffectTypeList(1, 0x4100, 0, MODEL_MU)),
              (V{"NO EFFECT", "CHORUS 1", "CHORUS 2", "CHORUS 3", "CELESTE 1", "CELESTE 2",
                 "CELESTE 3", "FLANGER 1", "FLANGER 2", "SYMPHONIC", "PHASER"}));
    EXPECT_EQ(names(BuildEffectTypeList(3, 0x4900, 1, MODEL_MU)), V{});

    // The block's default type is the one row without the change mark; the
    // rows after a skipped entry keep their entry number.
    const auto chorus = BuildEffectTypeList(1, 0x4300, 0, MODEL_MU);
    EXPECT_EQ(chorus.selectedRow, 7); // FLANGER 1
    EXPECT_EQ(chorus.selectedEntry, 9);
    EXPECT_EQ(chorus.rows[1].itemData, ItemData(0, 1));
    EXPECT_EQ(chorus.rows[4].itemData, ItemData(ITEM_NOT_DEFAULT, 5));
    const auto variation = BuildEffectTypeList(2, 0x0500, 1, MODEL_SW60);
    EXPECT_EQ(variation.rows[9].itemData, ItemData(0, 9));
    EXPECT_EQ(variation.rows.back().name, "THRU");
    bool pitchChange = false;
    for (const auto& r : variation.rows) pitchChange |= r.name == "PITCH CHANGE";
    EXPECT_TRUE(pitchChange);
}

// The parameter bytes of each block, as the values of the printed defaults
// place them.
TEST(LoadTypeDefaults, CopiesTheSixteenParametersIntoTheirBytesOnly) {
    struct Case {
        const char* what;
        Synth synth;
        int block;
        int typeValue;
        std::vector<std::pair<std::size_t, int>> bytes; // (offset, value), in order
    };
    auto run = [](std::size_t first, std::vector<int> values) {
        std::vector<std::pair<std::size_t, int>> out;
        for (std::size_t i = 0; i < values.size(); ++i) out.emplace_back(first + i, values[i]);
        return out;
    };
    auto join = [](auto a, const auto& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {"reverb HALL 2", kMu80, 0, 0x0101,
         join(run(9, {25, 10, 28, 6, 46, 0, 0, 0, 0, 40}), run(21, {13, 3, 74, 7, 64, 0}))},
        {"chorus unlisted LSB: CHORUS 3", kMu80, 1, 0x4105,
         join(run(29, {4, 44, 64, 110, 0, 28, 64, 46, 66, 64}), run(42, {46, 64, 10, 0, 0, 0}))},
        {"variation DELAY LCR, MU80 row", kMu80, 2, 0x0500,
         join(run(50, {26, 5, 13, 3, 39, 8, 39, 8, 0, 74, 0, 127, 0, 10, 0, 0, 0, 0, 0, 32}),
              run(81, {0, 60, 28, 64, 46, 64}))},
        {"variation DELAY LCR, family 1 row", kMu50, 2, 0x0500,
         join(run(50, {26, 5, 13, 3, 39, 8, 39, 8, 0, 74, 0, 100, 0, 10, 0, 0, 0, 0, 0, 32}),
              run(81, {0, 60, 28, 64, 46, 64}))},
        {"insertion 3BAND EQ(M)", kMu80, 3, 0x4C00,
         join(run(110, {70, 34, 60, 10, 70, 28, 46, 0, 0, 127}), run(126, {0, 0, 0, 0, 0, 0}))},
        {"CANYON on a MU50: NO EFFECT", kMu50, 0, 0x1200,
         join(run(9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), run(21, {0, 0, 0, 0, 0, 0}))},
    };
    for (const auto& c : cases) {
        ParamImage image{};
        image.fill(0x55);
        LoadTypeDefaults(image, c.block, c.typeValue, c.synth.family, c.synth.model);
        ParamImage expected{};
        expected.fill(0x55);
        for (const auto& [offset, value] : c.bytes) expected[offset] = static_cast<uint8_t>(value);
        for (std::size_t i = 0; i < kImageSize; ++i)
            ASSERT_EQ(image[i], expected[i]) << c.what << " at " << i;
    }
}

TEST(LoadTypeDefaults, BlockOutOfRangeChangesNothing) {
    ParamImage image = DefaultImage();
    LoadTypeDefaults(image, 4, 0x0100, 0, MODEL_MU);
    LoadTypeDefaults(image, -1, 0x0100, 0, MODEL_MU);
    LoadEntryDefaults(image, 0, 13, 0);
    EXPECT_EQ(image, DefaultImage());
}

TEST(CoreEffectTypes, SetUpAndResetReadTheTypesFromTheImage) {
    EditorCore core(0, MODEL_MU);
    EXPECT_EQ(core.State().effectType, (std::array<int, 4>{1, 1, 9, 1}));
    SetType(core.WorkImage(), 2, 0x45, 0x00); // ROTARY SPKR
    core.FindCurrentEffectTypes();
    EXPECT_EQ(core.State().effectType[2], 32);
    core.ResetEditor();
    EXPECT_EQ(core.State().effectType[2], 9);

    core.LoadTypeDefaults(0, 0x0200); // ROOM 1 into the working image
    EXPECT_EQ(core.WorkImage()[9], 5);
    EXPECT_EQ(core.WorkImage()[7], 0x01); // the type bytes are the caller's
}

} // namespace
} // namespace ondrix
