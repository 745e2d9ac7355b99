// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ValueDisplay.h"
#include "model/ValueTables.h"
#include "model/EffectTypes.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

struct TextCase {
    int index;
    int v;
    const char* text;
};

void ExpectTexts(std::initializer_list<TextCase> cases, const ValueDisplayContext& ctx) {
    for (const auto& c : cases)
        EXPECT_EQ(FormatValue(c.index, c.v, ctx), c.text) << "index " << c.index << " v " << c.v;
}

TEST(ValueDisplay, RulesByControlIndex) {
    ExpectTexts({{2, 1024, "0.0"},     {2, 0, "-102.4"},   {2, 2047, "102.3"},
                 {3, 40, "-24"},       {31, 88, " 24"},    {37, 64, "  0"},
                 {45, 0, "-64"},       {220, 127, " 63"},  {243, 63, " -1"},
                 {4, 0, "  1"},        {148, 127, "128"},  {30, 128, " 0.0Hz"},
                 {30, 0, "-12.8Hz"},   {30, 255, "12.7Hz"}, {44, 1, "C#"},
                 {44, 11, "B"},        {46, 0, "SGL"},     {185, 1, "MUL"},
                 {46, 2, "INS"},       {50, 0, "-100%"},   {50, 63, " -1%"},
                 {50, 127, " 98%"},    {51, 0, "-9600c"},  {51, 127, "9450c"},
                 {51, 64, "   0c"},    {158, 52, "-12dB"}, {158, 76, " 12dB"},
                 {159, 0, "20"},       {159, 34, "1.0K"},  {159, 60, "20.0K"},
                 {160, 7, " 0.7"},     {160, 120, "12.0"}, {161, 0, "SHELF"},
                 {161, 1, "PEAK"},     {172, 0, "OFF"},    {173, 1, "ON"},
                 {186, 0, "OFF"},      {186, 5, "  5"},    {218, 0, "INS"},
                 {218, 1, "SYS"},      {219, 64, "AD1"},   {219, 65, "AD2"},
                 {242, 127, "OFF"},    {219, 0, "P1"},     {242, 15, "P16"},
                 {269, 0, "MIC"},      {269, 1, "LINE"},   {0, 127, "127"},
                 {29, 7, "  7"},       {300, -5, " -5"}},
                {});
}

TEST(ValueDisplay, PanTexts) {
    const ValueDisplayContext off{}, on{.ctrlMessages = 1};
    ExpectTexts({{7, 64, "C"}, {7, 1, "63L"}, {192, 63, " 1L"}, {215, 65, " 1R"},
                 {261, 127, "63R"}, {7, 0, "64L"}, {32, 0, "RND"}, {171, 0, "RND"},
                 {32, 1, "63L"}, {171, 100, "36R"}},
                off);
    ExpectTexts({{32, 0, "63L"}, {171, 0, "63L"}, {7, 0, "64L"}}, on);
}

TEST(ValueDisplay, ReceiveChannelsDependOnTheFamily) {
    const ValueDisplayContext mu80{.synthFamily = 0}, mu50{.synthFamily = 1};
    ExpectTexts({{79, 0, " 1"}, {110, 15, "16"}, {90, 16, "+ 1"}, {79, 20, "+ 5"},
                 {266, 31, "+16"}, {79, 32, "No"}, {266, 127, "No"}},
                mu80);
    ExpectTexts({{79, 15, "16"}, {79, 20, "No"}, {266, 16, "No"}, {79, 127, "No"}}, mu50);
}

TEST(ValueDisplay, BankShowsItsLsb) {
    ExpectTexts({{147, 0, "  0"}, {147, 1, "  1"}, {147, 43, "101"}, {147, 44, "64/0"}}, {});
}

TEST(ValueDisplay, EffectKinds) {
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
        EXPECT_EQ(TableText(c.table, c.size), c.past);
        EXPECT_EQ(TableText(c.table, -1), " -1");
    }
}

TEST(ValueDisplay, EffectKnobsFollowTheSelectedTypeOfTheBlock) {
    // Reverb HALL 1: parameter 1 is a reverb time, parameter 10 dry/wet.
    const ValueDisplayContext hall{.effectBlock = 0, .selectedTypeRow = 1};
    ExpectTexts({{13, 0, "0.3"}, {22, 64, "D=W"}, {28, 9, "  9"}}, hall);
    // No selection reads the block's first type (NO EFFECT: plain numbers).
    const ValueDisplayContext none{.effectBlock = 0, .selectedTypeRow = -1};
    ExpectTexts({{13, 0, "  0"}}, none);
    // Variation DELAY LCR: the first parameter is a delay in tenths of a millisecond.
    const ValueDisplayContext delay{.effectBlock = 2, .selectedTypeRow = 9};
    ExpectTexts({{221, 3333, "333.3"}, {230, 0, "D64"}}, delay);
    // Chorus block and insertion block use their own lists.
    const ValueDisplayContext chorus{.effectBlock = 1, .selectedTypeRow = 1};
    ExpectTexts({{198, 42, "1.77"}}, chorus);
    const ValueDisplayContext dist{.effectBlock = 3, .selectedTypeRow = 1};
    ExpectTexts({{244, 5, "  5"}, {253, 127, "W63"}}, dist);
}

} // namespace
} // namespace ondrix
