// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ParamNames.h"

#include "model/BindingTable.h"
#include "model/DrumKits.h"
#include "model/EffectTypes.h"
#include "model/NameLists.h"
#include "model/ParamLocation.h"
#include "model/PartVoiceSel.h"
#include "model/ValueAccess.h"
#include "model/ValueDisplay.h"
#include "model/ValueTables.h"
#include "model/VoiceTables.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

namespace ondrix {
namespace {

// How a field's bytes make its value.
enum class Decode : uint8_t {
    Byte,
    Nibbles,     // two 4-bit bytes, high first (Detune)
    TuneNibbles, // four 4-bit bytes of which the last three count (Master Tune)
    Pair7,       // two 7-bit bytes, high first (variation parameters 1..10)
    // Combined as MSB * 256 + LSB, which TextOf() splits again with / 256 and % 256; the two
    // formulas must stay in step.
    TypePair,    // effect type MSB, LSB
};

// How its value reads.
enum class Text : uint8_t {
    Row,        // the knob text of binding row `row`
    Plain,      // the number as stored
    OnOff,      // receive switches, portamento
    NoteName,   // note limits: "C-2" .. "G8"
    MonoPoly,   // 0 MONO, 1 POLY
    PartMode,   // NORMAL, DRUM, DRUM S1..S4
    Program,    // program number and the voice or kit it selects
    EffectType, // type name of block `row`
    EqType,     // FLAT .. CLASSIC
    Controller, // controller number with its name
};

// The region a field belongs to. It gives the heading from AreaText(), decides how much
// ParamName() puts before the name, and for the four effect areas makes TextOf() look up the
// effect type before formatting.
enum class Area : uint8_t {
    System,
    Reverb,
    Chorus,
    Variation,
    Eq,
    Insertion,
    Part,
    AdPart,
    Drum,
    Mixer
};

// NORMAL, DRUM, DRUM S1..S4.
constexpr uint8_t kLastPartMode = 5;

// One parameter of the image: the bytes it covers, how they combine into a number and how that
// number reads. A field left at its defaults is a single plain byte of no row, which is how the
// unnamed A/D bytes and the mixer bytes are added.
struct FieldDef {
    uint16_t offset = 0;
    uint8_t size = 1;
    Decode decode = Decode::Byte;
    Text text = Text::Plain;
    // With Text::Row this must be a real row, because TextOf() hands it to FormatValue(). With
    // Text::EffectType it holds an FX_ block number instead and must not be looked up as a row.
    int16_t row = -1; // binding row for Text::Row, effect block for Text::EffectType
    Area area = Area::System;
    int8_t index = 0;      // part, A/D part or drum setup
    uint8_t key = 0;       // drum key
    // The view owns nothing, so its characters must outlive the layout: a literal, a binding
    // record's name, or a composed string kept in Layout::names.
    std::string_view name; // the name within the area
};

// Indexed by controller source in the same order as kSourceBase, kCtrlImageShift and
// kCtrlAddressShift; a reordering here would attach names to the wrong bytes.
constexpr std::array<std::string_view, 6> kSourceNames{
    "Mod Wheel", "Pitch Bend", "Channel Aftertouch", "Poly Aftertouch", "AC1", "AC2"};

// A row's display name, from its record.
std::string_view RowName(int row) {
    return LookupBinding(row).name;
}

// The field list with a reverse index from every image byte to its field. The Add functions only
// append to the list; BuildLayout() derives the index once the list is complete.
struct Layout {
    std::vector<FieldDef> fields;
    // The braces zero this array, and 0 is a valid field index, so it means nothing until
    // BuildLayout() has filled it with -1 and entered the fields.
    std::array<int16_t, kImageSize> fieldOf{}; // field index of every byte, -1 for none
    // Each string has its own heap object because views into it are handed out. In a plain vector
    // of strings, growth would move the objects, and a short string keeps its characters inside
    // the object, so earlier views would dangle.
    std::vector<std::unique_ptr<std::string>> names;

    // Stores a composed name and returns a view that stays valid as long as the string is held in
    // `names`, including after the layout is moved out of BuildLayout().
    std::string_view Name(std::string s) {
        names.push_back(std::make_unique<std::string>(std::move(s)));
        return *names.back();
    }
    void Add(FieldDef f) { fields.push_back(f); }
};

// Adds the type field and the parameters of one effect block. `base` is the image offset of the
// type MSB, `ext` that of the separate run holding parameters 11 and up, and `firstParamRow`
// starts a run of consecutive binding rows, one for each parameter. Return, pan and the other
// bytes of the block are left to the caller.
void AddEffect(Layout& l, Area area, int block, std::size_t base, std::size_t ext,
               std::string_view blockName, int firstParamRow, bool pairs) {
    const std::string prefix(blockName);
    l.Add({.offset = static_cast<uint16_t>(base),
           .size = 2,
           .decode = Decode::TypePair,
           .text = Text::EffectType,
           .row = static_cast<int16_t>(block),
           .area = area,
           .name = l.Name(prefix + " " + std::string(RowName(kRowEffectType)))});
    // The parameter rows are named by their run, numbered from 1.
    const auto paramName = [&](int p) {
        return l.Name(std::string(RowName(firstParamRow + p)) + " " + std::to_string(p + 1));
    };
    // The first ten parameters follow the two type bytes. Reverb takes one byte each, 9..18, so
    // its return is at 19; Variation takes two each, 50..69, so its return is at 70.
    const std::size_t step = pairs ? 2 : 1;
    for (int p = 0; p < 10; ++p)
        l.Add({.offset = static_cast<uint16_t>(base + 2 + step * static_cast<std::size_t>(p)),
               .size = static_cast<uint8_t>(step),
               .decode = pairs ? Decode::Pair7 : Decode::Byte,
               .text = Text::Row,
               .row = static_cast<int16_t>(firstParamRow + p),
               .area = area,
               .name = paramName(p)});
    // From the eleventh parameter on the values are single bytes in the extension run, even for a
    // block whose first ten are pairs: Variation parameter 11 is byte 81, parameter 12 byte 82.
    for (int p = 10; p < kEffectParams; ++p)
        l.Add({.offset = static_cast<uint16_t>(ext + static_cast<std::size_t>(p - 10)),
               .text = Text::Row,
               .row = static_cast<int16_t>(firstParamRow + p),
               .area = area,
               .name = paramName(p)});
}

// Covers bytes 0..131, everything before the first multi part. The literal offsets are positions
// in the whole image, so they must be changed together with the region offsets in ParamImage.h.
void AddSystemAndEffects(Layout& l) {
    // Master Tune is one field over bytes 0..3, which is why Master Volume starts at 4.
    l.Add({.offset = 0,
           .size = 4,
           .decode = Decode::TuneNibbles,
           .text = Text::Row,
           .row = kRowMasterTune,
           .name = RowName(kRowMasterTune)});
    l.Add({.offset = 4,
           .text = Text::Row,
           .row = kRowMasterVolume,
           .name = RowName(kRowMasterVolume)});
    l.Add({.offset = 5,
           .text = Text::Row,
           .row = kRowMasterAttenuator,
           .name = RowName(kRowMasterAttenuator)});
    l.Add({.offset = 6, .text = Text::Row, .row = kRowTranspose, .name = RowName(kRowTranspose)});

    AddEffect(l, Area::Reverb, FX_REVERB, img::kReverb, img::kReverbExt, "Reverb",
              kRowReverbParamFirst, false);
    l.Add({.offset = 19,
           .text = Text::Row,
           .row = kRowReverbReturn,
           .area = Area::Reverb,
           .name = RowName(kRowReverbReturn)});
    l.Add({.offset = 20,
           .text = Text::Row,
           .row = kRowReverbPan,
           .area = Area::Reverb,
           .name = RowName(kRowReverbPan)});

    AddEffect(l, Area::Chorus, FX_CHORUS, img::kChorus, img::kChorusExt, "Chorus",
              kRowChorusParamFirst, false);
    l.Add({.offset = 39,
           .text = Text::Row,
           .row = kRowChorusReturn,
           .area = Area::Chorus,
           .name = RowName(kRowChorusReturn)});
    l.Add({.offset = 40,
           .text = Text::Row,
           .row = kRowChorusPan,
           .area = Area::Chorus,
           .name = RowName(kRowChorusPan)});
    l.Add({.offset = 41,
           .text = Text::Row,
           .row = kRowChorusToReverb,
           .area = Area::Chorus,
           .name = RowName(kRowChorusToReverb)});

    const Area var = Area::Variation;
    AddEffect(l, var, FX_VARIATION, img::kVariation, img::kVariationExt, "Variation",
              kRowVariationParamFirst, true);
    l.Add({.offset = 70,
           .text = Text::Row,
           .row = kRowVariationReturn,
           .area = var,
           .name = RowName(kRowVariationReturn)});
    l.Add({.offset = 71,
           .text = Text::Row,
           .row = kRowVariationPan,
           .area = var,
           .name = RowName(kRowVariationPan)});
    l.Add({.offset = 72,
           .text = Text::Row,
           .row = kRowVariationToReverb,
           .area = var,
           .name = RowName(kRowVariationToReverb)});
    l.Add({.offset = 73,
           .text = Text::Row,
           .row = kRowVariationToChorus,
           .area = var,
           .name = RowName(kRowVariationToChorus)});
    l.Add({.offset = 74,
           .text = Text::Row,
           .row = kRowVariationConnection,
           .area = var,
           .name = RowName(kRowVariationConnection)});
    l.Add({.offset = 75,
           .text = Text::Row,
           .row = kRowVariationPart,
           .area = var,
           .name = RowName(kRowVariationPart)});
    // Control depths of MW, Bend, CAT, AC1, AC2 (PAT has none).
    constexpr std::array<int, 5> kDepthSources{0, 1, 2, 4, 5};
    // One pass fills the depth bytes of both blocks, 76..80 for Variation and 121..125 for
    // Insertion. The byte follows the loop position, not the source number: AC1 is source 4 but
    // position 3, so its depths are bytes 79 and 124.
    for (std::size_t i = 0; i < kDepthSources.size(); ++i) {
        const std::string src(kSourceNames[static_cast<std::size_t>(kDepthSources[i])]);
        l.Add(
            {.offset = static_cast<uint16_t>(76 + i),
             .text = Text::Row,
             .row = kRowVariationDepth,
             .area = var,
             .name = l.Name("Variation " + src + " " + std::string(RowName(kRowVariationDepth)))});
        l.Add(
            {.offset = static_cast<uint16_t>(121 + i),
             .text = Text::Row,
             .row = kRowInsertionDepth,
             .area = Area::Insertion,
             .name = l.Name("Insertion " + src + " " + std::string(RowName(kRowInsertionDepth)))});
    }

    // Only this byte of the EQ region stands outside the bands; the row is kept for
    // FieldByteRange() callers' sake no further than the text kind, since Text::EqType is handled
    // there before any row is looked up.
    l.Add({.offset = img::kEq,
           .text = Text::EqType,
           .row = kRowEqType,
           .area = Area::Eq,
           .name = RowName(kRowEqType)});
    for (int band = 0; band < 5; ++band) {
        const std::string b = "EQ Band " + std::to_string(band + 1);
        // Skips the type byte, then four bytes for each band: the Q of the third band is 87 + 1 +
        // 8 + 2 = 98. The shape of the fifth band is byte 107, directly before the Insertion block
        // at 108.
        const auto at = [&](int k) { return static_cast<uint16_t>(img::kEq + 1 + 4 * band + k); };
        l.Add({.offset = at(0),
               .text = Text::Row,
               .row = kRowEqGain,
               .area = Area::Eq,
               .name = l.Name(b + " " + std::string(RowName(kRowEqGain)))});
        // The same row serves all five bands, so every band's frequency is formatted alike; only
        // the composed name tells the bands apart.
        l.Add({.offset = at(1),
               .text = Text::Row,
               .row = kRowEqFrequency,
               .area = Area::Eq,
               .name = l.Name(b + " " + std::string(RowName(kRowEqFrequency)))});
        l.Add({.offset = at(2),
               .text = Text::Row,
               .row = kRowEqQ,
               .area = Area::Eq,
               .name = l.Name(b + " " + std::string(RowName(kRowEqQ)))});
        l.Add({.offset = at(3),
               .text = Text::Row,
               .row = kRowEqShape,
               .area = Area::Eq,
               .name = l.Name(b + " " + std::string(RowName(kRowEqShape)))});
    }

    AddEffect(l, Area::Insertion, FX_INSERTION, img::kInsertion, img::kInsertionExt, "Insertion",
              kRowInsertionParamFirst, false);
    l.Add({.offset = 120,
           .text = Text::Row,
           .row = kRowInsertionPart,
           .area = Area::Insertion,
           .name = RowName(kRowInsertionPart)});
}

// A multi part's 104 bytes, by offset inside the part, each read by its row
// and named by its row's record; `name` names a byte of no row, and follows
// the row's name where one row holds two bytes.
struct PartByte {
    // Image offset inside the part, which equals the low XG address only up to 40. Offset 82 lies
    // in the second run and is address 30 hex + 41 = 59 hex.
    uint8_t offset;
    Text text;
    int16_t row;
    std::string_view name = {};
};

// clang-format off
constexpr PartByte kPartBytes[] = {
    {0, Text::Plain, kRowElementReserve},        {1, Text::Plain, kRowBankMsb},
    {2, Text::Plain, -1, "Bank Select LSB"},     {3, Text::Program, kRowProgram},
    {4, Text::Row, kRowRcvChannel},              {5, Text::MonoPoly, kRowMonoPoly},
    {6, Text::Row, kRowKeyOnAssign},             {7, Text::PartMode, kRowPartMode},
    {8, Text::Row, kRowNoteShift},
    {11, Text::Row, kRowVolume},                 {12, Text::Row, kRowVelocitySenseDepth},
    {13, Text::Row, kRowVelocitySenseOffset},    {14, Text::Row, kRowPan},
    {15, Text::NoteName, kRowNoteLimits, " Low"}, {16, Text::NoteName, kRowNoteLimits, " High"},
    {17, Text::Row, kRowDryLevel},               {18, Text::Row, kRowChorusSend},
    {19, Text::Row, kRowReverbSend},             {20, Text::Row, kRowVariationSend},
    {21, Text::Row, kRowVibratoRate},            {22, Text::Row, kRowVibratoDepth},
    {23, Text::Row, kRowVibratoDelay},           {24, Text::Row, kRowFilterCutoff},
    {25, Text::Row, kRowFilterResonance},        {26, Text::Row, kRowEgAttack},
    {27, Text::Row, kRowEgDecay},                {28, Text::Row, kRowEgRelease},
    {82, Text::Controller, kRowAc1Number},       {89, Text::Controller, kRowAc2Number},
    {96, Text::OnOff, kRowPortamentoSwitch},     {97, Text::Row, kRowPortamentoTime},
    {98, Text::Row, kRowPitchInitialLevel},      {99, Text::Row, kRowPitchAttackTime},
    {100, Text::Row, kRowPitchReleaseLevel},     {101, Text::Row, kRowPitchReleaseTime},
    {102, Text::Row, kRowVelocityLimitLow},      {103, Text::Row, kRowVelocityLimitHigh},
};
// clang-format on

// Offsets inside a part of each controller source's six destinations; a
// destination row's own offset is its place under the first source.
constexpr std::array<int, 6> kSourceBase{29, 35, 70, 76, 83, 90};

// Three cases: a byte of no row uses its own name, a row with no extra name uses the record's
// name, and a row holding two bytes gets both joined. The suffix carries its own leading blank, so
// none is added here.
std::string_view PartByteName(Layout& l, const PartByte& b) {
    if (b.row < 0) return b.name;
    if (b.name.empty()) return RowName(b.row);
    return l.Name(std::string(RowName(b.row)) + std::string(b.name));
}

// Adds the 104 bytes of part `p` (0..31) in groups: the table of single bytes, Detune, the
// destinations of the six controller sources, the receive switches and the scale tuning. The
// groups interleave in the image, so the order of adding is not the order of the bytes.
void AddPart(Layout& l, int p) {
    const std::size_t base = img::Part(p);
    const auto at = [&](std::size_t k) { return static_cast<uint16_t>(base + k); };
    const auto idx = static_cast<int8_t>(p);
    for (const auto& b : kPartBytes)
        l.Add({.offset = at(b.offset),
               .text = b.text,
               .row = b.row,
               .area = Area::Part,
               .index = idx,
               .name = PartByteName(l, b)});
    // Kept out of kPartBytes because that table can only describe one-byte fields; bytes 9 and 10
    // make one value.
    l.Add({.offset = at(9),
           .size = 2,
           .decode = Decode::Nibbles,
           .text = Text::Row,
           .row = kRowDetune,
           .area = Area::Part,
           .index = idx,
           .name = RowName(kRowDetune)});
    // Each destination row stands for six bytes, one under each source. The rows must be
    // consecutive and stored from offset 29 up, because a smaller offset would wrap when cast to
    // std::size_t.
    for (int row = kRowPitchControl; row <= kRowLfoFmodDepth; ++row) {
        // The destination's place within a source's group of six. A row stored at 31 gives 2, so
        // its Poly Aftertouch byte is 76 + 2 = 78.
        const auto d = static_cast<std::size_t>(LookupBinding(row).imageOffset - kSourceBase[0]);
        for (std::size_t s = 0; s < kSourceNames.size(); ++s)
            l.Add({.offset = at(static_cast<std::size_t>(kSourceBase[s]) + d),
                   .text = Text::Row,
                   .row = static_cast<int16_t>(row),
                   .area = Area::Part,
                   .index = idx,
                   .name = l.Name(std::string(kSourceNames[s]) + " " + std::string(RowName(row)))});
    }
    // The receive switches, 08 p 30..40.
    for (int row = kRowRcvSwitchFirst; row <= kRowRcvSwitchLast; ++row)
        l.Add({.offset = at(static_cast<std::size_t>(LookupBinding(row).imageOffset)),
               .text = Text::OnOff,
               .row = static_cast<int16_t>(row),
               .area = Area::Part,
               .index = idx,
               .name = RowName(row)});
    // A single row covers the tuning of all the notes, from offset 58 on. Twelve names end at 69;
    // a longer table would run into the Channel Aftertouch destinations at 70.
    for (int n = 0; n < TableSize(ValueTable::NoteName); ++n)
        l.Add({.offset = at(58 + static_cast<std::size_t>(n)),
               .text = Text::Row,
               .row = kRowScaleTuning,
               .area = Area::Part,
               .index = idx,
               .name = l.Name(std::string(RowName(kRowScaleTuning)) + " " +
                              TableText(ValueTable::NoteName, n))});
}

// The A/D part bytes the panel edits, each named by its row; the others are
// named by their address.
struct AdByte {
    // Image offset inside the A/D part; from 21 on it differs from the low XG address, as in the
    // multi parts.
    uint8_t offset;
    Text text;
    int16_t row;
};
constexpr AdByte kAdBytes[] = {
    {0, Text::Row, kRowAdInputGain},         {4, Text::Row, kRowAdRcvChannel},
    {11, Text::Row, kRowAdVolume},           {14, Text::Row, kRowAdPan},
    {17, Text::Row, kRowAdDryLevel},         {18, Text::Row, kRowAdChorusSend},
    {19, Text::Row, kRowAdReverbSend},       {20, Text::Row, kRowAdVariationSend},
    {23, Text::OnOff, kRowAdRcvProgram},     {24, Text::OnOff, kRowAdRcvControl},
    {30, Text::OnOff, kRowAdRcvVolume},      {31, Text::OnOff, kRowAdRcvPan},
    {32, Text::OnOff, kRowAdRcvExpression},  {37, Text::OnOff, kRowAdRcvBank},
    {62, Text::Controller, kRowAdAc1Number}, {69, Text::Controller, kRowAdAc2Number},
};

// The mask keeps the result to two digits, so that with the terminating zero it fits the buffer.
std::string HexByte(int v) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    return buf;
}

// Works in two passes: the bytes with a row come first and are ticked off in `named`, then each
// byte left over gets a plain field, so all 70 bytes of the part can be looked up.
void AddAdPart(Layout& l, int a) {
    const std::size_t base = img::AdPart(a);
    std::array<bool, img::kAdPartSize> named{};
    for (const auto& b : kAdBytes) {
        named[b.offset] = true;
        l.Add({.offset = static_cast<uint16_t>(base + b.offset),
               .text = b.text,
               .row = b.row,
               .area = Area::AdPart,
               .index = static_cast<int8_t>(a),
               .name = RowName(b.row)});
    }
    for (std::size_t k = 0; k < img::kAdPartSize; ++k) {
        if (named[k]) continue;
        // Turns the image offset back into the low XG address. Offsets 0..20 are the address
        // itself; the second run starts again at 30 hex, so offset 22 becomes 31 hex and the first
        // A/D part names it "Address 10 00 31".
        const int low =
            k < img::kAdRun1Size ? static_cast<int>(k) : 0x30 + static_cast<int>(k - img::kAdRun2);
        l.Add({.offset = static_cast<uint16_t>(base + k),
               .area = Area::AdPart,
               .index = static_cast<int8_t>(a),
               .name = l.Name("Address 10 " + HexByte(a) + " " + HexByte(low))});
    }
}

// A drum key's sixteen bytes, each that of the drum row whose record stores it.
void AddDrums(Layout& l) {
    // Found by scanning the binding table rather than listed here, so a drum row that moves in the
    // table is followed. The loop below looks up a row for each of the sixteen bytes, so the table
    // has to provide one for every offset 0..15.
    std::array<int16_t, img::kDrumKeySize> rowOf{};
    rowOf.fill(-1);
    for (int row = 0; row < kBindingTableRows; ++row) {
        const ParamBinding b = LookupBinding(row);
        // A drum row with an offset past 15 makes at() throw instead of writing outside the array.
        // If two rows claim one byte, the later row wins.
        if (b.block == BLK_DRUM && b.imageOffset != kNoStorage)
            rowOf.at(static_cast<std::size_t>(b.imageOffset)) = static_cast<int16_t>(row);
    }
    // Makes 4 * 79 * 16 = 5056 one-byte fields, bytes 3600..8655, which is by far the largest
    // share of the layout. The names are the records' own and are not composed here: kit and key
    // are added by ParamName(), since they depend on the image.
    for (int setup = 0; setup < kDrumSetups; ++setup)
        for (int key = kFirstDrumKey; key <= kLastDrumKey; ++key)
            for (std::size_t k = 0; k < img::kDrumKeySize; ++k)
                l.Add({.offset = static_cast<uint16_t>(img::DrumKey(setup, key) + k),
                       .text = Text::Row,
                       .row = rowOf[k],
                       .area = Area::Drum,
                       .index = static_cast<int8_t>(setup),
                       .key = static_cast<uint8_t>(key),
                       .name = RowName(rowOf[k])});
}

// The SW60XG card's sixteen bytes by what the mixer window shows of them:
// the card's two settings (49h 01 00 0x), the A/D setting (11 00 00), the
// mixer block by address (7Ah 00 00 xx) and the side of its stereo pair, and
// the window's own link switches.
constexpr std::array<std::string_view, kImageSize - img::kSoundCard> kMixerNames{
    "Card Mode",      "Card Input",      "A/D Setting",    "Mixer 00 Left",
    "Mixer 01 Right", "Mixer 02 Left",   "Mixer 03 Right", "Mixer 04 Left",
    "Mixer 05 Right", "Mixer 06 On/Off", "Mixer 07 Bits",  "Mixer 08 Left",
    "Mixer 09 Right", "Mixer 0A",        "Mixer 0B Mono",  "Mixer Links",
};

// Covers the tail of the image, bytes 8656..8671. The fields have no row, so their values read as
// the stored numbers.
void AddMixer(Layout& l) {
    for (std::size_t k = img::kSoundCard; k < kImageSize; ++k)
        l.Add({.offset = static_cast<uint16_t>(k),
               .area = Area::Mixer,
               .name = kMixerNames[k - img::kSoundCard]});
}

// Collects all fields first and then builds the reverse index, since the index stores positions in
// the finished list.
Layout BuildLayout() {
    Layout l;
    AddSystemAndEffects(l);
    for (int p = 0; p < kParts; ++p) AddPart(l, p);
    for (int a = 0; a < 2; ++a) AddAdPart(l, a);
    AddDrums(l);
    AddMixer(l);
    l.fieldOf.fill(-1);
    // Every byte of a field points to it, so a query may start at any of them: both Detune bytes
    // lead to the same entry. Where fields overlap, the one added last wins.
    for (std::size_t i = 0; i < l.fields.size(); ++i)
        for (std::size_t k = 0; k < l.fields[i].size; ++k)
            l.fieldOf[l.fields[i].offset + k] = static_cast<int16_t>(i);
    return l;
}

// Built once; constant afterwards.
const Layout& TheLayout() {
    // The language runs this initialisation once, on the first call, even if several threads
    // arrive together. Later calls only read.
    static const Layout layout = BuildLayout();
    return layout;
}

// The common entry of the lookups by offset. It returns null past the end of the image and for a
// byte of no field; otherwise the pointer stays good for the rest of the program, as it points
// into the static layout.
const FieldDef* FieldFor(std::size_t offset) {
    if (offset >= kImageSize) return nullptr;
    const Layout& l = TheLayout();
    const int16_t i = l.fieldOf[offset];
    return i < 0 ? nullptr : &l.fields[static_cast<std::size_t>(i)];
}

// Removes spaces at both ends and keeps those inside. Text of nothing but spaces becomes empty,
// which ProgramText() relies on to leave out the name.
std::string TrimBlanks(std::string s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

// Parts and drum setups are counted from 0 in the fields and from 1 in the text. DiffImages()
// stores this string and DifferencesText() compares it, so two areas must never share one text.
std::string AreaText(const FieldDef& f) {
    switch (f.area) {
    case Area::System:
        return "System";
    case Area::Reverb:
        return "Reverb";
    case Area::Chorus:
        return "Chorus";
    case Area::Variation:
        return "Variation";
    case Area::Eq:
        return "EQ";
    case Area::Insertion:
        return "Insertion";
    case Area::Part:
        return "Part " + std::to_string(f.index + 1);
    case Area::AdPart:
        return "A/D Part " + std::to_string(f.index + 1);
    case Area::Drum:
        return "Drum Setup " + std::to_string(f.index + 1);
    case Area::Mixer:
        return "SW Mixer";
    }
    return {};
}

// The kit of a drum setup: that of the first part playing it; kit 0 for none.
int SetupKit(const ParamImage& image, int setup) {
    // The search ends at the first part whose mode selects the setup, even when that part's
    // program and bank match no kit; later parts on the same setup are not consulted.
    for (int p = 0; p < kParts; ++p) {
        const std::size_t base = img::Part(p);
        if (DrumSetupForPartMode(image[base + part::kPartMode]) != setup) continue;
        const int kit = FindDrumKit(image[base + part::kProgram], image[base + part::kBankMsb]);
        return kit < 0 ? 0 : kit;
    }
    return 0;
}

// Combines the stored bytes into one number, high byte first. Reads up to three bytes past the
// field's offset, so a field's size must fit its decode kind.
int ValueOf(const FieldDef& f, const ParamImage& im) {
    const std::size_t o = f.offset;
    switch (f.decode) {
    case Decode::Byte:
        return im[o];
    case Decode::Nibbles:
        // Bytes 8 and 3 give 8 * 16 + 3 = 131.
        return im[o] * 16 + im[o + 1];
    case Decode::TuneNibbles:
        // The first of the four bytes is skipped: 0, 4, 0, 0 gives 4 * 256 = 1024.
        return im[o + 1] * 256 + im[o + 2] * 16 + im[o + 3];
    case Decode::Pair7:
        // Bytes 1 and 5 give 133; the largest 7-bit pair, 127 and 127, gives 16383.
        return im[o] * 128 + im[o + 1];
    case Decode::TypePair:
        return im[o] * 256 + im[o + 1];
    }
    return im[o];
}

int EffectBlockOf(Area a) {
    switch (a) {
    case Area::Chorus:
        return FX_CHORUS;
    case Area::Variation:
        return FX_VARIATION;
    case Area::Insertion:
        return FX_INSERTION;
    // Any area that is not an effect also ends here, so callers must test the area first, as
    // TextOf() does.
    default:
        return FX_REVERB;
    }
}

// Twelve notes to the octave, with note 0 in octave -2: note 60 is C3, and 127 has remainder 7 and
// octave 10 - 2, giving G8.
std::string NoteText(int note) {
    return TableText(ValueTable::NoteName, note % TableSize(ValueTable::NoteName)) +
           std::to_string(note / 12 - 2);
}

// The voice depends on four bytes of the part (mode, both bank bytes and program) as well as on
// the synth family, so the text can change although the program byte does not. Programs are stored
// from 0 and shown from 1; without a voice name the number stands alone.
std::string ProgramText(const FieldDef& f, const ParamImage& im, int family) {
    const std::size_t base = img::Part(f.index);
    const int msb = im[base + part::kBankMsb];
    const int program = im[base + part::kProgram];
    const auto voice =
        DecodePartVoice(im[base + part::kPartMode], BankIndexOf(msb, im[base + part::kBankLsb]),
                        msb, program, family);
    const std::string name = TrimBlanks(std::string(voice.text));
    return std::to_string(program + 1) + (name.empty() ? "" : " " + name);
}

// A pair that the block's type list does not contain is still shown, by its numbers: MSB 1 and LSB
// 5 read "type 1/5".
std::string EffectTypeText(int block, int msb, int lsb) {
    const int entry = FindTypeEntry(block, static_cast<uint8_t>(msb), static_cast<uint8_t>(lsb));
    if (entry >= 0)
        return std::string(EffectBlock(block).types[static_cast<std::size_t>(entry)].name);
    return "type " + std::to_string(msb) + "/" + std::to_string(lsb);
}

// Formats one field from the image it is given. All kinds but Text::Row return from inside the
// switch; Row leaves it and goes through FormatValue() with a context built below. A new Text kind
// therefore needs its own case, or it would be formatted as a row.
std::string TextOf(const FieldDef& f, const ParamImage& im, int family, int model) {
    const int v = ValueOf(f, im);
    switch (f.text) {
    case Text::Plain:
        return std::to_string(v);
    case Text::OnOff:
        return v != 0 ? "ON" : "OFF";
    case Text::NoteName:
        return NoteText(v);
    case Text::MonoPoly:
        return v != 0 ? "POLY" : "MONO";
    case Text::PartMode: {
        if (v == 0) return "NORMAL";
        // A mode without a drum name falls back to its number, so an unexpected byte is still
        // visible.
        const std::string_view drum = DrumPartModeName(v);
        return drum.empty() ? std::to_string(v) : std::string(drum);
    }
    case Text::Program:
        return ProgramText(f, im, family);
    case Text::EffectType:
        return EffectTypeText(f.row, v / 256, v % 256);
    case Text::EqType: {
        const auto names = EqTypeNames();
        return v >= 0 && static_cast<std::size_t>(v) < names.size()
                   ? std::string(names[static_cast<std::size_t>(v)])
                   : std::to_string(v);
    }
    case Text::Controller:
        return ControllerName(v);
    case Text::Row:
        break;
    }
    ValueDisplayContext ctx{.synthFamily = family};
    const bool effect = f.area == Area::Reverb || f.area == Area::Chorus ||
                        f.area == Area::Variation || f.area == Area::Insertion;
    // What an effect parameter means depends on the type chosen for its block, so the context
    // needs the block and its type entry. They are read from the same image as the value, which
    // lets DiffImages() show the old and new values each under its own effect type.
    if (effect) {
        const int block = EffectBlockOf(f.area);
        const std::size_t t = kEffectTypeOffset[static_cast<std::size_t>(block)];
        ctx.effectBlock = block;
        ctx.selectedTypeRow = MatchTypeEntryAtStartup(block, im[t], im[t + 1], family, model);
    }
    return TrimBlanks(FormatValue(f.row, v, ctx));
}

} // namespace

// Accepts any byte of a field and returns the field's start and size: offset 142, the second
// Detune byte of the first part, gives offset 141 and size 2.
std::optional<ParamField> FieldAt(std::size_t offset) {
    const FieldDef* f = FieldFor(offset);
    if (!f) return std::nullopt;
    return ParamField{f->offset, f->size};
}

// The range allowed for a single byte at this offset, not for the combined value of its field. The
// decode kind is settled first, then the text kind, then the limits of the binding row; a default
// ByteRange is returned wherever these give no definite limits.
ByteRange FieldByteRange(std::size_t offset) {
    const FieldDef* f = FieldFor(offset);
    if (!f) return {};
    switch (f->decode) {
    case Decode::Nibbles:
    case Decode::TuneNibbles:
        // Each byte holds four bits, so the limit is the same for all bytes of the field.
        return {0, 0x0F};
    case Decode::Pair7:
    case Decode::TypePair:
        return {};
    case Decode::Byte:
        break;
    }
    switch (f->text) {
    case Text::OnOff:
    case Text::MonoPoly:
        return {0, 1};
    case Text::PartMode:
        return {0, kLastPartMode};
    case Text::EqType:
        // The last valid index of the name list, so the range follows the list: five names allow
        // 0..4.
        return {0, static_cast<uint8_t>(EqTypeNames().size() - 1)};
    case Text::Row:
        break;
    default:
        return {};
    }
    const auto b = FindBinding(f->row);
    if (!b) return {};
    // Effect parameters read by the type: any value may be the type's. The
    // channels, then 7F for OFF: no one range.
    if (b->text == ValueText::EffectParam || b->text == ValueText::RcvChannel) return {};
    // Limits are used only for a one-byte row whose range fits in 7 bits, is not reversed and
    // contains the row's own default. A maximum of 200, for example, gives the default range.
    // These tests also make the casts to uint8_t below lossless.
    if (b->size != 1 || b->minValue < 0 || b->maxValue > 0x7F || b->minValue > b->maxValue ||
        b->defValue < b->minValue || b->defValue > b->maxValue)
        return {};
    return {static_cast<uint8_t>(b->minValue), static_cast<uint8_t>(b->maxValue)};
}

std::string ParamArea(std::size_t offset) {
    const FieldDef* f = FieldFor(offset);
    return f ? AreaText(*f) : std::string{};
}

// Names repeat from part to part, so those of parts and A/D parts get the area in front: offset
// 134 is "Part 1 Bank Select LSB". Drum names also get the key, while the other areas use the
// field name as it is. The image matters only for drum keys.
std::string ParamName(std::size_t offset, const ParamImage& image, int synthFamily) {
    const FieldDef* f = FieldFor(offset);
    if (!f) return {};
    switch (f->area) {
    case Area::Part:
    case Area::AdPart:
        return AreaText(*f) + " " + std::string(f->name);
    case Area::Drum: {
        // The key's name comes from the kit currently playing the setup, so one offset can be
        // named differently for two images.
        const int kit = SetupKit(image, f->index);
        const std::string key = TrimBlanks(DrumKeyDisplayName(kit, f->key, synthFamily));
        return AreaText(*f) + " Key " + std::to_string(f->key) + " (" + key + ") " +
               std::string(f->name);
    }
    default:
        return std::string(f->name);
    }
}

std::string ParamValueText(std::size_t offset, const ParamImage& image, int synthFamily,
                           int synthModel) {
    const FieldDef* f = FieldFor(offset);
    return f ? TextOf(*f, image, synthFamily, synthModel) : std::string{};
}

// Finds the image byte a panel row edits under the current selections, or nothing when the row has
// no storage or a selection is out of range. Rows in the runs starting at kRowRcvChannel and
// kRowElementReserve carry their part in their index and ignore `part`: the sixth row of either
// run belongs to part 5, counted from 0.
std::optional<std::size_t> RowOffset(int row, int part, const EditState& s) {
    const auto b = FindBinding(row);
    if (!b || b->imageOffset == kNoStorage || b->size == 0) return std::nullopt;
    // Rows of the part matrix address their own part.
    if (b->index >= kRowRcvChannel && b->index < kRowElementReserve + kParts)
        return img::Part(b->index < kRowElementReserve ? b->index - kRowRcvChannel
                                                       : b->index - kRowElementReserve) +
               static_cast<std::size_t>(b->imageOffset);
    // One row serves all effect blocks, so its byte comes from the selected block and not from its
    // own record. The block is checked first because it indexes an array.
    if (b->index == kRowEffectType) {
        if (s.effectBlock < 0 || s.effectBlock >= kEffectBlocks) return std::nullopt;
        return kEffectTypeOffset[static_cast<std::size_t>(s.effectBlock)];
    }
    const auto loc = LocateParam(*b, part, s);
    if (!loc) return std::nullopt;
    // The row's record gives the byte of the first note, and the selected note is added to it. A
    // note outside 0..11 leaves the first byte.
    if (b->index == kRowScaleTuning && s.scaleNote >= 0 && s.scaleNote < 12)
        return loc->offset + static_cast<std::size_t>(s.scaleNote);
    // The slot is asked for only when the source has a depth byte; PAT has none, so the row's own
    // offset is returned.
    if (IsControlDepthRow(*b) && s.ctrlSource != SRC_PAT)
        return loc->offset + static_cast<std::size_t>(ControlDepthSlot(s.ctrlSource));
    return loc->offset;
}

std::string RowParamName(int row, int part, const EditState& s, const ParamImage& image) {
    const auto offset = RowOffset(row, part, s);
    return offset ? ParamName(*offset, image, s.synthFamily) : std::string{};
}

// Falls back to the record's name only for rows that store nothing. A row with storage that could
// not be located, because a selection is out of range, stays without a name.
std::string RowControlName(int row, int part, const EditState& s, const ParamImage& image) {
    std::string name = RowParamName(row, part, s, image);
    if (!name.empty()) return name;
    const auto b = FindBinding(row);
    if (!b || (b->imageOffset != kNoStorage && b->size != 0)) return {};
    return std::string(b->name);
}

// Walks the image by byte, not the field list, so the result is in image order whatever order the
// fields were added in.
std::vector<NamedParam> NamedParams(const ParamImage& image, int synthFamily, int synthModel) {
    std::vector<NamedParam> out;
    const Layout& l = TheLayout();
    for (std::size_t o = 0; o < kImageSize; ++o) {
        const int16_t i = l.fieldOf[o];
        if (i < 0) continue;
        const FieldDef& f = l.fields[static_cast<std::size_t>(i)];
        // Reports a field only at its first byte; otherwise Detune would appear twice and Master
        // Tune four times.
        if (f.offset != o) continue;
        out.push_back({{f.offset, f.size},
                       AreaText(f),
                       ParamName(o, image, synthFamily),
                       TextOf(f, image, synthFamily, synthModel)});
    }
    return out;
}

// Lists the fields whose bytes differ, in image order, with `a` as before and `b` as after. The
// comparison is on bytes: an effect parameter stored alike in both images is left out, even if a
// changed effect type gives it another reading.
std::vector<NamedDifference> DiffImages(const ParamImage& a, const ParamImage& b, int synthFamily,
                                        int synthModel) {
    std::vector<NamedDifference> out;
    const Layout& l = TheLayout();
    for (std::size_t o = 0; o < kImageSize; ++o) {
        if (a[o] == b[o]) continue;
        const int16_t i = l.fieldOf[o];
        if (i < 0) continue;
        const FieldDef& f = l.fields[static_cast<std::size_t>(i)];
        // Comparing with the last entry is enough because the bytes of a field are adjacent. If
        // bytes 141 and 142 both differ, 141 adds Detune and 142 is skipped; if only 142 differs,
        // it adds the entry itself.
        if (!out.empty() && out.back().field.offset == f.offset)
            continue; // a later byte of the same field
        // The name is taken with image `b`, so a drum key is named by the kit in force after the
        // change.
        out.push_back({{f.offset, f.size},
                       AreaText(f),
                       ParamName(f.offset, b, synthFamily),
                       TextOf(f, a, synthFamily, synthModel),
                       TextOf(f, b, synthFamily, synthModel)});
    }
    return out;
}

std::string DifferenceLine(const NamedDifference& d) {
    return d.name + ": " + d.before + " \u2192 " + d.after;
}

// Writes a heading each time the area changes, so the list must be grouped by area to get each
// heading once. DiffImages() delivers it that way, because every area is one unbroken stretch of
// the image. An empty list gives an empty text.
std::string DifferencesText(const std::vector<NamedDifference>& differences) {
    std::string text;
    std::string area;
    for (const NamedDifference& d : differences) {
        if (d.area != area) {
            area = d.area;
            text += area + ":\n";
        }
        text += "  " + DifferenceLine(d) + "\n";
    }
    return text;
}

} // namespace ondrix
