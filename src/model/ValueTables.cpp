// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ValueTables.h"

#include <array>
#include <cstdio>
#include <span>
#include <string_view>

namespace ondrix {
namespace {

using Names = std::span<const std::string_view>;

// The names carry no octave, so only 0..11 have an entry. TableText shows 12 as " 12" and does not
// wrap round to "C".
constexpr std::array<std::string_view, 12> kNoteNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                      "F#", "G",  "G#", "A",  "A#", "B"};

// The position in the list is the parameter value: 0 is "20", 34 is "1.0K" and 60 is "20.0K". If
// an entry were dropped without lowering the array size, the list would still compile, with later
// names shifted down and an empty text at the end.
constexpr std::array<std::string_view, 61> kEqFrequency{
    "20",    "22",    "25",    "28",    "32",    "36",    "40",    "45",    "50",
    "56",    "63",    "70",    "80",    "90",    "100",   "110",   "125",   "140",
    "160",   "180",   "200",   "225",   "250",   "280",   "315",   "355",   "400",
    "450",   "500",   "560",   "630",   "700",   "800",   "900",   "1.0K",  "1.1K",
    "1.2K",  "1.4K",  "1.6K",  "1.8K",  "2.0K",  "2.2K",  "2.5K",  "2.8K",  "3.2K",
    "3.6K",  "4.0K",  "4.5K",  "5.0K",  "5.6K",  "6.3K",  "7.0K",  "8.0K",  "9.0K",
    "10.0K", "11.0K", "12.0K", "14.0K", "16.0K", "18.0K", "20.0K"};

// The steps alternate unevenly between 0.1 and 0.2, so the values are listed rather than computed.
// Value 0 is "0.1" and 44 is "7.0".
constexpr std::array<std::string_view, 45> kRoomSize{
    "0.1", "0.3", "0.4", "0.6", "0.7", "0.9", "1.0", "1.2", "1.4", "1.5", "1.7", "1.8",
    "2.0", "2.1", "2.3", "2.5", "2.6", "2.8", "2.9", "3.1", "3.2", "3.4", "3.5", "3.7",
    "3.9", "4.0", "4.2", "4.3", "4.5", "4.6", "4.8", "5.0", "5.1", "5.3", "5.4", "5.6",
    "5.7", "5.9", "6.1", "6.2", "6.4", "6.5", "6.7", "6.8", "7.0"};

// Modulation delay offset above 10.0 ms (v = 101..127); below it is v / 10.
constexpr std::array<std::string_view, 27> kModDelayHigh{
    "11.1", "12.2", "13.3", "14.4", "15.5", "17.1", "18.6", "20.2", "21.8",
    "23.3", "24.9", "26.5", "28.0", "29.6", "31.2", "32.8", "34.3", "35.9",
    "37.5", "39.0", "40.6", "42.2", "43.7", "45.3", "46.9", "48.4", "50.0"};

constexpr std::array<std::string_view, 128> kLfoFrequency{
    "0.00",  "0.04",  "0.08",  "0.13",  "0.17",  "0.21",  "0.25",  "0.29",  "0.34",  "0.38",
    "0.42",  "0.46",  "0.51",  "0.55",  "0.59",  "0.63",  "0.67",  "0.72",  "0.76",  "0.80",
    "0.84",  "0.88",  "0.93",  "0.97",  "1.01",  "1.05",  "1.09",  "1.14",  "1.18",  "1.22",
    "1.26",  "1.30",  "1.35",  "1.39",  "1.43",  "1.47",  "1.51",  "1.56",  "1.60",  "1.64",
    "1.68",  "1.72",  "1.77",  "1.81",  "1.85",  "1.89",  "1.94",  "1.98",  "2.02",  "2.06",
    "2.10",  "2.15",  "2.19",  "2.23",  "2.27",  "2.31",  "2.36",  "2.40",  "2.44",  "2.48",
    "2.52",  "2.57",  "2.61",  "2.65",  "2.69",  "2.78",  "2.86",  "2.94",  "3.03",  "3.11",
    "3.20",  "3.28",  "3.37",  "3.45",  "3.53",  "3.62",  "3.70",  "3.87",  "4.04",  "4.21",
    "4.37",  "4.54",  "4.71",  "4.88",  "5.05",  "5.22",  "5.38",  "5.55",  "5.72",  "6.06",
    "6.39",  "6.73",  "7.07",  "7.40",  "7.74",  "8.08",  "8.41",  "8.75",  "9.08",  "9.42",
    "9.76",  "10.10", "10.80", "11.40", "12.10", "12.80", "13.50", "14.10", "14.80", "15.50",
    "16.20", "16.80", "17.50", "18.20", "19.50", "20.90", "22.20", "23.60", "24.90", "26.20",
    "27.60", "28.90", "30.30", "31.60", "33.30", "34.30", "37.00", "39.70"};

// The list ends at value 104 (\"30.2\"). A value from 105 up is outside the table and is shown by
// TableText as its number.
constexpr std::array<std::string_view, 105> kDimension{
    "0.5",  "0.8",  "1.0",  "1.3",  "1.5",  "1.8",  "2.0",  "2.3",  "2.6",  "2.8",  "3.1",
    "3.3",  "3.6",  "3.9",  "4.1",  "4.4",  "4.6",  "4.9",  "5.2",  "5.4",  "5.7",  "5.9",
    "6.2",  "6.5",  "6.7",  "7.0",  "7.2",  "7.5",  "7.8",  "8.0",  "8.3",  "8.6",  "8.8",
    "9.1",  "9.4",  "9.6",  "9.9",  "10.2", "10.4", "10.7", "11.0", "11.2", "11.5", "11.8",
    "12.1", "12.3", "12.6", "12.9", "13.1", "13.4", "13.7", "14.0", "14.2", "14.5", "14.8",
    "15.1", "15.4", "15.6", "15.9", "16.2", "16.5", "16.8", "17.1", "17.3", "17.6", "17.9",
    "18.2", "18.5", "18.8", "19.1", "19.4", "19.7", "20.0", "20.2", "20.5", "20.8", "21.1",
    "21.4", "21.7", "22.0", "22.4", "22.7", "23.0", "23.3", "23.6", "23.9", "24.2", "24.5",
    "24.9", "25.2", "25.5", "25.8", "26.1", "26.5", "26.8", "27.1", "27.5", "27.8", "28.1",
    "28.5", "28.8", "29.2", "29.5", "29.9", "30.2"};

// Order is meaning in these short lists: the stored value is the position, so 2 is "RDM". Sorting
// or inserting names would change what existing values show.
constexpr std::array<std::string_view, 6> kReflectionType{"S-H", "L-H", "RDM", "RVS", "PLT", "SPR"};
constexpr std::array<std::string_view, 6> kPhaseMode{"L<>R", "L>R", "L<R", "LTRN", "RTRN", "L/R"};
constexpr std::array<std::string_view, 4> kAmpType{"OFF", "STAK", "COMB", "TUBE"};
// Values 0..9 read "1" to "10", one more than the value. After that the steps widen: 10 is "12"
// and 19 is "40".
constexpr std::array<std::string_view, 20> kAttack{"1",  "2",  "3",  "4",  "5",  "6",  "7",
                                                   "8",  "9",  "10", "12", "14", "16", "18",
                                                   "20", "23", "26", "30", "35", "40"};
// The spacing grows sharply at the end, from "230" at 13 to "340" at 14 and "680" at 15.
constexpr std::array<std::string_view, 16> kRelease{"10",  "15",  "25",  "35",  "45",  "55",
                                                    "65",  "75",  "85",  "100", "115", "140",
                                                    "170", "230", "340", "680"};
constexpr std::array<std::string_view, 8> kRatio{"1.0", "1.5", "2.0",  "3.0",
                                                 "5.0", "7.0", "10.0", "20.0"};

std::string OneDecimal(double x) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%.1f", x);
    return buf;
}

// Reverb time: 0.3..5.0 s in 0.1 steps, 5.5..10.0 in 0.5, 11..20 in 1, then 25 and 30.
double ReverbSeconds(int v) {
    // Each branch starts where the one before ends: 47 gives 5.0 and 48 gives 5.5, 57 gives 10.0
    // and 58 gives 11.0, 67 gives 20.0. There is no range check here; anything above 68 would read
    // 30.0, and TableText admits only 0..69.
    if (v <= 47) return 0.3 + 0.1 * v;
    if (v <= 57) return 5.5 + 0.5 * (v - 48);
    if (v <= 67) return 11.0 + (v - 58);
    return v == 68 ? 25.0 : 30.0;
}

// The returned span looks into arrays with static storage, so it stays valid after the call.
// Tables that are computed have no list and come back empty, which is why TableSize and TableText
// handle them before asking here.
Names NamesOf(ValueTable table) {
    switch (table) {
    case ValueTable::NoteName: return kNoteNames;
    case ValueTable::EqFrequency: return kEqFrequency;
    case ValueTable::RoomSize: return kRoomSize;
    case ValueTable::LfoFrequency: return kLfoFrequency;
    case ValueTable::Dimension: return kDimension;
    case ValueTable::ReflectionType: return kReflectionType;
    case ValueTable::PhaseMode: return kPhaseMode;
    case ValueTable::AmpType: return kAmpType;
    case ValueTable::Attack: return kAttack;
    case ValueTable::Release: return kRelease;
    case ValueTable::Ratio: return kRatio;
    default: return {};
    }
}

} // namespace

// Computed tables need their size stated here. One left to the default branch would get the size 0
// of its empty span, and TableText would then show each of its values as a plain number. 70
// matches the last reverb time step, 69.
int TableSize(ValueTable table) {
    switch (table) {
    case ValueTable::ReverbTime: return 70;
    case ValueTable::DelayTime200:
    case ValueTable::DelayTime400:
    case ValueTable::ModDelayOffset: return 128;
    default: return static_cast<int>(NamesOf(table).size());
    }
}

std::string TableText(ValueTable table, int v) {
    // This check is what lets the code below index the lists and call ReverbSeconds without tests
    // of its own. It also covers an enum value that has no list, because its size is 0.
    if (v < 0 || v >= TableSize(table)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%3d", v);
        return buf;
    }
    switch (table) {
    case ValueTable::ReverbTime: return OneDecimal(ReverbSeconds(v));
    // The line runs from 0.1 at 0 to 200.0 at 127; 64 gives 100.8. Multiplying v by a
    // floating-point factor first keeps the division by 127 from being an integer one.
    case ValueTable::DelayTime200: return OneDecimal(0.1 + v * 199.9 / 127);
    case ValueTable::DelayTime400: return OneDecimal(0.1 + v * 399.9 / 127);
    // Up to 100 the text is computed, ending at "10.0". From 101 the list takes over, shifted by
    // 101: 101 reads entry 0 (\"11.1\") and 127 reads entry 26 (\"50.0\"). The 101 computed values
    // and 27 listed ones make up the size of 128.
    case ValueTable::ModDelayOffset:
        return v <= 100 ? OneDecimal(v / 10.0) : std::string(kModDelayHigh[v - 101]);
    default: return std::string(NamesOf(table)[v]);
    }
}

} // namespace ondrix
