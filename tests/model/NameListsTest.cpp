// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NameLists.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace ondrix {
namespace {

// Holds the display texts for EQ types, controller sources, MIDI controller numbers and timebases
// to literal tables. ToVector copies a span into a vector because spans have no equality operator,
// and the copy lets EXPECT_EQ compare and print whole lists. The controller tests share kLabelled:
// one expects its texts, another uses its keys to decide which numbers must show as bare digits.
// Between them they cover 0 to 127, and a third test goes past both ends.
std::vector<std::string_view> ToVector(std::span<const std::string_view> s) {
    return {s.begin(), s.end()};
}

TEST(NameLists, EqTypesAndControllerSources) {
    const std::vector<std::string_view> eq{"FLAT", "JAZZ", "POPS", "ROCK", "CLASSIC"};
    EXPECT_EQ(ToVector(EqTypeNames()), eq);

    const std::vector<std::string_view> sources{"MODULATION",      "PITCH BEND",   "PRESSURE (CH)",
                                                "PRESSURE (POLY)", "CONTROLLER 1", "CONTROLLER 2"};
    EXPECT_EQ(ToVector(CtrlSourceNames()), sources);
}

// Every labelled controller, as the list shows it.
const std::map<int, std::string> kLabelled{
    {0, "0 BANK MSB"},       {1, "1 MOD"},
    {2, "2 BREATH"},         {4, "4 FOOT"},
    {5, "5 PORT TIME"},      {6, "6 DATA MSB"},
    {7, "7 VOLUME"},         {8, "8 BALANCE"},
    {10, "10 PAN"},          {11, "11 EXPRESSION"},
    {32, "32 BANK LSB"},     {38, "38 DATA LSB"},
    {64, "64 SUS"},          {65, "65 PORTA"},
    {66, "66 SOS"},          {67, "67 SOFT"},
    {69, "69 HOLD2"},        {71, "71 HARMONIC"},
    {72, "72 RELEASE"},      {73, "73 ATTACK"},
    {74, "74 BRIGHT"},       {84, "84 PORTACTRL"},
    {91, "91 REVERB"},       {92, "92 TREMELO"},
    {93, "93 CHORUS"},       {94, "94 VARIATION"},
    {95, "95 PHASER"},       {96, "96 RPN INC"},
    {97, "97 RPN DEC"},      {98, "98 NRPN LSB"},
    {99, "99 NRPN MSB"},     {100, "100 RPN LSB"},
    {101, "101 RPN MSB"},    {120, "120 SOUNDS OFF"},
    {121, "121 RESET CONT"}, {123, "123 NOTES OFF"},
    {124, "124 OMNI OFF"},   {125, "125 OMNI ON"},
    {126, "126 MONO"},       {127, "127 POLY"},
};

TEST(NameLists, LabelledControllers) {
    // A map drops a second entry with the same key without complaint, so the count catches a
    // number typed twice in the table.
    ASSERT_EQ(kLabelled.size(), 40u);
    for (const auto& [number, text] : kLabelled) EXPECT_EQ(ControllerName(number), text);
}

TEST(NameLists, UnlabelledControllersShowTheNumberAlone) {
    // Neighbours of labelled entries and the gaps inside labelled runs.
    const std::pair<int, const char*> spotChecks[] = {
        {3, "3"},   {9, "9"},   {12, "12"}, {31, "31"},   {33, "33"},   {63, "63"},   {68, "68"},
        {70, "70"}, {83, "83"}, {90, "90"}, {102, "102"}, {119, "119"}, {122, "122"},
    };
    for (const auto& [number, text] : spotChecks) EXPECT_EQ(ControllerName(number), text);
    // And every other number of the 128.
    for (int n = 0; n < 128; ++n) {
        // The 40 labelled numbers have their own test, which leaves 88 that must come out as plain
        // decimal text.
        if (kLabelled.count(n)) continue;
        EXPECT_EQ(ControllerName(n), std::to_string(n)) << "controller " << n;
    }
}

TEST(NameLists, ControllerNumbersOutsideMidiHaveNoLabel) {
    EXPECT_EQ(ControllerName(128), "128");
    EXPECT_EQ(ControllerName(-1), "-1");
    EXPECT_EQ(ControllerName(135), "135"); // 7 + 128 must not pick up "VOLUME"
}

TEST(NameLists, TimebaseTextsValuesAndIndexes) {
    struct Entry {
        int index;
        std::string_view text;
        int ticks;
    };
    // The steps are uneven: 24 ticks apart up to 240, then 360, 384 and 480. An index therefore
    // has to be looked up, not calculated.
    const Entry entries[] = {{0, "48", 48},   {1, "72", 72},   {2, "96", 96},    {3, "120", 120},
                             {4, "144", 144}, {5, "168", 168}, {6, "192", 192},  {7, "216", 216},
                             {8, "240", 240}, {9, "360", 360}, {10, "384", 384}, {11, "480", 480}};
    const auto names = TimebaseNames();
    // This has to be an ASSERT, since the loop indexes names and a shorter list would be read past
    // its end.
    ASSERT_EQ(names.size(), std::size(entries));
    for (const auto& e : entries) {
        SCOPED_TRACE(e.text);
        EXPECT_EQ(names[e.index], e.text);
        // Value and index must undo each other: index 9 gives 360, and 360 gives 9.
        EXPECT_EQ(TimebaseValue(e.index), e.ticks);
        EXPECT_EQ(TimebaseIndex(e.ticks), e.index);
    }
}

TEST(NameLists, TimebaseOutsideTheList) {
    // Only exact values match. 47 and 49 lie beside 48 and still give -1, so nothing is rounded to
    // the nearest entry.
    for (int ticks : {0, -48, 47, 49, 100, 256, 960}) EXPECT_EQ(TimebaseIndex(ticks), -1) << ticks;
    // An index from a damaged configuration falls back to the default 480.
    for (int index : {-1, 12, 100}) EXPECT_EQ(TimebaseValue(index), 480) << index;
}

} // namespace
} // namespace ondrix
