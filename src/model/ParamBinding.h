// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row of the binding table: where a panel value lives in the parameter
// image, which XG address it has, its range, how its control draws it, how its
// value reads and is written, what follows a write, how it is carried as
// channel messages and what it is called.

#include <cstdint>
#include <string_view>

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

// How a row's value is kept and carried, where it is more than one image byte
// at the row's location.
enum class RowRule : uint8_t {
    Image, // one byte at the row's location
    // Editor state, kept in the selection state and never sent.
    DeviceNumber,
    ScaleNote,    // the note the scale tuning row shows
    CtrlSource,   // the controller source the destination rows show
    EffectBlock,  // the effect block the effect page shows (written by the page)
    FreeElements, // display only: the elements the reserves leave free
    EqBand,       // the band 1..5 the EQ band rows show
    MidiThru,
    CtrlMessages, // send as channel messages instead of parameter changes
    DrumKeyMode,  // the drum-key edit switch
    CtrlWheel,    // the test position of the current part and source
    CtrlTest,     // the controller test switch, toggled by every write
    // Image bytes with a rule of their own.
    EffectType,     // MSB and LSB of the selected block's type
    NoteLimits,     // low and high limit as low + 256 * high, two changes
    Bank,           // a bank-table index, or 256 + a raw MSB; MSB and LSB
    RcvChannel,     // receive channel of the part `run`, whatever the current part
    ElementReserve, // element reserve of the part `run`, kept within the free elements
    MasterTune,     // four nibbles
    Detune,         // two nibbles
    ParamPair,      // two 7-bit bytes, high first
    ScaleTuning,    // the byte of the selected scale note
    ControlDepth,   // the byte of the selected controller source (none for PAT)
};

// How a row's value reads as text (and is typed back in).
enum class ValueText : uint8_t {
    Plain,       // the number, three wide
    EffectParam, // parameter `run` of the selected effect type
    RcvChannel,  // 1..16, +1..+16 on port B, No
    Centred,     // value - 64
    MasterTune,  // cents / 10 around 1024
    PlusOne,     // counted from 1
    Pan,         // L, C, R
    PanRandom,   // as Pan, with 0 as random (63L in the channel-message form)
    DetuneHz,    // Hz around 128
    NoteName,
    KeyAssign,   // SGL, MUL, INS
    Percent,     // (value - 64) x 1.5625 %
    Cents,       // (value - 64) x 150 cents
    Bank,        // the bank's LSB, 64/LSB for the SFX bank
    Decibel,     // value - 64 dB
    EqFrequency, // the EQ frequency table
    EqQ,         // value / 10
    EqShape,     // SHELF, PEAK
    OnOff,       // OFF, ON
    OffOrNumber, // OFF for 0
    Connection,  // INS, SYS
    EffectPart,  // P1.., AD1.., OFF
    InputGain,   // MIC, LINE
};

// What follows a write besides storing and sending it. A control's gesture
// is a run of writes (the steps of a drag) ended by a commit (the release, a
// key step, a typed value); most follow-ups come with each write, some only
// with the commit.
enum class FollowUp : uint8_t {
    None,
    RedrawScaleTuning,    // the scale tuning row shows the newly selected note
    RedrawFreeElements,   // the reserves changed the free elements
    PanelUpdate,          // enabled and shown controls depend on the written value
    PlayControllerTest,   // a controller destination is heard with the test position
    RefreshPartsOnCommit, // the part list and voice list follow the committed voice
};

// How a row's value is carried as channel messages, the form used while
// controller messages are on. The numbers are the MIDI controller, RPN or
// NRPN numbers; the MIDI layer frames them.
enum class ControllerKind : uint8_t {
    None,          // no channel form: nothing is sent
    Cc,            // control change `number`, the value as data
    CcSwitch,      // control change `number`: 127 on, 0 off
    MonoPoly,      // 127 (POLY ON) for a value other than 0, else 126 (MONO ON)
    Rpn,           // RPN `number`/`lsb`, data entry the value
    RpnFineTune,   // as Rpn, the value / 16 (the tune's 1/16 steps)
    RpnBendRange,  // as Rpn, the value above 64; 0 at or below it
    Nrpn,          // NRPN `number`/`lsb`, data entry the value
    NrpnDrumKey,   // NRPN `number` with the drum key as LSB
    BankSelect,    // control changes 0 and 32: the part's bank MSB and LSB
    ProgramChange, // program change, the value as program
};

struct ControllerForm {
    ControllerKind kind = ControllerKind::None;
    uint8_t number = 0; // controller number, or RPN/NRPN MSB
    uint8_t lsb = 0;    // RPN/NRPN LSB

    friend constexpr bool operator==(const ControllerForm&, const ControllerForm&) = default;
};

struct ParamBinding {
    int16_t index;    // the row, or the row it stands in for (wider device number, EQ 2..4)
    int16_t addrMid;  // middle address byte, as a base
    int16_t block;    // BLK_*
    int16_t addrLow;  // low address byte; kNoParam = no parameter
    int16_t size;     // data bytes: 0 (editor state), 1, 2 or 4
    int16_t defValue; // first value a control shows
    int16_t maxValue;
    int16_t minValue;
    int16_t imageOffset; // offset inside the block's image area; kNoStorage = none
    int16_t style;       // control style code
    RowRule rule = RowRule::Image;
    ValueText text = ValueText::Plain;
    int8_t run = -1; // place in a run of rows: effect parameter 0..15, part 0..31
    FollowUp follow = FollowUp::None;
    ControllerForm controller{};
    // The display name within the row's area ("Volume" of "Part 3 Volume");
    // the rows of a run share it. Empty for a row that names nothing.
    std::string_view name{};

    friend constexpr bool operator==(const ParamBinding&, const ParamBinding&) = default;
};

} // namespace ondrix
