// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Binding rows that the editor, the file operations and the panel use by
// name. The rows themselves (ranges, addresses, storage) are in the binding
// table; these are only their numbers.

namespace ondrix {

inline constexpr int kRowMasterTune = 2;
inline constexpr int kRowDeviceNumber = 4;
inline constexpr int kRowFirstEffectParam = 6; // first row of the reverb page
inline constexpr int kRowVolume = 29;
inline constexpr int kRowPan = 32;
inline constexpr int kRowScaleNote = 44;
inline constexpr int kRowScaleTuning = 45;
inline constexpr int kRowPitchControl = 49;
inline constexpr int kRowAc1Number = 55;
inline constexpr int kRowAc2Number = 56;
inline constexpr int kRowCtrlSource = 57;
inline constexpr int kRowEffectBlock = 58;
inline constexpr int kRowEffectType = 59;
inline constexpr int kRowNoteLimits = 78;
inline constexpr int kRowRcvChannel = 79;        // + part: receive channel of parts 1..32
inline constexpr int kRowElementReserve = 111;   // + part: element reserve of parts 1..32
inline constexpr int kRowFreeElements = 143;
inline constexpr int kRowBank = 147;
inline constexpr int kRowProgram = 148;
inline constexpr int kRowPartMode = 149;
inline constexpr int kRowEqType = 156;
inline constexpr int kRowEqBand = 157;
inline constexpr int kRowEqFrequency = 159;      // band 1; bands 2..4 use kRowEqMidFrequency
inline constexpr int kRowEqShape = 161;
inline constexpr int kRowBankMsb = 162;
inline constexpr int kRowMidiThru = 163;
inline constexpr int kRowCtrlMessages = 164;
inline constexpr int kRowDrumKeyMode = 165;
inline constexpr int kRowEqMidFrequency = 166;
inline constexpr int kRowEqHighFrequency = 167;
inline constexpr int kRowFirstDrumKeyParam = 168;
inline constexpr int kRowChorusFirst = 191;      // first row of the chorus page
inline constexpr int kRowVariationFirst = 214;   // first row of the variation page
inline constexpr int kRowVariationConnection = 218;
inline constexpr int kRowVariationDepth = 220;
inline constexpr int kRowInsertionFirst = 237;   // first row of the insertion page
inline constexpr int kRowInsertionDepth = 243;

// The two rows outside the table: the controller wheel and the test switch.
inline constexpr int kRowCtrlWheel = 310;
inline constexpr int kRowCtrlTest = 311;

// Drum-key edit rebinds the knobs of slots 29..47 to rows 168..186.
inline constexpr int kFirstDrumKeySlot = 29;
inline constexpr int kLastDrumKeySlot = 47;
inline constexpr int kDrumKeyRowShift = kRowFirstDrumKeyParam - kFirstDrumKeySlot;

} // namespace ondrix
