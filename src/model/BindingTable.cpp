// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BindingTable.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace ondrix {
namespace {

// How the rows of one table line differ from each other. Runs of rows that
// address consecutive parameters are kept as one line so the table reads like
// the XG address map it mirrors.
enum class Rise {
    None,       // every row of the line is the same
    AddrBy1,    // low address byte and image offset rise by 1 per row
    AddrBy2,    // ... by 2 per row (two-byte parameters)
    DefaultBy1, // the default rises by 1 per row (receive channel = own part)
};

// One line of the table: a single row (first == last) or a run of rows.
// Columns: block, addrMid, addrLow, size, default, max, min, image offset, style.
struct TableLine {
    int first;
    int last;
    int block;
    int mid;
    int low;
    int size;
    int def;
    int max;
    int min;
    int image;
    int style;
    Rise rise;
    RowRule rule;
    ValueText text;
    int run; // first row's place in its run (rising by 1 per row), or -1
    FollowUp follow;
    ControllerForm controller;
    std::string_view name; // the row's display name within its area; a run's rows share it
};

constexpr int NP = kNoParam;   // no XG parameter at this row
constexpr int NS = kNoStorage; // no bytes in the image for this row

constexpr int SYS = BLK_SYSTEM;
constexpr int PRT = BLK_PART;
constexpr int DRM = BLK_DRUM;
constexpr int CTL = BLK_CTRL;
constexpr int EQ = BLK_EQ;
constexpr int EFX = BLK_EFFECT;
constexpr int AD = BLK_AD;
constexpr int SPR = BLK_SPARE;

constexpr Rise R0 = Rise::None;
constexpr Rise R1 = Rise::AddrBy1;
constexpr Rise R2 = Rise::AddrBy2;
constexpr Rise RD = Rise::DefaultBy1;

// Rules (ParamBinding.h).
constexpr RowRule IMG = RowRule::Image;
constexpr RowRule DEV = RowRule::DeviceNumber;
constexpr RowRule SCN = RowRule::ScaleNote;
constexpr RowRule CSR = RowRule::CtrlSource;
constexpr RowRule EBK = RowRule::EffectBlock;
constexpr RowRule FRE = RowRule::FreeElements;
constexpr RowRule EQB = RowRule::EqBand;
constexpr RowRule THR = RowRule::MidiThru;
constexpr RowRule CMS = RowRule::CtrlMessages;
constexpr RowRule DKM = RowRule::DrumKeyMode;
constexpr RowRule ETY = RowRule::EffectType;
constexpr RowRule NLM = RowRule::NoteLimits;
constexpr RowRule BNK = RowRule::Bank;
constexpr RowRule RCH = RowRule::RcvChannel;
constexpr RowRule ERS = RowRule::ElementReserve;
constexpr RowRule MTN = RowRule::MasterTune;
constexpr RowRule DTN = RowRule::Detune;
constexpr RowRule PR7 = RowRule::ParamPair;
constexpr RowRule SCT = RowRule::ScaleTuning;
constexpr RowRule CDP = RowRule::ControlDepth;

// Value texts.
constexpr ValueText PLN = ValueText::Plain;
constexpr ValueText EFP = ValueText::EffectParam;
constexpr ValueText RCV = ValueText::RcvChannel;
constexpr ValueText CTR = ValueText::Centred;
constexpr ValueText TUN = ValueText::MasterTune;
constexpr ValueText P1 = ValueText::PlusOne;
constexpr ValueText PAN = ValueText::Pan;
constexpr ValueText PNR = ValueText::PanRandom;
constexpr ValueText HZ = ValueText::DetuneHz;
constexpr ValueText NTE = ValueText::NoteName;
constexpr ValueText KAS = ValueText::KeyAssign;
constexpr ValueText PCT = ValueText::Percent;
constexpr ValueText CNT = ValueText::Cents;
constexpr ValueText BKT = ValueText::Bank;
constexpr ValueText DB = ValueText::Decibel;
constexpr ValueText EQF = ValueText::EqFrequency;
constexpr ValueText EQQ = ValueText::EqQ;
constexpr ValueText SHP = ValueText::EqShape;
constexpr ValueText ONF = ValueText::OnOff;
constexpr ValueText OFN = ValueText::OffOrNumber;
constexpr ValueText CON = ValueText::Connection;
constexpr ValueText EPT = ValueText::EffectPart;
constexpr ValueText MIC = ValueText::InputGain;

// Follow-ups.
constexpr FollowUp NOF = FollowUp::None;
constexpr FollowUp RST = FollowUp::RedrawScaleTuning;
constexpr FollowUp RFR = FollowUp::RedrawFreeElements;
constexpr FollowUp UPD = FollowUp::PanelUpdate;
constexpr FollowUp TST = FollowUp::PlayControllerTest;
constexpr FollowUp RPC = FollowUp::RefreshPartsOnCommit;

// Channel-message forms: controller numbers, RPN and NRPN numbers.
constexpr uint8_t FormNumber(int v) {
    return static_cast<uint8_t>(v);
}
constexpr ControllerForm NC{};
constexpr ControllerForm CC(int number) {
    return {ControllerKind::Cc, FormNumber(number), 0};
}
constexpr ControllerForm CSW(int number) {
    return {ControllerKind::CcSwitch, FormNumber(number), 0};
}
constexpr ControllerForm RPN(int msb, int lsb) {
    return {ControllerKind::Rpn, FormNumber(msb), FormNumber(lsb)};
}
constexpr ControllerForm RPT(int msb, int lsb) {
    return {ControllerKind::RpnFineTune, FormNumber(msb), FormNumber(lsb)};
}
constexpr ControllerForm RPB(int msb, int lsb) {
    return {ControllerKind::RpnBendRange, FormNumber(msb), FormNumber(lsb)};
}
constexpr ControllerForm NRP(int msb, int lsb) {
    return {ControllerKind::Nrpn, FormNumber(msb), FormNumber(lsb)};
}
constexpr ControllerForm NRK(int msb) {
    return {ControllerKind::NrpnDrumKey, FormNumber(msb), 0};
}
constexpr ControllerForm MOP{ControllerKind::MonoPoly, 0, 0};
constexpr ControllerForm BKS{ControllerKind::BankSelect, 0, 0};
constexpr ControllerForm PGC{ControllerKind::ProgramChange, 0, 0};

constexpr std::string_view NN{}; // a row without a display name of its own

// clang-format off
constexpr TableLine kLines[] = {
    // first last blk   mid   low  sz   def   max min image st  rise rule text run follow form name
    {  0,   0, SYS, 0x00, 0x04, 1,  127,  127,  0,   4, 3, R0, IMG, PLN, -1, NOF, NC, "Master Volume"},
    {  1,   1, SYS, 0x00, 0x05, 1,    0,  127,  1,   5, 3, R0, IMG, PLN, -1, NOF, NC, "Master Attenuator"},
    {  2,   2, SYS, 0x00, 0x00, 4, 1024, 2047,  0,   0, 3, R0, MTN, TUN, -1, NOF, RPT(0, 1), "Master Tune"}, // Master Tune (four nibbles)
    {  3,   3, SYS, 0x00, 0x06, 1,   64,   88, 40,   6, 3, R0, IMG, CTR, -1, NOF, RPN(0, 2), "Transpose"},
    {  4,   4, SYS, 0x00, 0x00, 0,   15,   15,  0,  NS, 3, R0, DEV, P1, -1, NOF, NC, "Device Number"}, // device number (editor setting)
    {  5,   5, SYS, 0x00, 0x00, 0,   17,   31,  0,  NS, 3, R0, DEV, P1, -1, NOF, NC, "Device Number"}, // device number, wider range
    {  6,   6, EFX, 0x01, 0x0C, 1,   64,  127,  0,  19, 3, R0, IMG, PLN, -1, NOF, NC, "Reverb Return"},
    {  7,   7, EFX, 0x01, 0x0D, 1,   64,  127,  0,  20, 3, R0, IMG, PAN, -1, NOF, NC, "Reverb Pan"},
    {  8,   9, EFX, 0x01, 0x0D, 1,   64,  127,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // empty reverb slots
    { 10,  10, EFX, 0x01, 0x0D, 1,    0,    1,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // empty reverb slot
    { 11,  12, EFX, 0x01, 0x0D, 1,   64,  127,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // empty reverb slots
    { 13,  22, EFX, 0x01, 0x02, 1,    0,  127,  0,   9, 3, R1, IMG, EFP,  0, NOF, NC, "Reverb Parameter"}, // Reverb Parameter 1-10
    { 23,  28, EFX, 0x01, 0x10, 1,    0,  127,  0,  21, 3, R1, IMG, EFP, 10, NOF, NC, "Reverb Parameter"}, // Reverb Parameter 11-16
    { 29,  29, PRT, 0x00, 0x0B, 1,  100,  127,  0,  11, 3, R0, IMG, PLN, -1, NOF, CC(7), "Volume"},
    { 30,  30, PRT, 0x00, 0x09, 2,  128,  255,  0,   9, 3, R0, DTN, HZ, -1, NOF, NC, "Detune"}, // Detune (two nibbles)
    { 31,  31, PRT, 0x00, 0x08, 1,   64,   88, 40,   8, 3, R0, IMG, CTR, -1, NOF, NC, "Note Shift"},
    { 32,  32, PRT, 0x00, 0x0E, 1,   64,  127,  0,  14, 3, R0, IMG, PNR, -1, NOF, CC(10), "Pan"},
    { 33,  33, PRT, 0x00, 0x0C, 1,   64,  127,  0,  12, 3, R0, IMG, PLN, -1, NOF, NC, "Velocity Sense Depth"},
    { 34,  34, PRT, 0x00, 0x0D, 1,   64,  127,  0,  13, 3, R0, IMG, PLN, -1, NOF, NC, "Velocity Sense Offset"},
    { 35,  35, PRT, 0x00, 0x15, 1,   64,  127,  0,  21, 3, R0, IMG, CTR, -1, NOF, NRP(1, 8), "Vibrato Rate"},
    { 36,  36, PRT, 0x00, 0x16, 1,   64,  127,  0,  22, 3, R0, IMG, CTR, -1, NOF, NRP(1, 9), "Vibrato Depth"},
    { 37,  37, PRT, 0x00, 0x17, 1,   64,  127,  0,  23, 3, R0, IMG, CTR, -1, NOF, NRP(1, 10), "Vibrato Delay"},
    { 38,  38, PRT, 0x00, 0x19, 1,   64,  127,  0,  25, 3, R0, IMG, CTR, -1, NOF, CC(71), "Filter Resonance"},
    { 39,  39, PRT, 0x00, 0x18, 1,   64,  127,  0,  24, 3, R0, IMG, CTR, -1, NOF, CC(74), "Filter Cutoff Frequency"},
    { 40,  40, PRT, 0x00, 0x13, 1,   40,  127,  0,  19, 3, R0, IMG, PLN, -1, NOF, CC(91), "Reverb Send"},
    { 41,  41, PRT, 0x00, 0x12, 1,    0,  127,  0,  18, 3, R0, IMG, PLN, -1, NOF, CC(93), "Chorus Send"},
    { 42,  42, PRT, 0x00, 0x14, 1,    0,  127,  0,  20, 3, R0, IMG, PLN, -1, NOF, CC(94), "Variation Send"},
    { 43,  43, PRT, 0x00, 0x11, 1,    0,  127,  0,  17, 3, R0, IMG, PLN, -1, NOF, NC, "Dry Level"},
    { 44,  44, PRT, 0x00, 0x41, 1,    0,   11,  0,  NS, 1, R0, SCN, NTE, -1, RST, NC, "Scale Tuning Note"}, // scale-tuning note selector
    { 45,  45, PRT, 0x00, 0x41, 1,    0,  127,  0,  58, 1, R0, SCT, CTR, -1, NOF, NC, "Scale Tuning"}, // Scale Tuning, selected note
    { 46,  46, PRT, 0x00, 0x06, 1,    1,    2,  0,   6, 1, R0, IMG, KAS, -1, NOF, NC, "Same Note Key On Assign"}, // Same Note Number Key On Assign
    { 47,  47, PRT, 0x00, 0x68, 1,   64,  127,  0,  97, 1, R0, IMG, PLN, -1, NOF, CC(5), "Portamento Time"},
    { 48,  48, PRT, 0x00, 0x67, 1,    0,    1,  0,  96, 4, R0, IMG, PLN, -1, NOF, CSW(65), "Portamento Switch"},
    { 49,  49, CTL, 0x00, 0x1D, 1,   64,   88, 40,  29, 3, R0, IMG, CTR, -1, TST, RPB(0, 0), "Pitch Control"},
    { 50,  50, CTL, 0x00, 0x1F, 1,   64,  127,  0,  31, 3, R0, IMG, PCT, -1, TST, NC, "Amplitude Control"},
    { 51,  51, CTL, 0x00, 0x1E, 1,   64,  127,  0,  30, 3, R0, IMG, CNT, -1, TST, NC, "Filter Control"},
    { 52,  52, CTL, 0x00, 0x20, 1,   10,  127,  0,  32, 3, R0, IMG, PLN, -1, TST, NC, "LFO PMod Depth"},
    { 53,  53, CTL, 0x00, 0x22, 1,    0,  127,  0,  34, 3, R0, IMG, PLN, -1, TST, NC, "LFO AMod Depth"},
    { 54,  54, CTL, 0x00, 0x21, 1,    0,  127,  0,  33, 3, R0, IMG, PLN, -1, TST, NC, "LFO FMod Depth"},
    { 55,  55, PRT, 0x00, 0x59, 1,   16,  127,  0,  82, 3, R0, IMG, PLN, -1, NOF, NC, "AC1 Controller Number"},
    { 56,  56, PRT, 0x00, 0x60, 1,   17,  127,  0,  89, 3, R0, IMG, PLN, -1, NOF, NC, "AC2 Controller Number"},
    { 57,  57, CTL, 0x00, 0x00, 0,    0,    5,  0,  NS, 8, R0, CSR, PLN, -1, NOF, NC, "Controller Source"}, // controller-source selector
    { 58,  58, EFX, 0x00, 0x00, 0,    0,    0,  0,  NS, 8, R0, EBK, PLN, -1, NOF, NC, "Effect Block"}, // effect-block selector
    { 59,  59, EFX, 0x01, 0x00, 2,    0,   13,  1,   7, 8, R0, ETY, PLN, -1, NOF, NC, "Type"}, // Effect Type (MSB, LSB)
    { 60,  60, PRT, 0x00, 0x30, 1,    1,    1,  0,  41, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Pitch Bend"},
    { 61,  61, PRT, 0x00, 0x31, 1,    1,    1,  0,  42, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Channel Aftertouch"},
    { 62,  62, PRT, 0x00, 0x32, 1,    1,    1,  0,  43, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Program Change"},
    { 63,  63, PRT, 0x00, 0x33, 1,    1,    1,  0,  44, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Control Change"},
    { 64,  64, PRT, 0x00, 0x34, 1,    1,    1,  0,  45, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Poly Aftertouch"},
    { 65,  65, PRT, 0x00, 0x35, 1,    1,    1,  0,  46, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Note Message"},
    { 66,  66, PRT, 0x00, 0x36, 1,    1,    1,  0,  47, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv RPN"},
    { 67,  67, PRT, 0x00, 0x37, 1,    1,    1,  0,  48, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv NRPN"},
    { 68,  68, PRT, 0x00, 0x38, 1,    1,    1,  0,  49, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Modulation"},
    { 69,  69, PRT, 0x00, 0x39, 1,    1,    1,  0,  50, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Volume"},
    { 70,  70, PRT, 0x00, 0x3A, 1,    1,    1,  0,  51, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Pan"},
    { 71,  71, PRT, 0x00, 0x3B, 1,    1,    1,  0,  52, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Expression"},
    { 72,  72, PRT, 0x00, 0x3C, 1,    1,    1,  0,  53, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Hold 1"},
    { 73,  73, PRT, 0x00, 0x3D, 1,    1,    1,  0,  54, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Portamento"},
    { 74,  74, PRT, 0x00, 0x3E, 1,    1,    1,  0,  55, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Sostenuto"},
    { 75,  75, PRT, 0x00, 0x3F, 1,    1,    1,  0,  56, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Soft Pedal"},
    { 76,  76, PRT, 0x00, 0x40, 1,    1,    1,  0,  57, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Bank Select"},
    { 77,  77, PRT, 0x00, 0x05, 1,    1,    1,  0,   5, 4, R0, IMG, PLN, -1, NOF, MOP, "Mono/Poly Mode"},
    { 78,  78, PRT, 0x00, 0x0F, 1,  127,  127,  0,  15, 5, R0, NLM, PLN, -1, NOF, NC, "Note Limit"}, // Note Limit Low and High
    { 79, 110, PRT, 0x00, 0x04, 1,    0,   32,  0,   4, 9, RD, RCH, RCV,  0, NOF, NC, "Rcv Channel"}, // Rcv Channel, parts 1-32
    {111, 142, PRT, 0x00, 0x00, 1,    2,   32,  0,   0, 9, R0, ERS, PLN,  0, RFR, NC, "Element Reserve"}, // Element Reserve, parts 1-32
    {143, 143, PRT, 0x00, 0x00, 1,    2,   32,  0,   0, 9, R0, FRE, PLN, -1, NOF, NC, NN}, // free elements (display only)
    {144, 144, PRT, 0x00, 0x1A, 1,   64,  127,  0,  26, 5, R0, IMG, PLN, -1, NOF, CC(73), "EG Attack Time"},
    {145, 145, PRT, 0x00, 0x1B, 1,   64,  127,  0,  27, 5, R0, IMG, PLN, -1, NOF, NRP(1, 100), "EG Decay Time"},
    {146, 146, PRT, 0x00, 0x1C, 1,   64,  127,  0,  28, 5, R0, IMG, PLN, -1, NOF, CC(72), "EG Release Time"},
    {147, 147, PRT, 0x00, 0x01, 1,    0,   44,  0,   1, 1, R0, BNK, BKT, -1, NOF, BKS, NN}, // bank, as a bank-table index
    {148, 148, PRT, 0x00, 0x03, 1,    0,  127,  0,   3, 1, R0, IMG, P1, -1, RPC, PGC, "Program Number"},
    {149, 149, PRT, 0x00, 0x07, 1,    0,    4,  0,   7, 0, R0, IMG, PLN, -1, NOF, NC, "Part Mode"},
    {150, 150, PRT, 0x00, 0x69, 1,   64,  127,  0,  98, 5, R0, IMG, PLN, -1, NOF, NC, "Pitch EG Initial Level"},
    {151, 151, PRT, 0x00, 0x6A, 1,   64,  127,  0,  99, 5, R0, IMG, PLN, -1, NOF, NC, "Pitch EG Attack Time"},
    {152, 152, PRT, 0x00, 0x6B, 1,   64,  127,  0, 100, 5, R0, IMG, PLN, -1, NOF, NC, "Pitch EG Release Level"},
    {153, 153, PRT, 0x00, 0x6C, 1,   64,  127,  0, 101, 5, R0, IMG, PLN, -1, NOF, NC, "Pitch EG Release Time"},
    {154, 154, PRT, 0x00, 0x6E, 1,   64,  127,  1, 103, 1, R0, IMG, PLN, -1, NOF, NC, "Velocity Limit High"},
    {155, 155, PRT, 0x00, 0x6D, 1,   64,  127,  1, 102, 1, R0, IMG, PLN, -1, NOF, NC, "Velocity Limit Low"},
    {156, 156,  EQ, 0x40, 0x00, 1,    0,    4,  0,  87, 8, R0, IMG, PLN, -1, NOF, NC, "EQ Type"},
    {157, 157,  EQ, 0x40, 0x00, 0,    1,    5,  1,   0, 3, R0, EQB, PLN, -1, NOF, NC, "EQ Band"}, // EQ band selector 1..5
    {158, 158,  EQ, 0x40, 0x01, 1,   64,   76, 52,  88, 3, R0, IMG, DB, -1, NOF, NC, "Gain"}, // EQ Gain
    {159, 159,  EQ, 0x40, 0x02, 1,   64,   40,  4,  89, 3, R0, IMG, EQF, -1, NOF, NC, "Frequency"}, // EQ Frequency, band 1
    {160, 160,  EQ, 0x40, 0x03, 1,    7,  120,  1,  90, 3, R0, IMG, EQQ, -1, NOF, NC, "Q"}, // EQ Q
    {161, 161,  EQ, 0x40, 0x04, 1,    0,    1,  0,  91, 3, R0, IMG, SHP, -1, NOF, NC, "Shape"}, // EQ Shape
    {162, 162, PRT, 0x00, 0x01, 1,    0,  127,  0,   1, 0, R0, IMG, PLN, -1, NOF, NC, "Bank Select MSB"}, // Bank Select MSB, raw
    {163, 163, SYS, 0x00, 0x00, 0,   32,    1,  0,  NS, 4, R0, THR, PLN, -1, NOF, NC, "MIDI Thru"}, // MIDI thru switch
    {164, 164, SYS, 0x00, 0x00, 0,    0,    0,  0,  NS, 0, R0, CMS, PLN, -1, UPD, NC, "Controller Messages"}, // controller-message switch
    {165, 165, SYS, 0x00, 0x00, 0,    0,    0,  0,  NS, 0, R0, DKM, PLN, -1, NOF, NC, "Drum Key Edit"}, // drum-key edit switch
    {166, 166,  EQ, 0x40, 0x02, 1,   64,   54, 14,  89, 3, R0, IMG, EQF, -1, NOF, NC, "Frequency"}, // EQ Frequency, bands 2-4
    {167, 167,  EQ, 0x40, 0x02, 1,   64,   58, 28,  89, 3, R0, IMG, EQF, -1, NOF, NC, "Frequency"}, // EQ Frequency, band 5
    {168, 168, DRM, 0x00, 0x02, 1,   64,  127,  0,   2, 3, R0, IMG, PLN, -1, NOF, NRK(26), "Level"}, // Drum Level
    {169, 169, DRM, 0x00, 0x01, 1,   64,  127,  0,   1, 3, R0, IMG, CTR, -1, NOF, NRK(25), "Pitch Fine"}, // Drum Pitch Fine
    {170, 170, DRM, 0x00, 0x00, 1,   64,  127,  0,   0, 3, R0, IMG, CTR, -1, NOF, NRK(24), "Pitch Coarse"}, // Drum Pitch Coarse
    {171, 171, DRM, 0x00, 0x04, 1,   64,  127,  0,   4, 3, R0, IMG, PNR, -1, NOF, NRK(28), "Pan"}, // Drum Pan
    {172, 172, DRM, 0x00, 0x0A, 1,    1,    1,  0,  10, 3, R0, IMG, ONF, -1, NOF, NC, "Rcv Note On"}, // Drum Rcv Note On
    {173, 173, DRM, 0x00, 0x09, 1,    1,    1,  0,   9, 3, R0, IMG, ONF, -1, NOF, NC, "Rcv Note Off"}, // Drum Rcv Note Off
    {174, 176, DRM, 0x00,   NP, 1,   64,  127,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // no parameter
    {177, 177, DRM, 0x00, 0x0C, 1,   64,  127,  0,  12, 3, R0, IMG, CTR, -1, NOF, NRK(21), "Filter Resonance"}, // Drum Filter Resonance
    {178, 178, DRM, 0x00, 0x0B, 1,   64,  127,  0,  11, 3, R0, IMG, CTR, -1, NOF, NRK(20), "Filter Cutoff Frequency"}, // Drum Filter Cutoff Frequency
    {179, 179, DRM, 0x00, 0x05, 1,   40,  127,  0,   5, 3, R0, IMG, PLN, -1, NOF, NRK(29), "Reverb Send"}, // Drum Reverb Send
    {180, 180, DRM, 0x00, 0x06, 1,    0,  127,  0,   6, 3, R0, IMG, PLN, -1, NOF, NRK(30), "Chorus Send"}, // Drum Chorus Send
    {181, 181, DRM, 0x00, 0x07, 1,    0,  127,  0,   7, 3, R0, IMG, PLN, -1, NOF, NRK(31), "Variation Send"}, // Drum Variation Send
    {182, 182, DRM, 0x00,   NP, 1,    0,  127,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // no parameter
    {183, 183, DRM, 0x00,   NP, 1,    0,   11,  0,  NS, 1, R0, IMG, PLN, -1, NOF, NC, NN}, // no parameter
    {184, 184, DRM, 0x00,   NP, 1,    0,  127,  0,  NS, 1, R0, IMG, PLN, -1, NOF, NC, NN}, // no parameter
    {185, 185, DRM, 0x00, 0x08, 1,    0,    1,  0,   8, 1, R0, IMG, KAS, -1, NOF, NC, "Key Assign"}, // Drum Key Assign
    {186, 186, DRM, 0x00, 0x03, 1,    0,  127,  0,   3, 1, R0, IMG, OFN, -1, NOF, NC, "Alternate Group"}, // Drum Alternate Group
    {187, 187, DRM, 0x00,   NP, 1,    0,    1,  0,  NS, 4, R0, IMG, PLN, -1, NOF, NC, NN}, // no parameter
    {188, 188, DRM, 0x00, 0x0D, 1,   64,  127,  0,  13, 5, R0, IMG, PLN, -1, NOF, NRK(22), "EG Attack"}, // Drum EG Attack
    {189, 189, DRM, 0x00, 0x0E, 1,   64,  127,  0,  14, 5, R0, IMG, PLN, -1, NOF, NRK(23), "EG Decay 1"}, // Drum EG Decay 1
    {190, 190, DRM, 0x00, 0x0F, 1,   64,  127,  0,  15, 5, R0, IMG, PLN, -1, NOF, NC, "EG Decay 2"}, // Drum EG Decay 2
    {191, 191, EFX, 0x01, 0x2C, 1,   64,  127,  0,  39, 3, R0, IMG, PLN, -1, NOF, NC, "Chorus Return"},
    {192, 192, EFX, 0x01, 0x2D, 1,   64,  127,  0,  40, 3, R0, IMG, PAN, -1, NOF, NC, "Chorus Pan"},
    {193, 193, EFX, 0x01, 0x2E, 1,   64,  127,  0,  41, 3, R0, IMG, PLN, -1, NOF, NC, "Send Chorus To Reverb"},
    {194, 194, EFX, 0x01, 0x2E, 1,   64,  127,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // empty chorus slot
    {195, 195, EFX, 0x01, 0x2E, 1,    0,    1,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // empty chorus slot
    {196, 197, EFX, 0x01, 0x2E, 1,   64,  127,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // empty chorus slots
    {198, 207, EFX, 0x01, 0x22, 1,    0,  127,  0,  29, 3, R1, IMG, EFP,  0, NOF, NC, "Chorus Parameter"}, // Chorus Parameter 1-10
    {208, 213, EFX, 0x01, 0x30, 1,    0,  127,  0,  42, 3, R1, IMG, EFP, 10, NOF, NC, "Chorus Parameter"}, // Chorus Parameter 11-16
    {214, 214, EFX, 0x01, 0x56, 1,   64,  127,  0,  70, 3, R0, IMG, PLN, -1, NOF, NC, "Variation Return"},
    {215, 215, EFX, 0x01, 0x57, 1,   64,  127,  0,  71, 3, R0, IMG, PAN, -1, NOF, NC, "Variation Pan"},
    {216, 216, EFX, 0x01, 0x58, 1,   64,  127,  0,  72, 3, R0, IMG, PLN, -1, NOF, NC, "Send Variation To Reverb"},
    {217, 217, EFX, 0x01, 0x59, 1,   64,  127,  0,  73, 3, R0, IMG, PLN, -1, NOF, NC, "Send Variation To Chorus"},
    {218, 218, EFX, 0x01, 0x5A, 1,    0,    1,  0,  74, 3, R0, IMG, CON, -1, UPD, NC, "Variation Connection"},
    {219, 219, EFX, 0x01, 0x5B, 1,   64,  127,  0,  75, 3, R0, IMG, EPT, -1, NOF, NC, "Variation Part"},
    {220, 220, EFX, 0x01, 0x5C, 1,   64,  127,  0,  76, 3, R0, CDP, CTR, -1, NOF, NC, "Control Depth"}, // Variation control depth
    {221, 230, EFX, 0x01, 0x42, 2,    0,  127,  0,  50, 3, R2, PR7, EFP,  0, NOF, NC, "Variation Parameter"}, // Variation Parameter 1-10
    {231, 236, EFX, 0x01, 0x70, 1,    0,  127,  0,  81, 3, R1, IMG, EFP, 10, NOF, NC, "Variation Parameter"}, // Variation Parameter 11-16
    {237, 240, EFX, 0x00, 0x00, 1,   64,  127,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // empty insertion slots
    {241, 241, EFX, 0x00, 0x00, 1,    0,    1,  0,  NS, 3, R0, IMG, PLN, -1, NOF, NC, NN}, // empty insertion slot
    {242, 242, EFX, 0x00, 0x0C, 1,   64,  127,  0, 120, 3, R0, IMG, EPT, -1, NOF, NC, "Insertion Part"},
    {243, 243, EFX, 0x00, 0x0D, 1,   64,  127,  0, 121, 3, R0, CDP, CTR, -1, NOF, NC, "Control Depth"}, // Insertion control depth
    {244, 253, EFX, 0x00, 0x02, 1,    0,  127,  0, 110, 3, R1, IMG, EFP,  0, NOF, NC, "Insertion Parameter"}, // Insertion Parameter 1-10
    {254, 259, EFX, 0x00, 0x20, 1,    0,  127,  0, 126, 3, R1, IMG, EFP, 10, NOF, NC, "Insertion Parameter"}, // Insertion Parameter 11-16
    {260, 260,  AD, 0x00, 0x0B, 1,   64,  127,  0,  11, 3, R0, IMG, PLN, -1, NOF, NC, "Volume"}, // A/D Volume
    {261, 261,  AD, 0x00, 0x0E, 1,   64,  127,  1,  14, 3, R0, IMG, PAN, -1, NOF, NC, "Pan"}, // A/D Pan
    {262, 262,  AD, 0x00, 0x13, 1,   64,  127,  0,  19, 3, R0, IMG, PLN, -1, NOF, NC, "Reverb Send"}, // A/D Reverb Send
    {263, 263,  AD, 0x00, 0x12, 1,    0,  127,  0,  18, 3, R0, IMG, PLN, -1, NOF, NC, "Chorus Send"}, // A/D Chorus Send
    {264, 264,  AD, 0x00, 0x14, 1,    0,  127,  0,  20, 3, R0, IMG, PLN, -1, NOF, NC, "Variation Send"}, // A/D Variation Send
    {265, 265,  AD, 0x00, 0x11, 1,  127,  127,  0,  17, 3, R0, IMG, PLN, -1, NOF, NC, "Dry Level"}, // A/D Dry Level
    {266, 266,  AD, 0x00, 0x04, 1,  127,  127,  0,   4, 1, R0, IMG, RCV, -1, NOF, NC, "Rcv Channel"}, // A/D Rcv Channel
    {267, 267,  AD, 0x00, 0x59, 1,   16,   95,  0,  62, 1, R0, IMG, PLN, -1, NOF, NC, "AC1 Controller Number"}, // A/D AC1 Controller Number
    {268, 268,  AD, 0x00, 0x60, 1,   17,   95,  0,  69, 1, R0, IMG, PLN, -1, NOF, NC, "AC2 Controller Number"}, // A/D AC2 Controller Number
    {269, 269,  AD, 0x00, 0x00, 1,    0,    1,  0,   0, 3, R0, IMG, MIC, -1, NOF, NC, "Input Gain"}, // A/D Input Gain
    {270, 270,  AD, 0x00, 0x32, 1,    1,    1,  0,  23, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Program Change"}, // A/D Rcv Program Change
    {271, 271,  AD, 0x00, 0x33, 1,    1,    1,  0,  24, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Control Change"}, // A/D Rcv Control Change
    {272, 272,  AD, 0x00, 0x39, 1,    1,    1,  0,  30, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Volume"}, // A/D Rcv Volume
    {273, 273,  AD, 0x00, 0x3A, 1,    1,    1,  0,  31, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Pan"}, // A/D Rcv Pan
    {274, 274,  AD, 0x00, 0x3B, 1,    1,    1,  0,  32, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Expression"}, // A/D Rcv Expression
    {275, 275,  AD, 0x00, 0x40, 1,    1,    1,  0,  37, 4, R0, IMG, PLN, -1, NOF, NC, "Rcv Bank Select"}, // A/D Rcv Bank Select
    {276, 277, SPR, 0x00, 0x26, 1,    0,  127,  0, 131, 4, R0, IMG, PLN, -1, NOF, NC, NN}, // spare, bound to no control
    {278, 281, SPR, 0x00, 0x26, 1,    0,  127,  0, 131, 2, R0, IMG, PLN, -1, NOF, NC, NN}, // spare, bound to no control
};

// The two rows that live outside the table.
constexpr ParamBinding kCtrlWheelRow{kRowCtrlWheel, 0x00, BLK_CTRL, 0x00, 1,  64, 127, 0, 0, 0,
                                     RowRule::CtrlWheel, PLN, -1, NOF, NC, NN};
constexpr ParamBinding kCtrlTestRow {kRowCtrlTest,  0x00, BLK_CTRL, 0x00, 1, 127, 127, 0, 0, 0,
                                     RowRule::CtrlTest, PLN, -1, NOF, NC, NN};
// clang-format on

// Rows that stand in for another row with their own range: the value access
// treats them as the row named by `index`.
struct IndexAlias {
    int row;
    int index;
};
constexpr IndexAlias kIndexAliases[] = {{kRowDeviceNumberWide, kRowDeviceNumber},
                                        {kRowEqMidFrequency, kRowEqFrequency},
                                        {kRowEqHighFrequency, kRowEqFrequency}};

constexpr int IndexOfRow(int row) {
    for (const auto& a : kIndexAliases)
        if (a.row == row) return a.index;
    return row;
}

constexpr int16_t W(int v) {
    return static_cast<int16_t>(v);
}

constexpr ParamBinding ExpandRow(const TableLine& l, int row) {
    const int k = row - l.first;
    int low = l.low;
    int image = l.image;
    int def = l.def;
    const int run = l.run >= 0 ? l.run + k : -1;
    switch (l.rise) {
    case Rise::None:
        break;
    case Rise::AddrBy1:
        low += k;
        image += k;
        break;
    case Rise::AddrBy2:
        low += 2 * k;
        image += 2 * k;
        break;
    case Rise::DefaultBy1:
        def += k;
        break;
    }
    return {W(IndexOfRow(row)),
            W(l.mid),
            W(l.block),
            W(low),
            W(l.size),
            W(def),
            W(l.max),
            W(l.min),
            W(image),
            W(l.style),
            l.rule,
            l.text,
            static_cast<int8_t>(run),
            l.follow,
            l.controller,
            l.name};
}

// The lines must list rows 0..281 in order, each exactly once, and a rising
// run must not start from a missing parameter or missing storage.
constexpr bool LinesAreWellFormed() {
    int next = 0;
    for (const auto& l : kLines) {
        if (l.first != next || l.last < l.first) return false;
        const bool addrRises = l.rise == Rise::AddrBy1 || l.rise == Rise::AddrBy2;
        if (addrRises && (l.low == NP || l.image == NS)) return false;
        next = l.last + 1;
    }
    return next == kBindingTableRows;
}
static_assert(LinesAreWellFormed(), "binding table lines must cover rows 0..281 once, in order");

constexpr std::array<ParamBinding, kBindingTableRows> BuildTable() {
    std::array<ParamBinding, kBindingTableRows> table{};
    for (const auto& l : kLines)
        for (int row = l.first; row <= l.last; ++row) table[row] = ExpandRow(l, row);
    return table;
}

constexpr std::array<ParamBinding, kBindingTableRows> kTable = BuildTable();

} // namespace

bool IsBindingRow(int row) {
    return (row >= 0 && row < kBindingTableRows) || row == kRowCtrlWheel || row == kRowCtrlTest;
}

std::optional<ParamBinding> FindBinding(int row) {
    if (row >= 0 && row < kBindingTableRows) return kTable[row];
    if (row == kRowCtrlWheel) return kCtrlWheelRow;
    if (row == kRowCtrlTest) return kCtrlTestRow;
    return std::nullopt;
}

ParamBinding LookupBinding(int row) {
    if (auto binding = FindBinding(row)) return *binding;
    std::fprintf(stderr, "ondrix: no binding row %d\n", row);
    std::abort();
}

} // namespace ondrix
