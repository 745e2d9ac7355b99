// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NameLists.h"

#include <array>

namespace ondrix {
namespace {

// Keeps the fixed texts for several lists in constexpr arrays and hands them out as spans, without
// copying. Time bases sit in two parallel arrays, texts and tick counts, joined by index and
// compared at compile time. Nothing here changes at run time, so calls may come in any order.
constexpr std::array<std::string_view, 5> kEqTypeNames{"FLAT", "JAZZ", "POPS", "ROCK", "CLASSIC"};

constexpr std::array<std::string_view, 6> kCtrlSourceNames{
    "MODULATION", "PITCH BEND", "PRESSURE (CH)", "PRESSURE (POLY)", "CONTROLLER 1", "CONTROLLER 2",
};

struct ControllerLabel {
    int number;
    std::string_view label;
};

// Only the controllers worth naming on the panel carry a label; the others are
// shown by number alone.
constexpr ControllerLabel kControllerLabels[] = {
    {0, "BANK MSB"},   {1, "MOD"},          {2, "BREATH"},       {4, "FOOT"},
    {5, "PORT TIME"},  {6, "DATA MSB"},     {7, "VOLUME"},       {8, "BALANCE"},
    {10, "PAN"},       {11, "EXPRESSION"},  {32, "BANK LSB"},    {38, "DATA LSB"},
    {64, "SUS"},       {65, "PORTA"},       {66, "SOS"},         {67, "SOFT"},
    {69, "HOLD2"},     {71, "HARMONIC"},    {72, "RELEASE"},     {73, "ATTACK"},
    {74, "BRIGHT"},    {84, "PORTACTRL"},   {91, "REVERB"},      {92, "TREMELO"},
    {93, "CHORUS"},    {94, "VARIATION"},   {95, "PHASER"},      {96, "RPN INC"},
    {97, "RPN DEC"},   {98, "NRPN LSB"},    {99, "NRPN MSB"},    {100, "RPN LSB"},
    {101, "RPN MSB"},  {120, "SOUNDS OFF"}, {121, "RESET CONT"}, {123, "NOTES OFF"},
    {124, "OMNI OFF"}, {125, "OMNI ON"},    {126, "MONO"},       {127, "POLY"},
};

// Linear search by number, as the table has gaps; an empty view means no label, which
// ControllerName tests for.
constexpr std::string_view LabelOf(int number) {
    for (const auto& c : kControllerLabels)
        if (c.number == number) return c.label;
    return {};
}

constexpr int kTimebaseCount = 12;
// Counted from 0, so this is the last entry; a time base inserted before 480 shifts it.
constexpr int kDefaultTimebaseIndex = 11; // 480 ticks per quarter note

constexpr std::array<std::string_view, kTimebaseCount> kTimebaseNames{
    "48", "72", "96", "120", "144", "168", "192", "216", "240", "360", "384", "480",
};
constexpr std::array<int, kTimebaseCount> kTimebaseValues{48,  72,  96,  120, 144, 168,
                                                          192, 216, 240, 360, 384, 480};

constexpr int ParseDecimal(std::string_view text) {
    int v = 0;
    // Shifts the sum one decimal place per digit: "480" gives 4, 48, 480. The text must hold
    // digits only.
    for (char c : text) v = v * 10 + (c - '0');
    return v;
}

// The texts are what the list shows and the numbers what the file header
// gets; they must never drift apart.
constexpr bool TimebaseTextsMatchValues() {
    for (int i = 0; i < kTimebaseCount; ++i)
        if (ParseDecimal(kTimebaseNames[i]) != kTimebaseValues[i]) return false;
    return true;
}
// Evaluated by the compiler, so a text and number that differ at the same index stop the build.
static_assert(TimebaseTextsMatchValues());

} // namespace

// The span points into a static array, so it stays valid for the whole run.
std::span<const std::string_view> EqTypeNames() {
    return kEqTypeNames;
}
std::span<const std::string_view> CtrlSourceNames() {
    return kCtrlSourceNames;
}

// The space is added only together with a label, so 3, which has none, gives "3" with nothing
// trailing.
std::string ControllerName(int number) {
    std::string name = std::to_string(number);
    const std::string_view label = LabelOf(number);
    if (!label.empty()) {
        name += ' ';
        name += label;
    }
    return name;
}

std::span<const std::string_view> TimebaseNames() {
    return kTimebaseNames;
}

int TimebaseValue(int index) {
    // Must come before the array access; it also turns the -1 of a failed TimebaseIndex into 480.
    if (index < 0 || index >= kTimebaseCount) index = kDefaultTimebaseIndex;
    return kTimebaseValues[index];
}

// Exact match without rounding: 100 gives -1 although 96 is listed.
int TimebaseIndex(int ticks) {
    for (int i = 0; i < kTimebaseCount; ++i)
        if (kTimebaseValues[i] == ticks) return i;
    return -1;
}

} // namespace ondrix
