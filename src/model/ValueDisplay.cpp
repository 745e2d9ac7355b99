// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ValueDisplay.h"

#include "model/BindingTable.h"
#include "model/EffectTypes.h"
#include "model/ValueTables.h"
#include "model/SynthModels.h"
#include "model/VoiceTables.h"

#include <cstdio>

namespace ondrix {
namespace {

// printf into a string; every text the knobs show fits in 19 characters.
template <typename... Args> std::string Fmt(const char* format, Args... args) {
    // The 20 bytes hold 19 characters and the terminator. snprintf cuts a longer text at that size
    // instead of writing past the buffer, so a new format that can grow wider loses its tail here.
    char buf[20];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// The width of 3 is a minimum that pads on the left: 5 gives "  5", while 1024 is still written
// out in full.
std::string Plain(int v) { return Fmt("%3d", v); }

// Two-sided texts like "D=W", "D12", "W63" around the centre 64.
std::string Balance(int v, const char* centre, const char* low, const char* high) {
    // The centre is taken out first, so neither side ever prints a distance of 0. With "D" and
    // "W", 63 gives "D 1", 0 gives "D64" and 127 gives "W63".
    if (v == 64) return centre;
    return v < 64 ? Fmt("%s%2d", low, 64 - v) : Fmt("%s%2d", high, v - 64);
}

// Channels count from 0 in the value and from 1 in the text. 0 gives " 1", 15 gives "16", and with
// a second port 16 gives "+ 1" and 31 gives "+16". Without that port 16..31 falls through to "No",
// as do values from 32 up.
std::string ReceiveChannel(int v, int synthFamily) {
    if (v < 16) return Fmt("%2d", v + 1);
    if (v < 32 && SynthFor(synthFamily, MODEL_MU).secondPort) return Fmt("%s%2d", "+", v - 15);
    return "No";
}

// 127 has to be tested before the ranges, or it would come out as "AD64". 0 gives "P1", 63 gives
// "P64" and 64 gives "AD1".
std::string EffectPart(int v) {
    if (v == 127) return "OFF";
    return v < 64 ? Fmt("%s%d", "P", v + 1) : Fmt("%s%d", "AD", v - 63);
}

// The value is a row index in the bank table, not a bank number: index 2 is the row with LSB 3 and
// shows "  3". The range test comes first because Bank() throws on an index outside the table;
// such a value is shown as the plain number.
std::string BankText(int v) {
    if (v < 0 || v >= kBanks) return Plain(v);
    const int lsb = Bank(v).lsb;
    return v == kSfxBank ? Fmt("64/%d", lsb) : Fmt("%3d", lsb);
}

// Parameter n of the effect type selected for the current block.
std::string EffectParamText(int n, int v, const ValueDisplayContext& ctx) {
    // A negative or too large selectedTypeRow falls back to the block's first type, so the block
    // needs at least one type. n is used as an index without a check and must lie inside the
    // parameter set of the chosen type.
    const EffectBlockRow& block = EffectBlock(ctx.effectBlock);
    const std::size_t row =
        ctx.selectedTypeRow >= 0 && static_cast<std::size_t>(ctx.selectedTypeRow) < block.types.size()
            ? static_cast<std::size_t>(ctx.selectedTypeRow)
            : 0;
    const EffectParamInfo& info = ParamSet(block.types[row].paramSet)[static_cast<std::size_t>(n)];
    return EffectText(info.kind, v);
}

} // namespace

// The left side reaches one step further than the right: 0 gives "64L", 63 gives " 1L", 65 gives "
// 1R" and 127 gives "63R".
std::string PanText(int v) {
    if (v == 64) return "C";
    return v < 64 ? Fmt("%2d%s", 64 - v, "L") : Fmt("%2d%s", v - 64, "R");
}

// Kinds without a case, 0 among them, show the plain number. The offsets set where zero lies:
// kinds 7, 8 and 15 read zero at 64, so 63 is "-3" in kind 15, while kinds 19 and 20 read zero at
// 127 and show 0 as "-127dB". Kind 6 counts in tenths, so 15 is "1.5".
std::string EffectText(int kind, int v) {
    switch (kind) {
    case 1: return TableText(ValueTable::ReverbTime, v);
    case 2: return TableText(ValueTable::DelayTime200, v);
    case 3: return TableText(ValueTable::EqFrequency, v);
    case 4: return Balance(v, "D=W", "D", "W");
    case 5: return Balance(v, "E=R", "E", "R");
    case 6: return Fmt("%3.1f", v / 10.0);
    case 7: return Fmt("%3d", v - 64);
    case 8: return Fmt("%3d%s", v - 64, "dB");
    case 9: return v == 0 ? "L" : v == 1 ? "R" : "L+R";
    case 10: return v == 0 ? "A" : "B";
    case 11: return TableText(ValueTable::RoomSize, v);
    case 12: return TableText(ValueTable::ReflectionType, v);
    case 13: return TableText(ValueTable::DelayTime400, v);
    case 14: return v == 0 ? "M" : "S";
    case 15: return Fmt("%3d", (v - 64) * 3);
    case 16: return TableText(ValueTable::PhaseMode, v);
    case 17: return TableText(ValueTable::AmpType, v);
    case 18: return PanText(v);
    case 19:
    case 20: return Fmt("%3d%s", v - 127, "dB");
    case 21: return TableText(ValueTable::Dimension, v);
    case 22: return TableText(ValueTable::LfoFrequency, v);
    case 23: return TableText(ValueTable::ModDelayOffset, v);
    case 24: return TableText(ValueTable::Attack, v);
    case 25: return TableText(ValueTable::Release, v);
    case 26: return TableText(ValueTable::Ratio, v);
    default: return Plain(v);
    }
}

// The index selects a binding and the binding's text kind selects the format. The context matters
// only to the effect parameter, receive channel and random pan kinds. An index without a binding
// still gets a text, the plain number.
std::string FormatValue(int index, int v, const ValueDisplayContext& ctx) {
    const auto b = FindBinding(index);
    if (!b) return Plain(v);
    switch (b->text) {
    case ValueText::Plain: break;
    // For this kind the binding's run is the parameter's number within the effect type, which
    // EffectParamText uses as its index.
    case ValueText::EffectParam: return EffectParamText(b->run, v, ctx);
    case ValueText::RcvChannel: return ReceiveChannel(v, ctx.synthFamily);
    case ValueText::Centred: return Fmt("%3d", v - 64);
    // The centre is 1024 and one step is a tenth: 1034 gives "1.0" and 1014 gives "-1.0".
    case ValueText::MasterTune: return Fmt("%3.1f", (v - 1024) / 10.0);
    case ValueText::PlusOne: return Fmt("%3d", v + 1);
    case ValueText::Pan: return PanText(v);
    // Value 0 never reaches PanText, which would print "64L". With ctrlMessages set, 0 and 1
    // therefore both read "63L".
    case ValueText::PanRandom:
        if (v == 0) return ctx.ctrlMessages ? "63L" : "RND";
        return PanText(v);
    case ValueText::DetuneHz: return Fmt("%4.1f%s", (v - 128) / 10.0, "Hz");
    case ValueText::NoteName: return TableText(ValueTable::NoteName, v);
    case ValueText::KeyAssign: return v == 0 ? "SGL" : v == 1 ? "MUL" : "INS";
    // 1.5625 is 100 / 64, so 0 gives "-100%". The cast drops the fraction towards zero: 127 is 63
    // * 1.5625 = 98.4 and shows " 98%".
    case ValueText::Percent: return Fmt("%3d%s", static_cast<int>((v - 64) * 1.5625), "%");
    // One step is 150 cents around 64, so 65 gives " 150c" and 0 gives "-9600c".
    case ValueText::Cents: return Fmt("%4d%s", (v - 64) * 150, "c");
    case ValueText::Bank: return BankText(v);
    case ValueText::Decibel: return Fmt("%3d%s", v - 64, "dB");
    case ValueText::EqFrequency: return TableText(ValueTable::EqFrequency, v);
    case ValueText::EqQ: return Fmt("%4.1f", v * 0.1);
    case ValueText::EqShape: return v != 0 ? "PEAK" : "SHELF";
    case ValueText::OnOff: return v != 0 ? "ON" : "OFF";
    case ValueText::OffOrNumber: return v == 0 ? "OFF" : Fmt("%3d", v);
    case ValueText::Connection: return v != 0 ? "SYS" : "INS";
    case ValueText::EffectPart: return EffectPart(v);
    case ValueText::InputGain: return v != 0 ? "LINE" : "MIC";
    }
    // The Plain kind breaks out of the switch to here. The switch has no default, which lets a
    // compiler warn when a new ValueText value has no case.
    return Plain(v);
}

} // namespace ondrix
