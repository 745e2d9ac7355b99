// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of the binding table: where a panel value lives in the parameter
// image, which XG address it has, its range and how its control draws it.

#include <cstdint>

namespace ondrix {

// Block kinds of a binding row (the `block` word).
inline constexpr int16_t BLK_SYSTEM = 0; // 00 mid low; image offset as given
inline constexpr int16_t BLK_PART = 1;   // 08 mid+part low; 132 + 104*part
inline constexpr int16_t BLK_DRUM = 2;   // 30+setup key low; 3600 + 1264*setup + 16*(key-13)
inline constexpr int16_t BLK_CTRL = 3;   // as BLK_PART, shifted by the controller source
inline constexpr int16_t BLK_EQ = 4;     // 02 40 low; band rows raised by 4*band
inline constexpr int16_t BLK_EFFECT = 5; // 02 (03 for insertion) mid low
inline constexpr int16_t BLK_AD = 6;     // 10 mid+adPart low; 3460 + 70*adPart
inline constexpr int16_t BLK_SPARE = 7;  // treated as BLK_SYSTEM

// `addrLow` of a row without an XG parameter, and `imageOffset` of a row without storage.
inline constexpr int16_t kNoParam = 255;
inline constexpr int16_t kNoStorage = 255;

struct ParamBinding {
    int16_t index;       // what the value access switches on (row number, with three exceptions)
    int16_t addrMid;     // middle address byte, as a base
    int16_t block;       // BLK_*
    int16_t addrLow;     // low address byte; kNoParam = no parameter
    int16_t size;        // data bytes: 0 (editor state), 1, 2 or 4
    int16_t defValue;    // first value a control shows
    int16_t maxValue;
    int16_t minValue;
    int16_t imageOffset; // offset inside the block's image area; kNoStorage = none
    int16_t style;       // control style code

    friend constexpr bool operator==(const ParamBinding&, const ParamBinding&) = default;
};

} // namespace ondrix
