// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ValueDisplay.h"
#include "model/ValueTables.h"
#include "model/EffectTypes.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Pins the exact text shown for a raw parameter value, padding included. FormatValue picks the
// rule from the control's row index and, for some rows, from a context holding the synth family,
// the control message setting or the selected effect type. EffectText and TableText are tested
// directly as well, by effect kind and by table. Most tests are tables of raw values and expected
// strings, so a new display rule usually needs only new rows.
struct TextCase {
    int index;
    int v;
    const char* text;
};

// Checks all cases against one context, so texts that depend on the context need a separate call.
// Failures are reported from the line inside this helper, which is why the message carries the
// index and value to find the case.
void ExpectTexts(std::initializer_list<TextCase> cases, const ValueDisplayContext& ctx) {
    for (const auto& c : cases)
        EXPECT_EQ(FormatValue(c.index, c.v, ctx), c.text) << "index " << c.index << " v " << c.v;
}

TEST(ValueDisplay, RulesByControlIndex) {
    // Many rows store an offset from a centre. Master tune shows (v - 1024) / 10, so 0 gives
    // -102.4; detune does the same around 128. Amplitude is (v - 64) * 100 / 64 cut toward zero,
    // so 63 gives -1% and 127 gives 98%. Filter control counts 150 cents a step: 63 * 150 is 9450.
    // The last case, row 300, has no rule of its own and falls back to the number padded to three
    // places.
    ExpectTexts({{kRowMasterTune, 1024, "0.0"},
                 {kRowMasterTune, 0, "-102.4"},
                 {kRowMasterTune, 2047, "102.3"},
                 {kRowTranspose, 40, "-24"},
                 {kRowNoteShift, 88, " 24"},
                 {kRowVibratoDelay, 64, "  0"},
                 {kRowScaleTuning, 0, "-64"},
                 {kRowVariationDepth, 127, " 63"},
                 {kRowInsertionDepth, 63, " -1"},
                 {kRowDeviceNumber, 0, "  1"},
                 {kRowProgram, 127, "128"},
                 {kRowDetune, 128, " 0.0Hz"},
                 {kRowDetune, 0, "-12.8Hz"},
                 {kRowDetune, 255, "12.7Hz"},
                 {kRowScaleNote, 1, "C#"},
                 {kRowScaleNote, 11, "B"},
                 {kRowKeyOnAssign, 0, "SGL"},
                 {kRowDrumKeyAssign, 1, "MUL"},
                 {kRowKeyOnAssign, 2, "INS"},
                 {kRowAmplitudeControl, 0, "-100%"},
                 {kRowAmplitudeControl, 63, " -1%"},
                 {kRowAmplitudeControl, 127, " 98%"},
                 {kRowFilterControl, 0, "-9600c"},
                 {kRowFilterControl, 127, "9450c"},
                 {kRowFilterControl, 64, "   0c"},
                 {kRowEqGain, 52, "-12dB"},
                 {kRowEqGain, 76, " 12dB"},
                 {kRowEqFrequency, 0, "20"},
                 {kRowEqFrequency, 34, "1.0K"},
                 {kRowEqFrequency, 60, "20.0K"},
                 {kRowEqQ, 7, " 0.7"},
                 {kRowEqQ, 120, "12.0"},
                 {kRowEqShape, 0, "SHELF"},
                 {kRowEqShape, 1, "PEAK"},
                 {kRowDrumRcvNoteOn, 0, "OFF"},
                 {kRowDrumRcvNoteOff, 1, "ON"},
                 {kRowDrumAlternateGroup, 0, "OFF"},
                 {kRowDrumAlternateGroup, 5, "  5"},
                 {kRowVariationConnection, 0, "INS"},
                 {kRowVariationConnection, 1, "SYS"},
                 {kRowVariationPart, 64, "AD1"},
                 {kRowVariationPart, 65, "AD2"},
                 {kRowInsertionPart, 127, "OFF"},
                 {kRowVariationPart, 0, "P1"},
                 {kRowInsertionPart, 15, "P16"},
                 {kRowAdInputGain, 0, "MIC"},
                 {kRowAdInputGain, 1, "LINE"},
                 {kRowMasterVolume, 127, "127"},
                 {kRowVolume, 7, "  7"},
                 {300, -5, " -5"}},
                {});
}

TEST(ValueDisplay, PanTexts) {
    // The two contexts differ only in ctrlMessages, which changes what a part or drum pan of 0
    // means.
    const ValueDisplayContext off{}, on{.ctrlMessages = 1};
    // Texts count away from 64: 100 is 36R and 1 is 63L. Value 0 is 64L on the reverb pan but RND
    // on part and drum pans.
    ExpectTexts({{kRowReverbPan, 64, "C"},
                 {kRowReverbPan, 1, "63L"},
                 {kRowChorusPan, 63, " 1L"},
                 {kRowVariationPan, 65, " 1R"},
                 {kRowAdPan, 127, "63R"},
                 {kRowReverbPan, 0, "64L"},
                 {kRowPan, 0, "RND"},
                 {kRowDrumPan, 0, "RND"},
                 {kRowPan, 1, "63L"},
                 {kRowDrumPan, 100, "36R"}},
                off);
    // With control messages on, 0 on part and drum pans reads 63L, the same text as value 1, while
    // the reverb pan keeps 64L.
    ExpectTexts({{kRowPan, 0, "63L"}, {kRowDrumPan, 0, "63L"}, {kRowReverbPan, 0, "64L"}}, on);
}

TEST(ValueDisplay, ReceiveChannelsDependOnTheFamily) {
    const ValueDisplayContext mu80{.synthFamily = 0}, mu50{.synthFamily = 1};
    // Values 0 to 15 are channels 1 to 16, and 16 to 31 are the second set, marked with a plus: 20
    // - 16 + 1 gives "+ 5". From 32 on the text is "No".
    ExpectTexts({{kRowRcvChannel, 0, " 1"},
                 {kRowRcvChannelLast, 15, "16"},
                 {kRowRcvChannel + 11, 16, "+ 1"},
                 {kRowRcvChannel, 20, "+ 5"},
                 {kRowAdRcvChannel, 31, "+16"},
                 {kRowRcvChannel, 32, "No"},
                 {kRowAdRcvChannel, 127, "No"}},
                mu80);
    // This family has no second set, so 20 turns from "+ 5" into "No".
    ExpectTexts({{kRowRcvChannel, 15, "16"},
                 {kRowRcvChannel, 20, "No"},
                 {kRowAdRcvChannel, 16, "No"},
                 {kRowRcvChannel, 127, "No"}},
                mu50);
}

TEST(ValueDisplay, BankShowsItsLsb) {
    // The value is a position in the bank list, not the bank number itself: position 43 shows 101,
    // and 44 shows a pair of numbers.
    ExpectTexts(
        {{kRowBank, 0, "  0"}, {kRowBank, 1, "  1"}, {kRowBank, 43, "101"}, {kRowBank, 44, "64/0"}},
        {});
}

TEST(ValueDisplay, EffectKinds) {
    // Kinds 4 and 5 show the distance from 64 with a letter for the side, so 60 gives "D 4" and 70
    // gives "R 6". Kind 15 is (v - 64) * 3, from -180 at 4 to 180 at 124. The samples for kind 1
    // sit where its step size changes: 47 to 48 goes from 5.0 to 5.5, 57 to 58 from 10.0 to 11.0,
    // and 67 to 68 from 20.0 to 25.0. Kind 23 is v / 10 up to 100, then climbs faster.
    const struct { int kind; int v; const char* text; } cases[] = {
        {4, 64, "D=W"},   {4, 0, "D64"},    {4, 127, "W63"},  {4, 60, "D 4"},
        {5, 64, "E=R"},   {5, 1, "E63"},    {5, 70, "R 6"},   {6, 5, "0.5"},
        {6, 127, "12.7"}, {7, 40, "-24"},   {8, 52, "-12dB"}, {9, 0, "L"},
        {9, 1, "R"},      {9, 2, "L+R"},    {10, 0, "A"},     {10, 1, "B"},
        {14, 0, "M"},     {14, 1, "S"},     {15, 4, "-180"},  {15, 124, "180"},
        {18, 64, "C"},    {18, 1, "63L"},   {19, 79, "-48dB"}, {20, 127, "  0dB"},
        {0, 42, " 42"},   {27, 3, "  3"},   {1, 0, "0.3"},    {1, 47, "5.0"},
        {1, 48, "5.5"},   {1, 57, "10.0"},  {1, 58, "11.0"},  {1, 67, "20.0"},
        {1, 68, "25.0"},  {1, 69, "30.0"},  {2, 0, "0.1"},    {2, 1, "1.7"},
        {2, 2, "3.2"},    {2, 3, "4.8"},    {2, 64, "100.8"}, {2, 127, "200.0"},
        {13, 1, "3.2"},   {13, 3, "9.5"},   {13, 64, "201.6"}, {13, 97, "305.5"},
        {13, 98, "308.7"}, {13, 99, "311.8"}, {13, 127, "400.0"}, {22, 42, "1.77"},
        {22, 43, "1.81"}, {22, 44, "1.85"}, {22, 127, "39.70"}, {23, 100, "10.0"},
        {23, 101, "11.1"}, {23, 127, "50.0"}, {23, 0, "0.0"},  {11, 44, "7.0"},
        {12, 5, "SPR"},   {16, 0, "L<>R"},  {17, 3, "TUBE"},  {21, 104, "30.2"},
        {24, 19, "40"},   {25, 15, "680"},  {26, 7, "20.0"},  {3, 12, "80"},
    };
    for (const auto& c : cases) EXPECT_EQ(EffectText(c.kind, c.v), c.text) << c.kind << "/" << c.v;
}

TEST(ValueDisplay, TablesHaveTheirSizesAndNeverReadPastTheEnd) {
    // One past the end shows the plain number, as "%3d" does.
    const struct { ValueTable table; int size; const char* past; } cases[] = {
        {ValueTable::NoteName, 12, " 12"},       {ValueTable::EqFrequency, 61, " 61"},
        {ValueTable::ReverbTime, 70, " 70"},     {ValueTable::DelayTime200, 128, "128"},
        {ValueTable::DelayTime400, 128, "128"},  {ValueTable::RoomSize, 45, " 45"},
        {ValueTable::ModDelayOffset, 128, "128"}, {ValueTable::LfoFrequency, 128, "128"},
        {ValueTable::Dimension, 105, "105"},     {ValueTable::ReflectionType, 6, "  6"},
        {ValueTable::PhaseMode, 6, "  6"},       {ValueTable::AmpType, 4, "  4"},
        {ValueTable::Attack, 20, " 20"},         {ValueTable::Release, 16, " 16"},
        {ValueTable::Ratio, 8, "  8"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TableSize(c.table), c.size);
        // Valid entries run from 0 to size - 1, so the size itself is the first value without a
        // text.
        EXPECT_EQ(TableText(c.table, c.size), c.past);
        // Negative values need their own check, since an upper limit alone would let -1 read
        // before the table.
        EXPECT_EQ(TableText(c.table, -1), " -1");
    }
}

TEST(ValueDisplay, EffectKnobsFollowTheSelectedTypeOfTheBlock) {
    // Reverb HALL 1: parameter 1 is a reverb time, parameter 10 dry/wet.
    const ValueDisplayContext hall{.effectBlock = 0, .selectedTypeRow = 1};
    // Parameter rows count from zero, so the tenth parameter is First + 9. The last row has no
    // special format under this type and shows a plain number.
    ExpectTexts({{kRowReverbParamFirst, 0, "0.3"},
                 {kRowReverbParamFirst + 9, 64, "D=W"},
                 {kRowReverbParamLast, 9, "  9"}},
                hall);
    // No selection reads the block's first type (NO EFFECT: plain numbers).
    const ValueDisplayContext none{.effectBlock = 0, .selectedTypeRow = -1};
    // The same row and value read "0.3" under HALL 1 above, so only the selected type makes the
    // difference.
    ExpectTexts({{kRowReverbParamFirst, 0, "  0"}}, none);
    // Variation DELAY LCR: the first parameter is a delay in tenths of a millisecond.
    const ValueDisplayContext delay{.effectBlock = 2, .selectedTypeRow = 9};
    // The delay value runs far past 127 and is shown divided by ten.
    ExpectTexts({{kRowVariationParamFirst, 3333, "333.3"}, {kRowVariationPairLast, 0, "D64"}},
                delay);
    // Chorus block and insertion block use their own lists.
    const ValueDisplayContext chorus{.effectBlock = 1, .selectedTypeRow = 1};
    // Type row 1 was a reverb hall in block 0; here the block number makes it pick from the chorus
    // list instead. 42 gives the same text as effect kind 22 above.
    ExpectTexts({{kRowChorusParamFirst, 42, "1.77"}}, chorus);
    const ValueDisplayContext dist{.effectBlock = 3, .selectedTypeRow = 1};
    // The first parameter is a plain number, and the tenth is dry/wet again: 127 - 64 gives W63.
    ExpectTexts({{kRowInsertionParamFirst, 5, "  5"}, {kRowInsertionParamFirst + 9, 127, "W63"}},
                dist);
}

} // namespace
} // namespace ondrix
