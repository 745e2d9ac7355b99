// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of the binding rows. What a row is (range, storage, address, how
// its value reads and is written, what follows a write) is its record in the
// binding table; code names a row only through these names. A run of rows
// that address one parameter each (the effect parameters, the part matrix,
// the receive switches) is named by its first and last row.

namespace ondrix {

enum BindingRow : int {
    kRowMasterVolume = 0,
    kRowMasterAttenuator = 1,
    kRowMasterTune = 2,
    kRowTranspose = 3,
    kRowDeviceNumber = 4,
    kRowDeviceNumberWide = 5, // the device number with the wider range
    kRowReverbReturn = 6,
    kRowFirstEffectParam = kRowReverbReturn, // first row of the reverb page
    kRowReverbPan = 7,
    kRowReverbEmptyFirst = 8, // the reverb page's five empty slots
    kRowReverbEmptyLast = 12,
    kRowReverbParamFirst = 13, // Reverb Parameter 1..16
    kRowReverbParamLast = 28,
    kRowVolume = 29,
    kRowDetune = 30,
    kRowNoteShift = 31,
    kRowPan = 32,
    kRowVelocitySenseDepth = 33,
    kRowVelocitySenseOffset = 34,
    kRowVibratoRate = 35,
    kRowVibratoDepth = 36,
    kRowVibratoDelay = 37,
    kRowFilterResonance = 38,
    kRowFilterCutoff = 39,
    kRowReverbSend = 40,
    kRowChorusSend = 41,
    kRowVariationSend = 42,
    kRowDryLevel = 43,
    kRowScaleNote = 44,
    kRowScaleTuning = 45,
    kRowKeyOnAssign = 46,
    kRowPortamentoTime = 47,
    kRowPortamentoSwitch = 48,
    kRowPitchControl = 49, // first of the six controller destinations
    kRowAmplitudeControl = 50,
    kRowFilterControl = 51,
    kRowLfoPmodDepth = 52,
    kRowLfoAmodDepth = 53,
    kRowLfoFmodDepth = 54, // last of the six controller destinations
    kRowAc1Number = 55,
    kRowAc2Number = 56,
    kRowCtrlSource = 57,
    kRowEffectBlock = 58,
    kRowEffectType = 59,
    kRowRcvSwitchFirst = 60, // Rcv Pitch Bend .. Rcv Bank Select
    kRowRcvSwitchLast = 76,
    kRowMonoPoly = 77,
    kRowNoteLimits = 78,
    kRowRcvChannel = 79, // + part: receive channel of parts 1..32
    kRowRcvChannelLast = 110,
    kRowElementReserve = 111, // + part: element reserve of parts 1..32
    kRowElementReserveLast = 142,
    kRowFreeElements = 143,
    kRowEgAttack = 144,
    kRowEgDecay = 145,
    kRowEgRelease = 146,
    kRowBank = 147,
    kRowProgram = 148,
    kRowPartMode = 149,
    kRowPitchInitialLevel = 150,
    kRowPitchAttackTime = 151,
    kRowPitchReleaseLevel = 152,
    kRowPitchReleaseTime = 153,
    kRowVelocityLimitHigh = 154, // also the velocity the keyboard plays with
    kRowVelocityLimitLow = 155,
    kRowEqType = 156,
    kRowEqBand = 157,
    kRowEqGain = 158,
    kRowEqFrequency = 159, // band 1; bands 2..4 use kRowEqMidFrequency
    kRowEqQ = 160,
    kRowEqShape = 161,
    kRowBankMsb = 162,
    kRowMidiThru = 163,
    kRowCtrlMessages = 164,
    kRowDrumKeyMode = 165,
    kRowEqMidFrequency = 166,
    kRowEqHighFrequency = 167,
    kRowDrumLevel = 168,
    kRowFirstDrumKeyParam = kRowDrumLevel, // first row of the drum-key edit
    kRowDrumPitchFine = 169,
    kRowDrumPitchCoarse = 170,
    kRowDrumPan = 171,
    kRowDrumRcvNoteOn = 172,
    kRowDrumRcvNoteOff = 173,
    kRowDrumFilterResonance = 177,
    kRowDrumFilterCutoff = 178,
    kRowDrumReverbSend = 179,
    kRowDrumChorusSend = 180,
    kRowDrumVariationSend = 181,
    kRowDrumKeyAssign = 185,
    kRowDrumAlternateGroup = 186,
    kRowDrumEgAttack = 188,
    kRowDrumEgDecay1 = 189,
    kRowDrumEgDecay2 = 190, // last row of the drum-key edit
    kRowLastDrumKeyParam = kRowDrumEgDecay2,
    kRowChorusReturn = 191,
    kRowChorusFirst = kRowChorusReturn, // first row of the chorus page
    kRowChorusPan = 192,
    kRowChorusToReverb = 193,
    kRowChorusParamFirst = 198, // Chorus Parameter 1..16
    kRowChorusParamLast = 213,
    kRowVariationReturn = 214,
    kRowVariationFirst = kRowVariationReturn, // first row of the variation page
    kRowVariationPan = 215,
    kRowVariationToReverb = 216,
    kRowVariationToChorus = 217,
    kRowVariationConnection = 218,
    kRowVariationPart = 219,
    kRowVariationDepth = 220,
    kRowVariationParamFirst = 221, // Variation Parameter 1..16; 1..10 are two-byte
    kRowVariationPairLast = 230,
    kRowVariationParamLast = 236,
    kRowInsertionFirst = 237, // first row of the insertion page
    kRowInsertionPart = 242,
    kRowInsertionDepth = 243,
    kRowInsertionParamFirst = 244, // Insertion Parameter 1..16
    kRowInsertionParamLast = 259,
    kRowAdVolume = 260,
    kRowAdPan = 261,
    kRowAdReverbSend = 262,
    kRowAdChorusSend = 263,
    kRowAdVariationSend = 264,
    kRowAdDryLevel = 265,
    kRowAdRcvChannel = 266,
    kRowAdAc1Number = 267,
    kRowAdAc2Number = 268,
    kRowAdInputGain = 269,
    kRowAdRcvProgram = 270,
    kRowAdRcvControl = 271,
    kRowAdRcvVolume = 272,
    kRowAdRcvPan = 273,
    kRowAdRcvExpression = 274,
    kRowAdRcvBank = 275,

    // The two rows outside the table: the controller wheel and the test switch.
    kRowCtrlWheel = 310,
    kRowCtrlTest = 311,
};

// Drum-key edit rebinds the knobs of slots 29..47 to rows 168..186.
inline constexpr int kFirstDrumKeySlot = 29;
inline constexpr int kLastDrumKeySlot = 47;
inline constexpr int kDrumKeyRowShift = kRowFirstDrumKeyParam - kFirstDrumKeySlot;

} // namespace ondrix
