// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EffectTypes.h"

#include "model/SynthModels.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace ondrix {
namespace {

// Block numbers index EffectBlock, and the valid range is 0 to 3. The tests use -1 and 4 as the
// nearest invalid values on each side.
constexpr int kReverb = 0;
constexpr int kChorus = 1;
constexpr int kVariation = 2;
constexpr int kInsertion = 3;

// One expected type entry, addressed by its position in the block's list. The offered lists in
// PerModelAndBlock fit reading availability as bits: 1 for family 0, 2 for family 1 and 8 for XG
// Level 1. So 11 (1 + 2 + 8) is offered on every model tested here, 3 drops out on XG Level 1, and
// 2 is missing on the MU80. PITCH CHANGE on the SW60XG is the one exception to this reading.
struct TypeRow {
    int index;
    const char* name;
    int msb;
    int lsb;
    int paramSet;
    int availability;
};

// Compares a whole block with its expected rows. Checking the size as well as each row means that
// an entry added to the table fails the test even when the old rows still match. The function must
// return void because a fatal ASSERT leaves it with a plain return.
void ExpectTypeList(int block, const char* blockName, int defaultType,
                    const std::vector<TypeRow>& rows) {
    const EffectBlockRow& b = EffectBlock(block);
    SCOPED_TRACE(blockName);
    EXPECT_EQ(b.name, blockName);
    EXPECT_EQ(b.defaultType, defaultType);
    // This has to be fatal: the loop below indexes b.types with the row's own index, which would
    // run past the end of a shorter list.
    ASSERT_EQ(b.types.size(), rows.size());
    for (const TypeRow& r : rows) {
        SCOPED_TRACE(r.name);
        const EffectTypeEntry& e = b.types[static_cast<size_t>(r.index)];
        EXPECT_EQ(e.name, r.name);
        EXPECT_EQ(e.msb, r.msb);
        EXPECT_EQ(e.lsb, r.lsb);
        EXPECT_EQ(e.paramSet, r.paramSet);
        EXPECT_EQ(e.availability, r.availability);
        // Only the presence of the default data is checked here, also for types such as NO EFFECT
        // whose values are all zero. The values themselves are compared through TypeDefault
        // further down.
        EXPECT_NE(e.defaults, nullptr);
    }
}

TEST(EffectTypeLists, Reverb) {
    ExpectTypeList(kReverb, "REVERB", 1,
                   {{0, "NO EFFECT", 0x00, 0x00, 0, 11},
                    {1, "HALL 1", 0x01, 0x00, 1, 11},
                    {2, "HALL 2", 0x01, 0x01, 1, 11},
                    {3, "ROOM 1", 0x02, 0x00, 1, 11},
                    {4, "ROOM 2", 0x02, 0x01, 1, 11},
                    {5, "ROOM 3", 0x02, 0x02, 1, 11},
                    {6, "STAGE 1", 0x03, 0x00, 1, 11},
                    {7, "STAGE 2", 0x03, 0x01, 1, 11},
                    {8, "PLATE", 0x04, 0x00, 1, 11},
                    {9, "WHITE ROOM", 0x10, 0x00, 2, 3},
                    {10, "TUNNEL", 0x11, 0x00, 2, 3},
                    {11, "CANYON", 0x12, 0x00, 2, 1},
                    {12, "BASEMENT", 0x13, 0x00, 2, 3}});
}

// Availability belongs to the entry, not to the type number: SYMPHONIC 0x44/0x00 has 3 here but 11
// in the variation list, and 0x48/0x00 has 1 here but 11 there. A change to one block's entry must
// therefore not be copied blindly to the other. The three entries with LSB 0x08 have availability
// 2 and are the ones the MU80 does not offer.
TEST(EffectTypeLists, Chorus) {
    ExpectTypeList(kChorus, "CHORUS", 1,
                   {{0, "NO EFFECT", 0x00, 0x00, 0, 11},
                    {1, "CHORUS 1", 0x41, 0x00, 10, 11},
                    {2, "CHORUS 2", 0x41, 0x01, 10, 11},
                    {3, "CHORUS 3", 0x41, 0x02, 10, 11},
                    {4, "CHORUS 4", 0x41, 0x08, 10, 2},
                    {5, "CELESTE 1", 0x42, 0x00, 10, 11},
                    {6, "CELESTE 2", 0x42, 0x01, 10, 11},
                    {7, "CELESTE 3", 0x42, 0x02, 10, 11},
                    {8, "CELESTE 4", 0x42, 0x08, 10, 2},
                    {9, "FLANGER 1", 0x43, 0x00, 11, 11},
                    {10, "FLANGER 2", 0x43, 0x01, 11, 11},
                    {11, "FLANGER 3", 0x43, 0x08, 11, 2},
                    {12, "SYMPHONIC", 0x44, 0x00, 12, 3},
                    {13, "PHASER", 0x48, 0x00, 16, 1}});
}

// Entry numbers are positions in this list, and other tests depend on them, for example 9 for the
// default DELAY LCR and 43 for PITCH CHANGE. The list is not sorted by type number: THRU with MSB
// 0x40 comes last at 49, after 0x54. A search that relied on ascending MSBs would miss it.
TEST(EffectTypeLists, Variation) {
    ExpectTypeList(kVariation, "VARIATION", 9,
                   {{0, "NO EFFECT", 0x00, 0x00, 0, 11},
                    {1, "HALL 1", 0x01, 0x00, 1, 11},
                    {2, "HALL 2", 0x01, 0x01, 1, 11},
                    {3, "ROOM 1", 0x02, 0x00, 1, 11},
                    {4, "ROOM 2", 0x02, 0x01, 1, 11},
                    {5, "ROOM 3", 0x02, 0x02, 1, 11},
                    {6, "STAGE 1", 0x03, 0x00, 1, 11},
                    {7, "STAGE 2", 0x03, 0x01, 1, 11},
                    {8, "PLATE", 0x04, 0x00, 1, 11},
                    {9, "DELAY LCR", 0x05, 0x00, 3, 11},
                    {10, "DELAY LR", 0x06, 0x00, 4, 11},
                    {11, "ECHO", 0x07, 0x00, 5, 11},
                    {12, "CROSS DELAY", 0x08, 0x00, 6, 11},
                    {13, "ER1", 0x09, 0x00, 7, 11},
                    {14, "ER2", 0x09, 0x01, 7, 11},
                    {15, "GATE REVERB", 0x0A, 0x00, 8, 11},
                    {16, "REVERSE GATE", 0x0B, 0x00, 8, 11},
                    {17, "KARAOKE1", 0x14, 0x00, 9, 3},
                    {18, "KARAOKE2", 0x14, 0x01, 9, 3},
                    {19, "KARAOKE3", 0x14, 0x02, 9, 3},
                    {20, "CHORUS 1", 0x41, 0x00, 10, 11},
                    {21, "CHORUS 2", 0x41, 0x01, 10, 11},
                    {22, "CHORUS 3", 0x41, 0x02, 10, 11},
                    {23, "CHORUS 4", 0x41, 0x08, 10, 2},
                    {24, "CELESTE 1", 0x42, 0x00, 10, 11},
                    {25, "CELESTE 2", 0x42, 0x01, 10, 11},
                    {26, "CELESTE 3", 0x42, 0x02, 10, 11},
                    {27, "CELESTE 4", 0x42, 0x08, 10, 2},
                    {28, "FLANGER 1", 0x43, 0x00, 11, 11},
                    {29, "FLANGER 2", 0x43, 0x01, 11, 11},
                    {30, "FLANGER 3", 0x43, 0x08, 11, 2},
                    {31, "SYMPHONIC", 0x44, 0x00, 12, 11},
                    {32, "ROTARY SPKR", 0x45, 0x00, 13, 11},
                    {33, "TREMELO", 0x46, 0x00, 14, 11},
                    {34, "AUTO PAN", 0x47, 0x00, 15, 11},
                    {35, "PHASER1", 0x48, 0x00, 16, 11},
                    {36, "PHASER2", 0x48, 0x08, 16, 2},
                    {37, "DISTORTION", 0x49, 0x00, 17, 11},
                    {38, "OVERDRIVE", 0x4A, 0x00, 17, 11},
                    {39, "AMP SIM", 0x4B, 0x00, 18, 11},
                    {40, "3BAND EQ(M)", 0x4C, 0x00, 19, 11},
                    {41, "2BAND EQ(S)", 0x4D, 0x00, 20, 11},
                    {42, "AUTO WAH", 0x4E, 0x00, 21, 11},
                    {43, "PITCH CHANGE", 0x50, 0x00, 22, 1},
                    {44, "AURAL EXCITER", 0x51, 0x00, 23, 1},
                    {45, "TOUCH WAH", 0x52, 0x00, 24, 1},
                    {46, "WAH+DISTORTION", 0x52, 0x01, 24, 1},
                    {47, "COMPRESSOR", 0x53, 0x00, 25, 1},
                    {48, "NOISE GATE", 0x54, 0x00, 26, 1},
                    {49, "THRU", 0x40, 0x00, 0, 3}});
}

// There is no NO EFFECT row in this block, so entry 0, which the match functions return when
// nothing fits, means THRU here. The block's own name is the same text as the name of entry 1.
TEST(EffectTypeLists, Insertion) {
    ExpectTypeList(kInsertion, "DISTORTION", 1,
                   {{0, "THRU", 0x40, 0x00, 0, 1},
                    {1, "DISTORTION", 0x49, 0x00, 17, 1},
                    {2, "OVERDRIVE", 0x4A, 0x00, 17, 1},
                    {3, "3BAND EQ(M)", 0x4C, 0x00, 19, 1}});
}

// The addresses are compared, so an invalid block number must yield the very same object as block
// 0 and not just an equal copy. Callers cannot recognise a bad block from this result, which is
// why the look-up functions are tested with invalid blocks separately.
TEST(EffectTypeLists, OutOfRangeBlockFallsBackToReverb) {
    EXPECT_EQ(&EffectBlock(-1), &EffectBlock(0));
    EXPECT_EQ(&EffectBlock(4), &EffectBlock(0));
}

// ---- parameter descriptor sets ----

struct DescRow {
    // The label doubles as the in-use mark, since an empty one denotes a slot without a parameter.
    // The two limits that follow are inclusive: WithinDescriptorRanges reports a value only when
    // it is below the minimum or above the maximum.
    const char* label;
    int minValue;
    int maxValue;
    int kind;
    int availability;
};

// The range is 0 to 1, not 0 to 0, so that minimum < maximum holds for unused slots as well.
// LabelsFitUnderAKnobAndUnusedSlotsAreNeutral checks exactly these values for each empty label.
constexpr DescRow kUnused{"", 0, 1, 0, 0};

// Compares all slots by position, so callers must spell out the unused ones as kUnused. A shorter
// initializer would still compile, but its remaining rows would hold null label pointers, which
// cannot be compared as text. Traces count parameters from 1 while the array index counts from 0.
void ExpectSet(int set, const std::array<DescRow, kEffectParams>& rows) {
    SCOPED_TRACE("set " + std::to_string(set));
    const EffectParamSet& s = ParamSet(set);
    for (int p = 0; p < kEffectParams; ++p) {
        SCOPED_TRACE("parameter " + std::to_string(p + 1));
        const EffectParamInfo& info = s[static_cast<size_t>(p)];
        const DescRow& r = rows[static_cast<size_t>(p)];
        EXPECT_EQ(info.label, r.label);
        EXPECT_EQ(info.minValue, r.minValue);
        EXPECT_EQ(info.maxValue, r.maxValue);
        EXPECT_EQ(info.kind, r.kind);
        EXPECT_EQ(info.availability, r.availability);
    }
}

// The array starts out uninitialized, so the fill must come before the comparison. Set 0 is the
// one that the NO EFFECT and THRU entries refer to in each block that has them.
TEST(EffectParamSets, EmptySetForNoEffectAndThru) {
    std::array<DescRow, kEffectParams> rows;
    rows.fill(kUnused);
    ExpectSet(0, rows);
}

// The position in the set is the parameter number, and the default rows use the same positions.
// D/W therefore stays at parameter 10 with four unused slots before it: closing that gap would
// pair it with the wrong default. In HALL 1 the value at that position is 127 for family 0 and 40
// for family 1.
TEST(EffectParamSets, ReverbSet) {
    ExpectSet(1, {{{"TIME", 0, 69, 1, 3},
                   {"DIFF", 0, 10, 0, 3},
                   {"I.DEL", 0, 63, 2, 3},
                   {"HPF", 0, 52, 3, 3},
                   {"LPF", 34, 60, 3, 3},
                   kUnused,
                   kUnused,
                   kUnused,
                   kUnused,
                   {"D/W", 1, 127, 4, 7},
                   {"R.DEL", 0, 63, 2, 3},
                   {"DENSE", 0, 4, 0, 3},
                   {"BAL", 1, 127, 5, 3},
                   {"DAMP", 1, 10, 6, 1},
                   {"FB", 1, 127, 7, 2},
                   kUnused}});
}

// The delay parameters go up to 7150, which does not fit one 7-bit byte: 7150 = 55 * 128 + 110.
// They are parameters 1 to 4, inside the range of ten that have two bytes each in the variation
// block, and DELAY LCR is listed in that block alone. The DELAY LCR default 3333 splits into 26
// and 5 the same way.
TEST(EffectParamSets, DelayLcrSet) {
    ExpectSet(3, {{{"L.DEL", 1, 7150, 6, 3},
                   {"R.DEL", 1, 7150, 6, 3},
                   {"CHDEL", 1, 7150, 6, 3},
                   {"FBD", 1, 7150, 6, 3},
                   {"FB", 1, 127, 7, 3},
                   {"CHLEV", 0, 127, 0, 3},
                   {"DAMP", 1, 10, 6, 3},
                   kUnused,
                   kUnused,
                   {"D/W", 1, 127, 4, 7},
                   {"HPF", 0, 52, 3, 1},
                   {"LPF", 34, 60, 3, 1},
                   {"EQ LF", 8, 40, 3, 2},
                   {"EQ LG", 52, 76, 8, 2},
                   {"EQ HF", 28, 58, 3, 2},
                   {"EQ HG", 52, 76, 8, 2}}});
}

// AMDEP is parameter 14 and starts at 4, while the types using this set have a default of 0 there.
// WithinDescriptorRanges lists exactly these cases as expected, so a change of this minimum or of
// the default has to be made there too.
TEST(EffectParamSets, ChorusSet) {
    ExpectSet(10, {{{"FREQ", 0, 127, 22, 3},
                    {"DEPTH", 0, 63, 0, 3},
                    {"FB", 1, 127, 7, 3},
                    {"DELAY", 0, 127, 23, 3},
                    kUnused,
                    {"EQ LF", 4, 40, 3, 3},
                    {"EQ LG", 52, 76, 8, 3},
                    {"EQ HF", 28, 58, 3, 3},
                    {"EQ HG", 52, 76, 8, 3},
                    {"D/W", 1, 127, 4, 7},
                    {"EQ MF", 14, 54, 3, 1},
                    {"EQ MG", 52, 76, 8, 1},
                    {"EQ MW", 10, 120, 6, 1},
                    {"AMDEP", 4, 124, 0, 1},
                    {"MODE", 0, 1, 14, 2},
                    kUnused}});
}

// DISTORTION and OVERDRIVE share this set, both in the variation and in the insertion block. A
// change here thus affects four entries.
TEST(EffectParamSets, DistortionSet) {
    ExpectSet(17, {{{"DRIVE", 0, 127, 0, 3},
                    {"EQ LF", 4, 40, 3, 3},
                    {"EQ LG", 52, 76, 8, 3},
                    {"LPF", 34, 60, 3, 3},
                    {"LEVEL", 0, 127, 0, 3},
                    kUnused,
                    {"EQ MF", 14, 54, 3, 3},
                    {"EQ MG", 52, 76, 8, 3},
                    {"EQ MW", 10, 120, 3, 3},
                    {"D/W", 1, 127, 4, 7},
                    {"EDGE", 0, 127, 0, 2},
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused}});
}

// PITCH and the two FIN ranges are symmetric around 64: 40 and 88 are 24 away from it, 14 and 114
// are 50 away. The PITCH CHANGE defaults sit inside them with 64 for PITCH and 74 and 54 for FIN1
// and FIN2, ten above and ten below the middle.
TEST(EffectParamSets, PitchChangeSet) {
    ExpectSet(22, {{{"PITCH", 40, 88, 7, 3},
                    {"I.DEL", 0, 127, 13, 3},
                    {"FIN1", 14, 114, 7, 3},
                    {"FIN2", 14, 114, 7, 1},
                    {"FB", 1, 127, 7, 1},
                    {"EQ LF", 4, 40, 3, 2},
                    {"EQ LG", 52, 76, 8, 2},
                    {"EQ HF", 28, 58, 3, 2},
                    {"EQ HG", 52, 76, 8, 2},
                    {"D/W", 1, 127, 4, 7},
                    {"PAN1", 1, 127, 18, 1},
                    {"OPL1", 0, 127, 0, 1},
                    {"PAN2", 1, 127, 18, 1},
                    {"OPL2", 0, 127, 0, 1},
                    kUnused,
                    kUnused}});
}

// The compressor set has no D/W, so code must not assume that parameter 10 is in use in every set.
TEST(EffectParamSets, CompressorAndNoiseGateSets) {
    ExpectSet(25, {{{"ATT", 0, 19, 24, 1},
                    {"REL", 0, 15, 25, 1},
                    {"T.HOLD", 79, 121, 19, 1},
                    {"RATIO", 0, 7, 26, 1},
                    {"LEVEL", 0, 127, 0, 1},
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused}});
    // T.HOLD has the same label and the same width of 42 steps as in the compressor set, but both
    // limits are 24 lower (55 to 97 against 79 to 121). A descriptor looked up by label alone
    // would give the wrong range.
    ExpectSet(26, {{{"ATT", 0, 19, 24, 1},
                    {"REL", 0, 15, 25, 1},
                    {"T.HOLD", 55, 97, 20, 1},
                    {"LEVEL", 0, 127, 0, 1},
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    {"RATIO", 0, 7, 0, 1},
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused,
                    kUnused}});
}

// Spot checks of single descriptors in the other sets, where a typing slip would
// hide between similar rows.
TEST(EffectParamSets, SpotChecks) {
    struct Spot {
        int set;
        // Counting from 1 matches the parameter numbers in the failure traces. The loop below
        // subtracts 1 before indexing, so a value of 0 would wrap to a huge index after the cast
        // to size_t.
        int param; // 1-based
        DescRow row;
    };
    // Several rows target neighbours that differ in one field. Parameters 2 and 7 of set 5 share
    // the range 1 to 3550 but have kinds 7 and 6, and DELAY ends at 63 in set 11 but at 127 in set
    // 12. The kUnused row for set 14 checks that its parameter 10 is empty, where many other sets
    // have D/W.
    const Spot spots[] = {
        {2, 8, {"DEPTH", 0, 104, 21, 3}},    {2, 15, {"FB", 1, 127, 7, 3}},
        {4, 3, {"FBD1", 1, 7150, 6, 3}},     {5, 2, {"L.FB", 1, 3550, 7, 3}},
        {5, 7, {"RDEL3", 1, 3550, 6, 3}},    {6, 4, {"INPUT", 0, 2, 9, 3}},
        {7, 1, {"TYPE", 0, 5, 12, 3}},       {8, 1, {"TYPE", 0, 1, 10, 3}},
        {9, 1, {"DELAY", 0, 127, 13, 3}},    {11, 4, {"DELAY", 0, 63, 23, 3}},
        {11, 14, {"PHASE", 4, 124, 15, 3}},  {12, 3, {"DELAY", 0, 127, 23, 3}},
        {13, 10, {"D/W", 1, 127, 4, 7}},     {14, 10, kUnused},
        {14, 15, {"MODE", 0, 1, 14, 2}},     {15, 4, {"PAND", 0, 5, 16, 3}},
        {16, 13, {"P.DIFF", 4, 124, 15, 2}}, {18, 2, {"TYPE", 0, 3, 17, 3}},
        {19, 7, {"EQ HF", 28, 58, 3, 3}},    {20, 13, {"EQ MW", 10, 120, 6, 1}},
        {21, 4, {"RES", 10, 120, 6, 3}},     {23, 1, {"HPF", 28, 58, 3, 1}},
        {24, 2, {"C.FREQ", 0, 127, 0, 1}},   {24, 11, {"DRIVE", 0, 127, 0, 1}},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE("set " + std::to_string(s.set) + " parameter " + std::to_string(s.param));
        const EffectParamInfo& info = ParamSet(s.set)[static_cast<size_t>(s.param - 1)];
        EXPECT_EQ(info.label, s.row.label);
        EXPECT_EQ(info.minValue, s.row.minValue);
        EXPECT_EQ(info.maxValue, s.row.maxValue);
        EXPECT_EQ(info.kind, s.row.kind);
        EXPECT_EQ(info.availability, s.row.availability);
    }
}

// Walks every set, including those without a full table test. The limit of six characters is
// reached by labels such as T.HOLD and C.FREQ, so a longer name needs an abbreviation. The strict
// comparison rules out knobs with a single position.
TEST(EffectParamSets, LabelsFitUnderAKnobAndUnusedSlotsAreNeutral) {
    for (int set = 0; set < kParamSets; ++set) {
        for (const EffectParamInfo& info : ParamSet(set)) {
            SCOPED_TRACE("set " + std::to_string(set) + " " + std::string(info.label));
            EXPECT_LE(info.label.size(), 6u);
            EXPECT_LT(info.minValue, info.maxValue);
            if (info.label.empty()) {
                EXPECT_EQ(info.minValue, 0);
                EXPECT_EQ(info.maxValue, 1);
                EXPECT_EQ(info.kind, 0);
                EXPECT_EQ(info.availability, 0);
            } else {
                EXPECT_NE(info.availability, 0);
            }
        }
    }
    // kParamSets is the first index past the end. As with EffectBlock, the fallback must be the
    // same object as set 0, which describes no parameters.
    EXPECT_EQ(&ParamSet(-1), &ParamSet(0));
    EXPECT_EQ(&ParamSet(kParamSets), &ParamSet(0));
}

// ---- default parameters ----

using Row16 = std::array<int, kEffectParams>;

// Collects the sixteen values that TypeDefault gives for one entry and family, so that whole rows
// can be compared at once. The entry is used as an index without a check, so the caller has to
// pass one that exists in the block.
Row16 Defaults(int block, int entry, int family) {
    Row16 out{};
    const EffectTypeEntry& e = EffectBlock(block).types[static_cast<size_t>(entry)];
    for (int p = 0; p < kEffectParams; ++p) out[static_cast<size_t>(p)] = TypeDefault(e, family, p);
    return out;
}

// The type is given by its number and not by its entry, because the same type sits at different
// positions: CHORUS 1 is entry 1 of the chorus block and entry 20 of the variation block. One pair
// of rows can then serve both blocks.
struct DefaultsCase {
    const char* what;
    int block;
    int msb;
    int lsb;
    Row16 family0;
    Row16 family1;
};

void ExpectDefaults(const DefaultsCase& c) {
    SCOPED_TRACE(std::string(c.what) + " in block " + std::to_string(c.block));
    const int entry =
        FindTypeEntry(c.block, static_cast<uint8_t>(c.msb), static_cast<uint8_t>(c.lsb));
    // FindTypeEntry returns -1 for a type the block does not list. The check must stop the
    // function here, since -1 would become a huge index when Defaults casts it to size_t.
    ASSERT_GE(entry, 0);
    EXPECT_EQ(Defaults(c.block, entry, 0), c.family0);
    EXPECT_EQ(Defaults(c.block, entry, 1), c.family1);
}

TEST(EffectTypeDefaults, TellingRowsForBothFamilies) {
    const Row16 zero{};
    // The two HALL 1 rows differ in parameter 10 alone, 127 for family 0 against 40 for family 1.
    // Using one family's row for the other would therefore show up in a single value.
    const Row16 hall0{18, 10, 8, 13, 49, 0, 0, 0, 0, 127, 0, 4, 52, 8, 64, 0};
    const Row16 hall1{18, 10, 8, 13, 49, 0, 0, 0, 0, 40, 0, 4, 52, 8, 64, 0};
    // The CHORUS 1 families differ in four places: parameter 1 (5 and 6), 10 (127 and 64), 11 (48
    // and 46) and 13 (20 and 10). Parameter 14 is 0 in both, below the minimum of its descriptor.
    const Row16 chorus0{5, 54, 77, 106, 0, 28, 64, 46, 64, 127, 48, 64, 20, 0, 0, 0};
    const Row16 chorus1{6, 54, 77, 106, 0, 28, 64, 46, 64, 64, 46, 64, 10, 0, 0, 0};
    // Only parameter 6 separates the families here, 127 against 100. Parameters 1 to 4 are kept as
    // whole numbers in the row; splitting them into two bytes is left to the code that writes the
    // image.
    const Row16 delay0{3333, 1667, 5000, 5000, 74, 127, 10, 0, 0, 32, 0, 60, 28, 64, 46, 64};
    const Row16 delay1{3333, 1667, 5000, 5000, 74, 100, 10, 0, 0, 32, 0, 60, 28, 64, 46, 64};
    const Row16 dist0{40, 20, 72, 53, 64, 0, 43, 74, 10, 127, 0, 0, 0, 0, 0, 0};
    const Row16 dist1{40, 20, 72, 53, 48, 0, 43, 74, 10, 127, 120, 0, 0, 0, 0, 0};
    const DefaultsCase cases[] = {
        {"NO EFFECT", kReverb, 0x00, 0x00, zero, zero},
        {"NO EFFECT", kChorus, 0x00, 0x00, zero, zero},
        {"NO EFFECT", kVariation, 0x00, 0x00, zero, zero},
        {"THRU", kVariation, 0x40, 0x00, zero, zero},
        {"THRU", kInsertion, 0x40, 0x00, zero, zero},
        {"HALL 1", kReverb, 0x01, 0x00, hall0, hall1},
        {"HALL 1", kVariation, 0x01, 0x00, hall0, hall1},
        {"CHORUS 1", kChorus, 0x41, 0x00, chorus0, chorus1},
        {"CHORUS 1", kVariation, 0x41, 0x00, chorus0, chorus1},
        {"DELAY LCR", kVariation, 0x05, 0x00, delay0, delay1},
        {"DISTORTION", kVariation, 0x49, 0x00, dist0, dist1},
        {"DISTORTION", kInsertion, 0x49, 0x00, dist0, dist1},
    };
    for (const DefaultsCase& c : cases) ExpectDefaults(c);
}

// Types without their own reset rows carry the factory data in both families; PITCH CHANGE
// has flat EQ settings for parameters 6-9.
TEST(EffectTypeDefaults, FactoryRows) {
    // CANYON is not offered on family 1 models, yet the same row is expected for both families.
    // TypeDefault thus does not filter by availability; that decision has to be made when the
    // entry is chosen.
    const Row16 canyon{59, 6, 63, 0, 45, 34, 62, 91, 13, 40, 25, 4, 64, 4, 64, 0};
    const Row16 echo{1700, 80, 1780, 80, 10, 1700, 1780, 0, 0, 40, 0, 60, 28, 64, 46, 64};
    const Row16 delayLr{2500, 3750, 3752, 3750, 87, 10, 0, 0, 0, 32, 0, 60, 28, 64, 46, 64};
    // Parameter 15 is 1 here and 0 in the CHORUS 1 rows; it is the MODE slot of set 10.
    const Row16 chorus4{9, 32, 69, 104, 0, 28, 64, 46, 64, 64, 46, 64, 10, 0, 1, 0};
    const Row16 symphonic{12, 25, 16, 0, 0, 28, 64, 46, 64, 127, 46, 64, 10, 0, 0, 0};
    const Row16 phaser1{8, 111, 74, 104, 0, 28, 64, 46, 64, 64, 6, 1, 64, 0, 0, 0};
    const Row16 overdrive{29, 24, 68, 45, 55, 0, 41, 72, 10, 127, 104, 0, 0, 0, 0, 0};
    const Row16 eq3{70, 34, 60, 10, 70, 28, 46, 0, 0, 127, 0, 0, 0, 0, 0, 0};
    const Row16 wahDist{36, 0, 30, 0, 0, 28, 66, 46, 64, 127, 30, 0, 0, 0, 0, 0};
    const Row16 pitch{64, 0, 74, 54, 64, 28, 64, 46, 64, 64, 1, 127, 127, 127, 0, 0};
    const DefaultsCase cases[] = {
        {"CANYON", kReverb, 0x12, 0x00, canyon, canyon},
        {"ECHO", kVariation, 0x07, 0x00, echo, echo},
        {"DELAY LR", kVariation, 0x06, 0x00, delayLr, delayLr},
        {"CHORUS 4", kChorus, 0x41, 0x08, chorus4, chorus4},
        {"SYMPHONIC", kChorus, 0x44, 0x00, symphonic, symphonic},
        {"PHASER", kChorus, 0x48, 0x00, phaser1, phaser1},
        {"OVERDRIVE", kInsertion, 0x4A, 0x00, overdrive, overdrive},
        {"3BAND EQ(M)", kInsertion, 0x4C, 0x00, eq3, eq3},
        {"WAH+DISTORTION", kVariation, 0x52, 0x01, wahDist, wahDist},
        {"PITCH CHANGE", kVariation, 0x50, 0x00, pitch, pitch},
    };
    for (const DefaultsCase& c : cases) ExpectDefaults(c);
}

// Every entry of a type number, in whichever block, loads the same values.
TEST(EffectTypeDefaults, SharedByTypeNumberAcrossBlocks) {
    // Each pair names two entries with the same type number, which need not have the same name or
    // position: PHASER is entry 13 in the chorus block and PHASER1 entry 35 in the variation
    // block. THRU is the first entry of one list and the last of the other.
    const std::tuple<int, int, int, int> pairs[] = {
        {kReverb, 1, kVariation, 1},     // HALL 1
        {kChorus, 12, kVariation, 31},   // SYMPHONIC
        {kChorus, 13, kVariation, 35},   // PHASER and PHASER1
        {kChorus, 4, kVariation, 23},    // CHORUS 4
        {kInsertion, 0, kVariation, 49}, // THRU
        {kInsertion, 3, kVariation, 40}, // 3BAND EQ(M)
    };
    for (const auto& [blockA, entryA, blockB, entryB] : pairs) {
        SCOPED_TRACE(std::string(EffectBlock(blockA).types[static_cast<size_t>(entryA)].name));
        for (int family = 0; family < 2; ++family)
            EXPECT_EQ(Defaults(blockA, entryA, family), Defaults(blockB, entryB, family));
    }
    // This pass covers all pairs, including a block with itself, so two entries of one list with
    // the same number would have to agree as well.
    for (int a = 0; a < kEffectBlocks; ++a)
        for (int b = 0; b < kEffectBlocks; ++b)
            for (const EffectTypeEntry& ea : EffectBlock(a).types)
                for (const EffectTypeEntry& eb : EffectBlock(b).types)
                    if (ea.msb == eb.msb && ea.lsb == eb.lsb) {
                        // Pointers are compared, so the entries must share one row and equal
                        // copies would fail. That says nothing about what TypeDefault returns per
                        // family, which is why the pairs above are compared by value.
                        EXPECT_EQ(ea.defaults, eb.defaults) << ea.name;
                    }
}

// One data byte everywhere except variation parameters 1-10 (two 7-bit bytes).
TEST(EffectTypeDefaults, ValuesFitTheirBytes) {
    for (int block = 0; block < kEffectBlocks; ++block) {
        for (const EffectTypeEntry& e : EffectBlock(block).types) {
            for (int family = 0; family < 2; ++family) {
                for (int p = 0; p < kEffectParams; ++p) {
                    // The index p counts from 0, so p < 10 means parameters 1 to 10. Two 7-bit
                    // bytes hold up to 127 * 128 + 127 = 16383. The block matters as well as the
                    // parameter: 3BAND EQ(M) shares its row between variation and insertion, so
                    // its values must also fit the single bytes of the insertion block.
                    const int limit = (block == kVariation && p < 10) ? 16383 : 127;
                    const int v = TypeDefault(e, family, p);
                    EXPECT_GE(v, 0) << e.name << " p" << p + 1;
                    EXPECT_LE(v, limit) << e.name << " p" << p + 1;
                }
            }
        }
    }
}

// Every default lies in its knob's range, except the chorus AM depth, whose
// factory default 0 is below the range 4..124 (the CHORUS 1 reset row has it too).
TEST(EffectTypeDefaults, WithinDescriptorRanges) {
    using Hit = std::tuple<int, std::string, int, int>; // block, type, family, parameter
    // Eight types in two blocks and two families give 32 expected hits, with the parameter counted
    // from 1. CHORUS 4 and CELESTE 4 are included for family 0 although they are not offered
    // there, because the scan below looks at every entry regardless of availability.
    std::set<Hit> expected;
    for (const char* name : {"CHORUS 1", "CHORUS 2", "CHORUS 3", "CHORUS 4", "CELESTE 1",
                             "CELESTE 2", "CELESTE 3", "CELESTE 4"})
        for (int block : {kChorus, kVariation})
            for (int family = 0; family < 2; ++family) expected.insert({block, name, family, 14});

    std::set<Hit> found;
    for (int block = 0; block < kEffectBlocks; ++block) {
        for (const EffectTypeEntry& e : EffectBlock(block).types) {
            const EffectParamSet& set = ParamSet(e.paramSet);
            for (int family = 0; family < 2; ++family) {
                for (int p = 0; p < kEffectParams; ++p) {
                    const EffectParamInfo& info = set[static_cast<size_t>(p)];
                    // The 0 to 1 range of an unused slot is a filler and no real limit, so such
                    // slots are left out of the check.
                    if (info.label.empty()) continue;
                    const int v = TypeDefault(e, family, p);
                    if (v < info.minValue || v > info.maxValue)
                        found.insert({block, std::string(e.name), family, p + 1});
                }
            }
        }
    }
    // Comparing whole sets works in both directions: a new value out of range fails, and so does a
    // known exception that has come into range.
    EXPECT_EQ(found, expected);
}

TEST(EffectTypeDefaults, ParameterOutOfRangeGivesZero) {
    const EffectTypeEntry& hall = EffectBlock(kReverb).types[1];
    EXPECT_EQ(TypeDefault(hall, 0, -1), 0);
    EXPECT_EQ(TypeDefault(hall, 0, kEffectParams), 0);
    // A valid parameter of the same entry has to give its real value, which shows that the zeros
    // above come from the range check and not from an empty row.
    EXPECT_EQ(TypeDefault(hall, 1, 0), 18);
}

// ---- availability ----

struct ModelCase {
    // Family and model are both needed to identify a synth. The MU80 and MU50 share MODEL_MU and
    // differ by family, while the family 1 synths differ from one another by model.
    const char* model;
    int family;
    int synthModel;
};

constexpr ModelCase kMU80{"MU80", 0, MODEL_MU};
constexpr ModelCase kMU50{"MU50", 1, MODEL_MU};
constexpr ModelCase kDB50{"DB50XG", 1, MODEL_DB50};
constexpr ModelCase kSW60{"SW60XG", 1, MODEL_SW60};
constexpr ModelCase kLVL1{"XG Level 1", 1, MODEL_LVL1};

// Entries are tested in ascending order, so the result can be compared directly with the expected
// vectors, which must be in ascending order too.
std::vector<int> Offered(int block, const ModelCase& m) {
    std::vector<int> out;
    const int count = static_cast<int>(EffectBlock(block).types.size());
    for (int i = 0; i < count; ++i)
        if (TypeOffered(block, i, m.family, m.synthModel)) out.push_back(i);
    return out;
}

// Builds an expected list from the entries a model lacks; an empty argument gives the full list.
// The order of the exclusions does not matter. The length comes from the table itself, so an added
// entry is expected here automatically and is caught by the size check in ExpectTypeList instead.
std::vector<int> AllBut(int block, std::vector<int> left) {
    std::vector<int> out;
    const int count = static_cast<int>(EffectBlock(block).types.size());
    for (int i = 0; i < count; ++i)
        if (std::find(left.begin(), left.end(), i) == left.end()) out.push_back(i);
    return out;
}

TEST(EffectTypeAvailability, PerModelAndBlock) {
    struct Case {
        ModelCase model;
        int block;
        std::vector<int> offered;
    };
    // These 36 entries are the ones with availability 11 in the variation list. They are written
    // out because the gaps are many: the KARAOKE types, the four LSB 0x08 variants, and everything
    // from 43 on, including THRU.
    const std::vector<int> variationLevel1{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                           12, 13, 14, 15, 16, 20, 21, 22, 24, 25, 26, 28,
                                           29, 31, 32, 33, 34, 35, 37, 38, 39, 40, 41, 42};
    // The MU80 lacks the entries with availability 2, and the other synths lack those with 1. The
    // SW60XG still offers entry 43 with availability 1, so its variation exclusions start at 44
    // and not at 43. The insertion block is empty for the family 1 synths tested, down to its THRU
    // entry.
    const Case cases[] = {
        {kMU80, kReverb, AllBut(kReverb, {})},
        {kMU80, kChorus, AllBut(kChorus, {4, 8, 11})},
        {kMU80, kVariation, AllBut(kVariation, {23, 27, 30, 36})},
        {kMU80, kInsertion, {0, 1, 2, 3}},
        {kMU50, kReverb, AllBut(kReverb, {11})},
        {kMU50, kChorus, AllBut(kChorus, {13})},
        {kMU50, kVariation, AllBut(kVariation, {43, 44, 45, 46, 47, 48})},
        {kMU50, kInsertion, {}},
        {kDB50, kReverb, AllBut(kReverb, {11})},
        {kDB50, kChorus, AllBut(kChorus, {13})},
        {kDB50, kVariation, AllBut(kVariation, {43, 44, 45, 46, 47, 48})},
        {kSW60, kReverb, AllBut(kReverb, {11})},
        {kSW60, kChorus, AllBut(kChorus, {13})},
        {kSW60, kVariation, AllBut(kVariation, {44, 45, 46, 47, 48})},
        {kSW60, kInsertion, {}},
        {kLVL1, kReverb, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {kLVL1, kChorus, {0, 1, 2, 3, 5, 6, 7, 9, 10}},
        {kLVL1, kVariation, variationLevel1},
        {kLVL1, kInsertion, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model.model) + " block " + std::to_string(c.block));
        EXPECT_EQ(Offered(c.block, c.model), c.offered);
    }
}

TEST(EffectTypeAvailability, NamedExamples) {
    std::vector<std::string_view> level1Reverb;
    for (int i : Offered(kReverb, kLVL1))
        level1Reverb.push_back(EffectBlock(kReverb).types[static_cast<size_t>(i)].name);
    EXPECT_EQ(level1Reverb,
              (std::vector<std::string_view>{"NO EFFECT", "HALL 1", "HALL 2", "ROOM 1", "ROOM 2",
                                             "ROOM 3", "STAGE 1", "STAGE 2", "PLATE"}));
    // The same entry number gives different answers within family 1, so the result cannot be
    // worked out from the family and the availability value alone.
    EXPECT_TRUE(TypeOffered(kVariation, 43, kSW60.family, kSW60.synthModel)); // PITCH CHANGE
    EXPECT_FALSE(TypeOffered(kVariation, 43, kMU50.family, kMU50.synthModel));
    EXPECT_FALSE(TypeOffered(kVariation, 43, kLVL1.family, kLVL1.synthModel));
    EXPECT_TRUE(TypeOffered(kChorus, 4, kMU50.family, kMU50.synthModel));   // CHORUS 4
    EXPECT_FALSE(TypeOffered(kReverb, 11, kMU50.family, kMU50.synthModel)); // CANYON
    EXPECT_TRUE(TypeOffered(kReverb, 11, kMU80.family, kMU80.synthModel));
    EXPECT_FALSE(TypeOffered(kChorus, 4, kMU80.family, kMU80.synthModel));
    // No entry 43 outside the variation list, and no entries past a list's end.
    EXPECT_FALSE(TypeOffered(kReverb, 43, kSW60.family, kSW60.synthModel));
    // The variation list ends at 49, so 50 is the first entry past it.
    EXPECT_FALSE(TypeOffered(kVariation, 50, kMU80.family, kMU80.synthModel));
    EXPECT_FALSE(TypeOffered(kReverb, -1, kMU80.family, kMU80.synthModel));
    // EffectBlock(4) falls back to reverb, whose entry 0 is offered on the MU80. TypeOffered has
    // to reject the block number itself, or this would come out true.
    EXPECT_FALSE(TypeOffered(4, 0, kMU80.family, kMU80.synthModel));
}

// ---- look-ups ----

TEST(EffectTypeLookup, FindTypeEntryIsExact) {
    struct Case {
        int block;
        // The bytes are held as int and cast at the call, so the failure message prints them as
        // numbers. A uint8_t would be streamed as a character.
        int msb;
        int lsb;
        int entry;
    };
    // The search stays within the given block: 0x05/0x00 is DELAY LCR in variation but gives -1 in
    // reverb, and 0x4B/0x00 is AMP SIM in variation but gives -1 in insertion. The last row shows
    // why invalid blocks need their own check, since a fallback to reverb would find NO EFFECT at
    // entry 0 for 0x00/0x00.
    const Case cases[] = {
        {kReverb, 0x01, 0x01, 2},    {kReverb, 0x13, 0x00, 12},    {kReverb, 0x01, 0x03, -1},
        {kReverb, 0x05, 0x00, -1},   {kChorus, 0x44, 0x00, 12},    {kChorus, 0x48, 0x00, 13},
        {kVariation, 0x05, 0x00, 9}, {kVariation, 0x40, 0x00, 49}, {kVariation, 0x55, 0x00, -1},
        {kInsertion, 0x40, 0x00, 0}, {kInsertion, 0x4C, 0x00, 3},  {kInsertion, 0x4B, 0x00, -1},
        {4, 0x01, 0x00, -1},         {-1, 0x00, 0x00, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTypeEntry(c.block, static_cast<uint8_t>(c.msb), static_cast<uint8_t>(c.lsb)),
                  c.entry)
            << c.block << " " << c.msb << " " << c.lsb;
}

// The MSB has to match, and the LSB then picks among the entries the model offers. For 0x41/0x09
// the MU50 takes CHORUS 4 with LSB 8, one step away, while the MU80 lacks that entry and ends at
// CHORUS 3 with LSB 2. Where no entry with that MSB passes the filter, the result is 0 and not -1
// as from FindTypeEntry, so 0 alone does not tell a real entry 0 from a failed match.
TEST(EffectTypeLookup, MatchFallsBackToNearestOfferedLsb) {
    struct Case {
        ModelCase model;
        int block;
        int msb;
        int lsb;
        int list;    // type-list filter
        int startup; // start-up filter
    };
    const Case cases[] = {
        {kMU80, kReverb, 0x01, 0x03, 2, 2}, // HALL with unlisted LSB 3 -> HALL 2
        {kMU80, kReverb, 0x7F, 0x00, 0, 0}, // unknown type -> row 0
        {kMU80, kChorus, 0x41, 0x08, 3, 3}, // CHORUS 4 not on the MU80 -> CHORUS 3
        {kMU50, kChorus, 0x41, 0x08, 4, 4},
        {kMU50, kChorus, 0x41, 0x09, 4, 4},
        {kMU50, kReverb, 0x12, 0x00, 0, 0},     // CANYON is MU80 only
        {kLVL1, kReverb, 0x10, 0x00, 0, 9},     // WHITE ROOM: read back, not listed
        {kLVL1, kVariation, 0x50, 0x00, 0, 43}, // PITCH CHANGE
        {kSW60, kVariation, 0x50, 0x00, 43, 43},
        {kDB50, kVariation, 0x50, 0x00, 0, 0},
        {kMU80, kInsertion, 0x49, 0x00, 1, 1},
        {kMU50, kInsertion, 0x49, 0x00, 0, 0}, // no insertion block
        {kMU80, 4, 0x01, 0x00, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model.model) + " block " + std::to_string(c.block) + " " +
                     std::to_string(c.msb) + "/" + std::to_string(c.lsb));
        const auto msb = static_cast<uint8_t>(c.msb);
        const auto lsb = static_cast<uint8_t>(c.lsb);
        // Both filters get the same input so that their difference is visible. It shows in the two
        // XG Level 1 rows: 0x10/0x00 gives 0 for the list but 9 at start-up, and 0x50/0x00 gives 0
        // and 43. Replacing one function by the other would change what is selected for such an
        // image.
        EXPECT_EQ(MatchTypeEntry(c.block, msb, lsb, c.model.family, c.model.synthModel), c.list);
        EXPECT_EQ(MatchTypeEntryAtStartup(c.block, msb, lsb, c.model.family, c.model.synthModel),
                  c.startup);
    }
}

} // namespace
} // namespace ondrix
