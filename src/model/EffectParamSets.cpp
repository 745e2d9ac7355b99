// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EffectTypes.h"

#include <initializer_list>

namespace ondrix {
namespace {

// One parameter a type has; the parameters a set does not list keep the unused
// descriptor (empty label, range 0..1, kind 0, availability 0).
struct ListedParam {
    // One-based position of the parameter, and the only thing that decides where the entry lands:
    // number 1 goes to slot 0 and number 16 to slot 15. The order inside a list therefore has no
    // effect, and numbers may be left out, as set 17 does with 6.
    int number; // 1..16
    // A view of a string literal, which lives as long as the program, so the table can keep it
    // without a copy. The same label can stand at different numbers (FB is 15 in set 1, 5 in set 3
    // and 3 in set 6), so a label alone does not locate a parameter.
    std::string_view label;
    // Lower bound of the raw stored value, not of the text shown for it. It is often above zero,
    // as with 34 for LPF or 52 for an EQ gain, so zero is not a valid start value for every
    // parameter.
    int16_t minValue;
    // Upper bound of the raw value, 16 bits wide because the delay sets 3..6 go up to 7150. Values
    // above 127 occur only in those sets and only at numbers 1..7. Their types are offered in the
    // variation block alone, where LoadEntryDefaults writes parameters 1..10 as two bytes. A range
    // that large at numbers 11..16 would not survive, since those are stored as one byte in every
    // block.
    int16_t maxValue;
    // Independent of the range: kind 3 serves HPF with 0..52 as well as LPF with 34..60. Kind 0 is
    // also used by real parameters such as DIFF, so it cannot serve as the sign of an unused slot;
    // the empty label or availability 0 can.
    uint8_t kind;
    // A bit mask, so one set can serve both model groups: in set 1, DAMP carries 1 and FB carries
    // 2, and each group sees only its own. The value 7 is 3 plus the extra bit 4, and stands on
    // each D/W entry, which is at number 10 wherever it is listed. An unused slot has 0 and so
    // passes no mask test.
    uint8_t availability;
};

// Expands a sparse list into a full set in which every slot is filled. The table below is
// constexpr, so this runs while compiling and the finished table needs no start-up code, which
// makes it usable from other static initialisers. An empty list, as in set 0, gives a set made of
// unused descriptors only.
constexpr EffectParamSet MakeSet(std::initializer_list<ListedParam> params) {
    EffectParamSet set{};
    // This has to come before the listed entries are written, because it overwrites every slot. It
    // also sets the upper bound to 1, so an unused slot has the range 0..1 and not the empty range
    // 0..0.
    for (EffectParamInfo& info : set) info = {"", 0, 1, 0, 0};
    // Each entry replaces the unused descriptor in its slot: number 10, D/W, goes to slot 9. In
    // set 17 the numbers 1..5 and 7..11 are filled, so slots 5 and 11..15 stay unused. If a number
    // is listed twice, the later entry wins without any message. A number of 0 or above the set's
    // size would index outside the set, which is not allowed in a constant expression and so stops
    // the build.
    for (const ListedParam& p : params)
        set[static_cast<std::size_t>(p.number - 1)] = {p.label, p.minValue, p.maxValue, p.kind,
                                                       p.availability};
    // The set is returned by value and holds its own descriptors, so nothing in the table refers
    // back to the temporary list.
    return set;
}

// Availability: 1 MU80 family, 2 other models, 3 both, 7 dry/wet (only while the
// effect is inserted). Kinds select the value text of the knob.
constexpr std::array<EffectParamSet, kParamSets> kParamSetTable{{
    // 0: NO EFFECT, THRU
    MakeSet({}),
    // 1: HALL 1, HALL 2, ROOM 1, ROOM 2, ROOM 3, STAGE 1, STAGE 2, PLATE
    MakeSet({
        {1, "TIME", 0, 69, 1, 3},
        {2, "DIFF", 0, 10, 0, 3},
        {3, "I.DEL", 0, 63, 2, 3},
        {4, "HPF", 0, 52, 3, 3},
        {5, "LPF", 34, 60, 3, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "R.DEL", 0, 63, 2, 3},
        {12, "DENSE", 0, 4, 0, 3},
        {13, "BAL", 1, 127, 5, 3},
        {14, "DAMP", 1, 10, 6, 1},
        {15, "FB", 1, 127, 7, 2},
    }),
    // 2: WHITE ROOM, TUNNEL, CANYON, BASEMENT
    MakeSet({
        {1, "TIME", 0, 69, 1, 3},
        {2, "DIFF", 0, 10, 0, 3},
        {3, "I.DEL", 0, 63, 2, 3},
        {4, "HPF", 0, 52, 3, 3},
        {5, "LPF", 34, 60, 3, 3},
        {6, "WIDTH", 0, 37, 21, 3},
        {7, "HEIGHT", 0, 73, 21, 3},
        {8, "DEPTH", 0, 104, 21, 3},
        {9, "WALL", 0, 30, 0, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "R.DEL", 0, 63, 2, 3},
        {12, "DENSE", 0, 4, 0, 3},
        {13, "BAL", 1, 127, 5, 3},
        {14, "DAMP", 1, 10, 6, 1},
        {15, "FB", 1, 127, 7, 3},
    }),
    // 3: DELAY LCR
    MakeSet({
        {1, "L.DEL", 1, 7150, 6, 3},
        {2, "R.DEL", 1, 7150, 6, 3},
        {3, "CHDEL", 1, 7150, 6, 3},
        {4, "FBD", 1, 7150, 6, 3},
        {5, "FB", 1, 127, 7, 3},
        {6, "CHLEV", 0, 127, 0, 3},
        {7, "DAMP", 1, 10, 6, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "HPF", 0, 52, 3, 1},
        {12, "LPF", 34, 60, 3, 1},
        {13, "EQ LF", 8, 40, 3, 2},
        {14, "EQ LG", 52, 76, 8, 2},
        {15, "EQ HF", 28, 58, 3, 2},
        {16, "EQ HG", 52, 76, 8, 2},
    }),
    // 4: DELAY LR
    MakeSet({
        {1, "L.DEL", 1, 7150, 6, 3},
        {2, "R.DEL", 1, 7150, 6, 3},
        {3, "FBD1", 1, 7150, 6, 3},
        {4, "FBD2", 1, 7150, 6, 3},
        {5, "FB", 1, 127, 7, 3},
        {6, "DAMP", 1, 10, 6, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "HPF", 0, 52, 3, 1},
        {12, "LPF", 34, 60, 3, 1},
        {13, "EQ LF", 8, 40, 3, 2},
        {14, "EQ LG", 52, 76, 8, 2},
        {15, "EQ HF", 28, 58, 3, 2},
        {16, "EQ HG", 52, 76, 8, 2},
    }),
    // 5: ECHO
    MakeSet({
        {1, "LDEL1", 1, 3550, 6, 3},
        {2, "L.FB", 1, 3550, 7, 3},
        {3, "RDEL1", 1, 3550, 6, 3},
        {4, "R.FB", 1, 3550, 7, 3},
        {5, "DAMP", 1, 10, 6, 3},
        {6, "LDEL2", 1, 3550, 6, 3},
        {7, "RDEL3", 1, 3550, 6, 3},
        {8, "D2LEV", 0, 127, 0, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "HPF", 0, 52, 3, 1},
        {12, "LPF", 34, 60, 3, 1},
        {13, "EQ LF", 8, 40, 3, 2},
        {14, "EQ LG", 52, 76, 8, 2},
        {15, "EQ HF", 28, 58, 3, 2},
        {16, "EQ HG", 52, 76, 8, 2},
    }),
    // 6: CROSS DELAY
    MakeSet({
        {1, "LRDEL", 1, 3550, 6, 3},
        {2, "RLDEL", 1, 3550, 6, 3},
        {3, "FB", 1, 127, 7, 3},
        {4, "INPUT", 0, 2, 9, 3},
        {5, "DAMP", 1, 10, 6, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "HPF", 0, 52, 3, 1},
        {12, "LPF", 34, 60, 3, 1},
        {13, "EQ LF", 8, 40, 3, 2},
        {14, "EQ LG", 52, 76, 8, 2},
        {15, "EQ HF", 28, 58, 3, 2},
        {16, "EQ HG", 52, 76, 8, 2},
    }),
    // 7: ER1, ER2
    MakeSet({
        {1, "TYPE", 0, 5, 12, 3},
        {2, "ROOM", 0, 44, 11, 3},
        {3, "DIFF", 0, 10, 0, 3},
        {4, "I.DEL", 0, 63, 2, 3},
        {5, "FB", 1, 127, 7, 3},
        {6, "HPF", 0, 52, 3, 3},
        {7, "LPF", 34, 60, 3, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "LIVE", 0, 10, 0, 3},
        {12, "DENS", 0, 3, 0, 3},
        {13, "DAMP", 1, 10, 6, 3},
    }),
    // 8: GATE REVERB, REVERSE GATE
    MakeSet({
        {1, "TYPE", 0, 1, 10, 3},
        {2, "ROOM", 0, 44, 11, 3},
        {3, "DIFF", 0, 10, 0, 3},
        {4, "I.DEL", 0, 63, 2, 3},
        {5, "FB", 1, 127, 7, 3},
        {6, "HPF", 0, 52, 3, 3},
        {7, "LPF", 34, 60, 3, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "LIVE", 0, 10, 0, 3},
        {12, "DENS", 0, 3, 0, 3},
        {13, "DAMP", 1, 10, 6, 3},
    }),
    // 9: KARAOKE1, KARAOKE2, KARAOKE3
    MakeSet({
        {1, "DELAY", 0, 127, 13, 3},
        {2, "FB", 1, 127, 7, 3},
        {3, "HPF", 0, 52, 3, 3},
        {4, "LPF", 34, 60, 3, 3},
        {10, "D/W", 1, 127, 4, 7},
    }),
    // 10: CHORUS 1, CHORUS 2, CHORUS 3, CHORUS 4, CELESTE 1, CELESTE 2, CELESTE 3, CELESTE 4
    MakeSet({
        {1, "FREQ", 0, 127, 22, 3},
        {2, "DEPTH", 0, 63, 0, 3},
        {3, "FB", 1, 127, 7, 3},
        {4, "DELAY", 0, 127, 23, 3},
        {6, "EQ LF", 4, 40, 3, 3},
        {7, "EQ LG", 52, 76, 8, 3},
        {8, "EQ HF", 28, 58, 3, 3},
        {9, "EQ HG", 52, 76, 8, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "EQ MF", 14, 54, 3, 1},
        {12, "EQ MG", 52, 76, 8, 1},
        {13, "EQ MW", 10, 120, 6, 1},
        {14, "AMDEP", 4, 124, 0, 1},
        {15, "MODE", 0, 1, 14, 2},
    }),
    // 11: FLANGER 1, FLANGER 2, FLANGER 3
    MakeSet({
        {1, "FREQ", 0, 127, 22, 3},
        {2, "DEPTH", 0, 127, 0, 3},
        {3, "FB", 1, 127, 7, 3},
        {4, "DELAY", 0, 63, 23, 3},
        {6, "EQ LF", 4, 40, 3, 3},
        {7, "EQ LG", 52, 76, 8, 3},
        {8, "EQ HF", 28, 58, 3, 3},
        {9, "EQ HG", 52, 76, 8, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "EQ MF", 14, 54, 3, 3},
        {12, "EQ MG", 52, 76, 8, 3},
        {13, "EQ MW", 10, 120, 6, 3},
        {14, "PHASE", 4, 124, 15, 3},
    }),
    // 12: SYMPHONIC
    MakeSet({
        {1, "FREQ", 0, 127, 22, 3},
        {2, "DEPTH", 0, 127, 0, 3},
        {3, "DELAY", 0, 127, 23, 3},
        {6, "EQ LF", 4, 40, 3, 3},
        {7, "EQ LG", 52, 76, 8, 3},
        {8, "EQ HF", 28, 58, 3, 3},
        {9, "EQ HG", 52, 76, 8, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "EQ MF", 14, 54, 3, 1},
        {12, "EQ MG", 52, 76, 8, 1},
        {13, "EQ MW", 10, 120, 6, 1},
    }),
    // 13: ROTARY SPKR
    MakeSet({
        {1, "FREQ", 0, 127, 22, 3},
        {2, "DEPTH", 0, 127, 0, 3},
        {6, "EQ LF", 4, 40, 3, 3},
        {7, "EQ LG", 52, 76, 8, 3},
        {8, "EQ HF", 28, 58, 3, 3},
        {9, "EQ HG", 52, 76, 8, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "EQ MF", 14, 54, 3, 1},
        {12, "EQ MG", 52, 76, 8, 1},
        {13, "EQ MW", 10, 120, 6, 1},
    }),
    // 14: TREMELO
    MakeSet({
        {1, "FREQ", 0, 127, 22, 3},
        {2, "AM", 0, 127, 0, 3},
        {3, "PM", 0, 127, 0, 3},
        {6, "EQ LF", 4, 40, 3, 3},
        {7, "EQ LG", 52, 76, 8, 3},
        {8, "EQ HF", 28, 58, 3, 3},
        {9, "EQ HG", 52, 76, 8, 3},
        {11, "EQ MF", 14, 54, 3, 1},
        {12, "EQ MG", 52, 76, 8, 1},
        {13, "EQ MW", 10, 120, 6, 1},
        {14, "PHASE", 4, 124, 15, 3},
        {15, "MODE", 0, 1, 14, 2},
    }),
    // 15: AUTO PAN
    MakeSet({
        {1, "FREQ", 0, 127, 22, 3},
        {2, "LRDEP", 0, 127, 0, 3},
        {3, "FRDEP", 0, 127, 0, 3},
        {4, "PAND", 0, 5, 16, 3},
        {6, "EQ LF", 4, 40, 3, 3},
        {7, "EQ LG", 52, 76, 8, 3},
        {8, "EQ HF", 28, 58, 3, 3},
        {9, "EQ HG", 52, 76, 8, 3},
        {11, "EQ MF", 14, 54, 3, 1},
        {12, "EQ MG", 52, 76, 8, 1},
        {13, "EQ MW", 10, 120, 6, 1},
    }),
    // 16: PHASER, PHASER1, PHASER2
    MakeSet({
        {1, "FREQ", 0, 127, 22, 3},
        {2, "DEPTH", 0, 127, 0, 3},
        {3, "PHASE", 0, 127, 0, 3},
        {4, "FB", 1, 127, 7, 3},
        {6, "EQ LF", 4, 40, 3, 3},
        {7, "EQ LG", 52, 76, 8, 3},
        {8, "EQ HF", 28, 58, 3, 3},
        {9, "EQ HG", 52, 76, 8, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "STAGE", 4, 8, 0, 3},
        {12, "DIFF", 0, 1, 14, 3},
        {13, "P.DIFF", 4, 124, 15, 2},
    }),
    // 17: DISTORTION, OVERDRIVE
    MakeSet({
        {1, "DRIVE", 0, 127, 0, 3},
        {2, "EQ LF", 4, 40, 3, 3},
        {3, "EQ LG", 52, 76, 8, 3},
        {4, "LPF", 34, 60, 3, 3},
        {5, "LEVEL", 0, 127, 0, 3},
        {7, "EQ MF", 14, 54, 3, 3},
        {8, "EQ MG", 52, 76, 8, 3},
        {9, "EQ MW", 10, 120, 3, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "EDGE", 0, 127, 0, 2},
    }),
    // 18: AMP SIM
    MakeSet({
        {1, "DRIVE", 0, 127, 0, 3},
        {2, "TYPE", 0, 3, 17, 3},
        {3, "LPF", 34, 60, 3, 3},
        {4, "LEVEL", 0, 127, 0, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "EDGE", 0, 127, 0, 2},
    }),
    // 19: 3BAND EQ(M)
    MakeSet({
        {1, "EQ LG", 52, 76, 8, 3},
        {2, "EQ MF", 14, 54, 3, 3},
        {3, "EQ MG", 52, 76, 8, 3},
        {4, "EQ MW", 10, 120, 6, 3},
        {5, "EQ HG", 52, 76, 8, 3},
        {6, "EQ LF", 4, 40, 3, 3},
        {7, "EQ HF", 28, 58, 3, 3},
    }),
    // 20: 2BAND EQ(S)
    MakeSet({
        {1, "EQ LF", 4, 40, 3, 3},
        {2, "EQ LG", 52, 76, 8, 3},
        {3, "EQ HF", 28, 58, 3, 3},
        {4, "EQ HG", 52, 76, 8, 3},
        {11, "EQ MF", 14, 54, 3, 1},
        {12, "EQ MG", 52, 76, 8, 1},
        {13, "EQ MW", 10, 120, 6, 1},
    }),
    // 21: AUTO WAH
    MakeSet({
        {1, "FREQ", 0, 127, 22, 3},
        {2, "DEPTH", 0, 127, 0, 3},
        {3, "C.OFF", 0, 127, 0, 3},
        {4, "RES", 10, 120, 6, 3},
        {6, "EQ LF", 4, 40, 3, 3},
        {7, "EQ LG", 52, 76, 8, 3},
        {8, "EQ HF", 28, 58, 3, 3},
        {9, "EQ HG", 52, 76, 8, 3},
        {10, "D/W", 1, 127, 4, 7},
        {11, "DRIVE", 0, 127, 0, 1},
    }),
    // 22: PITCH CHANGE
    MakeSet({
        {1, "PITCH", 40, 88, 7, 3},
        {2, "I.DEL", 0, 127, 13, 3},
        {3, "FIN1", 14, 114, 7, 3},
        {4, "FIN2", 14, 114, 7, 1},
        {5, "FB", 1, 127, 7, 1},
        {6, "EQ LF", 4, 40, 3, 2},
        {7, "EQ LG", 52, 76, 8, 2},
        {8, "EQ HF", 28, 58, 3, 2},
        {9, "EQ HG", 52, 76, 8, 2},
        {10, "D/W", 1, 127, 4, 7},
        {11, "PAN1", 1, 127, 18, 1},
        {12, "OPL1", 0, 127, 0, 1},
        {13, "PAN2", 1, 127, 18, 1},
        {14, "OPL2", 0, 127, 0, 1},
    }),
    // 23: AURAL EXCITER
    MakeSet({
        {1, "HPF", 28, 58, 3, 1},
        {2, "DRIVE", 0, 127, 0, 1},
        {3, "LEVEL", 0, 127, 0, 1},
    }),
    // 24: TOUCH WAH, WAH+DISTORTION
    MakeSet({
        {1, "SENS", 0, 127, 0, 1},
        {2, "C.FREQ", 0, 127, 0, 1},
        {3, "RES", 10, 120, 6, 1},
        {6, "EQ LF", 4, 40, 3, 1},
        {7, "EQ LG", 52, 76, 8, 1},
        {8, "EQ HF", 28, 58, 3, 1},
        {9, "EQ HG", 52, 76, 8, 1},
        {10, "D/W", 1, 127, 4, 7},
        {11, "DRIVE", 0, 127, 0, 1},
    }),
    // 25: COMPRESSOR
    MakeSet({
        {1, "ATT", 0, 19, 24, 1},
        {2, "REL", 0, 15, 25, 1},
        {3, "T.HOLD", 79, 121, 19, 1},
        {4, "RATIO", 0, 7, 26, 1},
        {5, "LEVEL", 0, 127, 0, 1},
    }),
    // 26: NOISE GATE
    MakeSet({
        {1, "ATT", 0, 19, 24, 1},
        {2, "REL", 0, 15, 25, 1},
        {3, "T.HOLD", 55, 97, 20, 1},
        {4, "LEVEL", 0, 127, 0, 1},
        {11, "RATIO", 0, 7, 0, 1},
    }),
}};

} // namespace

// Looks up the set whose number a type entry carries as its paramSet. That number is simply the
// position in kParamSetTable, so TUNNEL with paramSet 2 gets the third row. Moving or inserting a
// row changes the parameters of every type that refers to a later one, so new sets belong at the
// end, together with a larger kParamSets. If kParamSets grows without a new row, the build still
// succeeds and the extra set is merely value-initialised. The returned reference points into
// static storage and stays valid for the whole run.
const EffectParamSet& ParamSet(int set) {
    // A number outside the table, such as -1, falls back to set 0. That set has no used parameter,
    // so a caller gets sixteen unused descriptors instead of an error and cannot tell this case
    // from a type like THRU.
    if (set < 0 || set >= kParamSets) set = 0;
    // The cast relies on the range check above: a negative int would turn into a huge index, and
    // operator[] does not check it.
    return kParamSetTable[static_cast<std::size_t>(set)];
}

} // namespace ondrix
