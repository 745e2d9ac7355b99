// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/ExportSink.h"
#include "model/BindingRows.h"
#include "model/BindingTable.h"
#include "model/EffectTypes.h"
#include "model/ParamLocation.h"
#include "support/CoreFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

// ---- Locating the bytes ----------------------------------------------------

TEST(ParamLocation, OffsetAndAddressByBlockKind) {
    // The offset counts bytes in the parameter image, the address is the one sent in an XG
    // message. The two are checked separately because they do not run in step.
    struct Case {
        int row;
        int part;
        EditState state;
        std::size_t offset;
        std::array<uint8_t, 3> address;
    };
    EditState s{};
    auto with = [](auto change) {
        EditState e{};
        change(e);
        return e;
    };
    // The sums spell out the layout. Parts start at 132 and take 104 bytes each, so part 6 starts
    // at 132 + 520. Drum setups start at 3600 with 1264 bytes each, 16 per key from key 13: key 36
    // of setup 2 is 3600 + 1264 + 16 * 23. EQ bands are 4 bytes apart, AD parts 70.
    const Case cases[] = {
        {kRowMasterVolume, 7, s, 4, {0x00, 0x00, 0x04}},              // system
        {kRowVolume, 5, s, 132 + 520 + 11, {0x08, 0x05, 0x0B}},       // part
        {kRowVolume, 31, s, 132 + 104 * 31 + 11, {0x08, 0x1F, 0x0B}}, // last part
        {kRowPitchControl,
         2,
         with([](EditState& e) { e.ctrlSource = SRC_CAT; }),
         132 + 208 + 29 + 41,
         {0x08, 0x02, 0x1D + 48}},
        {kRowLfoFmodDepth,
         0,
         with([](EditState& e) { e.ctrlSource = SRC_AC2; }),
         132 + 33 + 61,
         {0x08, 0x00, 0x21 + 68}},
        {kRowDrumLevel,
         0,
         with([](EditState& e) { e.drumSetup = 1, e.drumKey = 36; }),
         3600 + 1264 + 16 * 23 + 2,
         {0x31, 36, 0x02}},
        {kRowDrumEgDecay2,
         0,
         with([](EditState& e) { e.drumSetup = 3, e.drumKey = 91; }),
         3600 + 1264 * 3 + 16 * 78 + 15,
         {0x33, 91, 0x0F}},
        {kRowEqType, 0, with([](EditState& e) { e.eqBand = 3; }), 87, {0x02, 0x40, 0x00}},
        {kRowEqGain, 0, with([](EditState& e) { e.eqBand = 3; }), 88 + 12, {0x02, 0x40, 0x0D}},
        {kRowEqHighFrequency,
         0,
         with([](EditState& e) { e.eqBand = 4; }),
         89 + 16,
         {0x02, 0x40, 0x12}},
        {kRowInsertionParamFirst,
         0,
         with([](EditState& e) { e.effectBlock = FX_INSERTION; }),
         110,
         {0x03, 0x00, 0x02}},
        {kRowInsertionParamFirst,
         0,
         with([](EditState& e) { e.effectBlock = FX_VARIATION; }),
         110,
         {0x02, 0x00, 0x02}},
        {kRowVariationReturn,
         0,
         with([](EditState& e) { e.effectBlock = FX_VARIATION; }),
         70,
         {0x02, 0x01, 0x56}},
        {kRowAdVolume,
         0,
         with([](EditState& e) { e.adPart = 1; }),
         3460 + 70 + 11,
         {0x10, 0x01, 0x0B}},
        {kRowAdRcvProgram, 0, s, 3460 + 23, {0x10, 0x00, 0x32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const auto loc = LocateParam(LookupBinding(c.row), c.part, c.state);
        // LocateParam returns an optional, so this has to stop the test before the result is
        // dereferenced.
        ASSERT_TRUE(loc.has_value());
        EXPECT_EQ(loc->offset, c.offset);
        EXPECT_EQ(loc->address, c.address);
    }
}

TEST(ParamLocation, NoStorageOrSelectionOutOfRange) {
    auto with = [](auto change) {
        EditState e{};
        change(e);
        return e;
    };
    struct Case {
        int row;
        int part;
        EditState state;
    };
    // Most cases sit just past a limit: parts run 0..31, drum keys 13..91, controller sources
    // 0..5, EQ bands 0..4 and AD parts 0..1. The location must come back empty then, since a
    // computed offset would fall on another parameter's bytes.
    const Case cases[] = {
        {kRowDeviceNumber, 0, {}},
        {kRowReverbEmptyFirst, 0, {}},
        {kRowFirstDrumKeyParam + 6, 0,
         with([](EditState& e) { e.drumSetup = 0, e.drumKey = 40; })}, // no parameter
        {kRowDrumLevel, 0, with([](EditState& e) { e.drumSetup = 0, e.drumKey = 0; })}, // no key
        {kRowDrumLevel, 0, with([](EditState& e) { e.drumSetup = 0, e.drumKey = 92; })},
        {kRowDrumLevel, 0,
         with([](EditState& e) { e.drumSetup = -1, e.drumKey = 40; })}, // no setup
        {kRowVolume, 32, {}},
        {kRowVolume, -1, {}},
        {kRowPitchControl, 0, with([](EditState& e) { e.ctrlSource = 6; })},
        {kRowEqGain, 0, with([](EditState& e) { e.eqBand = 5; })},
        {kRowAdVolume, 0, with([](EditState& e) { e.adPart = 2; })},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(LocateParam(LookupBinding(c.row), c.part, c.state).has_value()) << c.row;
}

// ---- GetParam and SetParam through the core --------------------------------

class ValueAccessTest : public test::CoreFixture {};

TEST_F(ValueAccessTest, MasterVolumeChange) {
    // The arguments are value, row, part. A system row takes no account of the part, but one is
    // still passed.
    core.SetParam(100, kRowMasterVolume, 0);
    ASSERT_EQ(Sent().Size(), 1u);
    // The message is F0 43, then 1n with the device number n, then 4C, three address bytes, the
    // data and F7. With device number 3 the third byte becomes 0x13, as checked further down.
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7}));
    EXPECT_EQ(core.WorkImage()[4], 100);
    EXPECT_EQ(core.GetParam(kRowMasterVolume, 0), 100);
    EXPECT_TRUE(core.UnsavedEdits());

    core.State().deviceNumber = 3;
    core.SetParam(90, kRowMasterVolume, 0);
    EXPECT_EQ(SentBytes(1), B({0xF0, 0x43, 0x13, 0x4C, 0x00, 0x00, 0x04, 90, 0xF7}));
}

TEST_F(ValueAccessTest, MultiByteEncodings) {
    struct Case {
        int row;
        int value;
        std::size_t offset;
        Bytes stored;
        Bytes message;
    };
    // Three encodings appear. Master tune is four nibbles: 2047 is 0x7FF, stored as 0, 7, 15, 15.
    // Detune is two nibbles: 200 is 12 * 16 + 8. Variation parameters are two 7-bit halves: 3333
    // is 26 * 128 + 5. The stored bytes and the message data are the same.
    const Case cases[] = {
        {kRowMasterTune, 1024, 0, B({0, 4, 0, 0}),
         B({0xF0, 0x43, 0x10, 0x4C, 0, 0, 0, 0, 4, 0, 0, 0xF7})},
        {kRowMasterTune, 2047, 0, B({0, 7, 15, 15}),
         B({0xF0, 0x43, 0x10, 0x4C, 0, 0, 0, 0, 7, 15, 15, 0xF7})},
        {kRowDetune, 200, 132 + 9, B({12, 8}),
         B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0, 0x09, 12, 8, 0xF7})},
        {kRowVariationParamFirst, 3333, 50, B({26, 5}),
         B({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x42, 26, 5, 0xF7})},
        {kRowVariationPairLast, 127, 68, B({0, 127}),
         B({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x54, 0, 127, 0xF7})},
    };
    core.State().effectBlock = FX_VARIATION;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Empties the record of sent messages so that index 0 below is this case's message.
        ClearSent();
        core.SetParam(c.value, c.row, 0);
        const Bytes stored(core.WorkImage().begin() + c.offset,
                           core.WorkImage().begin() + c.offset + c.stored.size());
        EXPECT_EQ(stored, c.stored);
        ASSERT_EQ(Sent().Size(), 1u);
        EXPECT_EQ(SentBytes(0), c.message);
        EXPECT_EQ(core.GetParam(c.row, 0), c.value);
    }
}

TEST_F(ValueAccessTest, EffectTypeOfEachBlock) {
    struct Case {
        int block;
        std::size_t offset;
        Bytes address;
    };
    const Case cases[] = {{FX_REVERB, 7, B({0x02, 0x01, 0x00})},
                          {FX_CHORUS, 27, B({0x02, 0x01, 0x20})},
                          {FX_VARIATION, 48, B({0x02, 0x01, 0x40})},
                          {FX_INSERTION, 108, B({0x03, 0x00, 0x00})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        ClearSent();
        core.State().effectBlock = c.block;
        // An effect type is split at eight bits, not seven: 0x4A01 is stored as 0x4A and 0x01. A
        // 7-bit split would give 148 for the high half, which is not a valid MIDI data byte.
        core.SetParam(0x4A01, kRowEffectType, 0);
        EXPECT_EQ(core.WorkImage()[c.offset], 0x4A);
        EXPECT_EQ(core.WorkImage()[c.offset + 1], 0x01);
        EXPECT_EQ(core.GetParam(kRowEffectType, 0), 0x4A01);
        Bytes expected = B({0xF0, 0x43, 0x10, 0x4C});
        expected.insert(expected.end(), c.address.begin(), c.address.end());
        expected.insert(expected.end(), {0x4A, 0x01, 0xF7});
        ASSERT_EQ(Sent().Size(), 1u);
        EXPECT_EQ(SentBytes(0), expected);
    }
}

TEST_F(ValueAccessTest, EditorStateRowsChangeStateAndSendNothing) {
    struct Case {
        int row;
        int value;
        // A pointer to member lets one loop check a different field of the state in each case.
        int EditState::*field;
        int stored;
        int read;
    };
    // Stored and read values differ only for the EQ band: the control counts bands from 1 and the
    // state from 0, so 3 is kept as 2 and read back as 3.
    const Case cases[] = {
        {kRowDeviceNumber, 9, &EditState::deviceNumber, 9, 9},
        {kRowDeviceNumberWide, 20, &EditState::deviceNumber, 20, 20},
        {kRowScaleNote, 7, &EditState::scaleNote, 7, 7},
        {kRowCtrlSource, 4, &EditState::ctrlSource, 4, 4},
        {kRowMidiThru, 0, &EditState::midiThru, 0, 0},
        {kRowCtrlMessages, 1, &EditState::ctrlMessages, 1, 1},
        {kRowEqBand, 3, &EditState::eqBand, 2, 3},
        {kRowDrumKeyMode, 0, &EditState::drumKeyMode, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        core.SetParam(c.value, c.row, 0);
        EXPECT_EQ(core.State().*c.field, c.stored);
        EXPECT_EQ(core.GetParam(c.row, 0), c.read);
    }
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_FALSE(core.UnsavedEdits());

    const ParamImage before = core.WorkImage();
    // A write to the effect block row is ignored: the row still reads 0 and not 5.
    core.SetParam(5, kRowEffectBlock, 0);
    EXPECT_EQ(core.GetParam(kRowEffectBlock, 0), 0);
    core.State().freeElements = 11;
    core.SetParam(30, kRowFreeElements, 0); // display only
    EXPECT_EQ(core.GetParam(kRowFreeElements, 0), 11);
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(ValueAccessTest, EqBandSelectionRebindsTheFrequencyControl) {
    struct Case {
        int value;
        int row;
        bool shape;
    };
    // One slot serves all five bands, and the selected band decides the row behind it. The first
    // and last bands have rows of their own and a shape switch; the three in the middle share a
    // row and have the switch disabled.
    for (const Case c : {Case{1, kRowEqFrequency, true}, Case{2, kRowEqMidFrequency, false},
                         Case{3, kRowEqMidFrequency, false}, Case{4, kRowEqMidFrequency, false},
                         Case{5, kRowEqHighFrequency, true}}) {
        SCOPED_TRACE(c.value);
        hooks.lines.clear();
        core.SetParam(c.value, kRowEqBand, 0);
        EXPECT_EQ(core.State().eqBand, c.value - 1);
        EXPECT_EQ(core.SlotRow(kRowEqFrequency), c.row);
        auto line = [](const char* what, int row) { return what + std::to_string(row); };
        // The order counts: the slot is rebound before the redraws, so the redrawn frequency
        // control already reads the new band's row.
        const std::vector<std::string> expected{
            line("rebind ", kRowEqFrequency) + " " + std::to_string(c.row),
            line("enable ", kRowEqShape) + (c.shape ? " 1" : " 0"),
            line("redraw ", kRowEqGain),
            line("redraw ", kRowEqFrequency),
            line("redraw ", kRowEqQ),
            line("redraw ", kRowEqShape)};
        EXPECT_EQ(hooks.lines, expected);
    }
}

TEST_F(ValueAccessTest, SwitchesRunTheirPanelFollowUps) {
    core.SetParam(5, kRowScaleNote, 0);
    // The tuning row shows the value of the selected scale note, so choosing another note makes
    // the displayed value stale. Exact equality also proves that nothing else is redrawn.
    EXPECT_EQ(hooks.lines, std::vector<std::string>{"redraw " + std::to_string(kRowScaleTuning)});
    hooks.lines.clear();
    core.SetParam(1, kRowCtrlMessages, 0);
    EXPECT_EQ(hooks.lines, std::vector<std::string>{"update"});
}

// A write that changes a stored value tells the panel which row of which
// part changed, whoever wrote it, so every control showing it repaints; an
// editor setting, an ignored write and an export's write-back tell nothing.
TEST_F(ValueAccessTest, StoredWritesTellThePanelTheRowAndPart) {
    struct Case {
        int row;
        int value;
        int part;
        bool told;
    };
    const Case cases[] = {
        {kRowVolume, 90, 3, true},        {kRowReverbReturn, 70, 0, true},
        {kRowRcvChannel + 5, 2, 0, true}, // a part matrix row, named by its own row
        {kRowDeviceNumber, 3, 0, false},  // editor setting
        {kRowScaleNote, 4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row);
        hooks.lines.clear();
        core.SetParam(c.value, c.row, c.part);
        const std::string line = "changed " + std::to_string(c.row) + " " + std::to_string(c.part);
        EXPECT_EQ(hooks.Has(line), c.told);
        // Has finds the expected line, and this count makes sure that it is the only one: rfind at
        // position 0 tests for the prefix "changed". Other follow-up lines may be present.
        EXPECT_EQ(std::count_if(hooks.lines.begin(), hooks.lines.end(),
                                [](const std::string& l) { return l.rfind("changed", 0) == 0; }),
                  c.told ? 1 : 0);
    }

    // A PAT control depth has no byte: nothing changed.
    hooks.lines.clear();
    core.State().ctrlSource = SRC_PAT;
    core.SetParam(70, kRowVariationDepth, 0);
    EXPECT_TRUE(hooks.lines.empty());

    RecordingSongSink song;
    core.BeginSongExport(song, 24);
    core.SetParam(90, kRowVolume, 3);
    core.EndExport();
    // Shows that the write reached the song, so the empty panel log below does not merely come
    // from an ignored write.
    EXPECT_FALSE(song.events.empty());
    EXPECT_TRUE(hooks.lines.empty());
}

// A commit does what the row's record plans for it: on the program row the
// part list is read again and then the voice list rebuilt; elsewhere nothing.
TEST_F(ValueAccessTest, CommitsRunTheRowsCommitFollowUp) {
    core.RefreshParts();
    // Copied into a string of its own, because the refresh replaces the row's text and a view of
    // it could not be compared afterwards.
    const std::string before(core.Parts().rows[0].text);
    // Stored directly, so the part list still shows the old voice and only the commit can bring it
    // up to date.
    core.WorkImage()[img::Part(0) + part::kProgram] = 5; // the drag's last step
    hooks.lines.clear();
    core.CommitParam(LookupBinding(kRowProgram));
    // Two lines are needed before size() - 2 is used as an index; with fewer the unsigned
    // subtraction would wrap.
    ASSERT_GE(hooks.lines.size(), 2u);
    EXPECT_EQ(hooks.lines[hooks.lines.size() - 2], "parts");
    EXPECT_EQ(hooks.lines.back(), "voices");
    EXPECT_NE(std::string(core.Parts().rows[0].text), before); // the list shows the new voice
    hooks.lines.clear();
    for (int row : {int{kRowVolume}, int{kRowBank}, int{kRowPartMode}}) {
        core.CommitParam(LookupBinding(row));
        EXPECT_TRUE(hooks.lines.empty()) << row;
    }
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(ValueAccessTest, DrumKeyEditRebindsThePartKnobs) {
    core.State().currentPart = 2;
    core.WorkImage()[img::Part(2) + part::kPartMode] = 4; // drum setup 3
    core.State().drumKey = 40;
    // Switching the mode on takes the setup from the part's mode, 4 - 2 = 2, and drops the
    // selected key, so the 40 set above becomes 0.
    core.SetParam(1, kRowDrumKeyMode, 2);
    EXPECT_EQ(core.State().drumKeyMode, 1);
    EXPECT_EQ(core.State().drumKey, 0);
    EXPECT_EQ(core.State().drumSetup, 2);
    // The slots map one to one and in order onto the drum key rows. The slot numbers stay the
    // same; only the rows behind them change.
    for (int slot = kFirstDrumKeySlot; slot <= kLastDrumKeySlot; ++slot)
        EXPECT_EQ(core.SlotRow(slot), slot - kFirstDrumKeySlot + kRowFirstDrumKeyParam);
    EXPECT_EQ(core.SlotRow(kRowPortamentoSwitch), kRowPortamentoSwitch);
    ASSERT_FALSE(hooks.lines.empty());
    EXPECT_EQ(hooks.lines.front(), "text " + std::to_string(kRowDrumKeyMode) + " NO DRUM KEY");
    EXPECT_EQ(hooks.lines[1], "rebind " + std::to_string(kFirstDrumKeySlot) + " " +
                                  std::to_string(kRowFirstDrumKeyParam));
    EXPECT_EQ(hooks.lines.back(), "update");
    // In this mode the keyboard row packs the selected key into both halves of its value, and with
    // key 0 that is 0.
    EXPECT_EQ(core.GetParam(kRowNoteLimits, 2), 0); // keyboard shows no key

    hooks.lines.clear();
    core.SetParam(0, kRowDrumKeyMode, 2);
    EXPECT_EQ(core.State().drumKeyMode, 0);
    // Leaving the mode must give each of these slots its own row back and enable it again, since a
    // control left on a drum row would go on editing the drum setup.
    for (int slot = 29; slot <= 47; ++slot) {
        EXPECT_EQ(core.SlotRow(slot), slot);
        EXPECT_TRUE(hooks.Has("enable " + std::to_string(slot) + " 1"));
    }
    EXPECT_EQ(hooks.lines.back(), "update");
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(ValueAccessTest, DrumKeyEditOnAPartWithoutDrumSetup) {
    core.WorkImage()[img::Part(0) + part::kPartMode] = 1; // drum part without a setup
    core.SetParam(1, kRowDrumKeyMode, 0);
    EXPECT_EQ(core.State().drumSetup, -1);
    // Set after the mode switch, which clears the key. With a valid key, the 64 below can only
    // come from the missing setup.
    core.State().drumKey = 40;
    EXPECT_EQ(core.GetParam(kRowDrumLevel, 0), 64);
}

TEST_F(ValueAccessTest, DrumRowsWithoutAKeyRead64AndIgnoreWrites) {
    core.State().drumSetup = 0;
    const ParamImage before = core.WorkImage();
    // Valid keys run from 13 to 91, so 12 and 92 are the nearest misses and 0 stands for no key.
    for (int key : {0, 12, 92}) {
        core.State().drumKey = key;
        for (int row = kRowFirstDrumKeyParam; row <= kRowLastDrumKeyParam; ++row) {
            EXPECT_EQ(core.GetParam(row, 0), 64) << row;
            core.SetParam(10, row, 0);
        }
    }
    core.State().drumKey = 50; // a key, but rows without a parameter
    // The key is valid now, but these rows have no drum parameter behind them, so they behave like
    // rows without a key.
    for (int row : {174, 175, 176, 182, 183, 184, 187}) {
        EXPECT_EQ(core.GetParam(row, 0), 64) << row;
        core.SetParam(10, row, 0);
    }
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_FALSE(core.UnsavedEdits());

    // Shows that the silence above came from the selection and not from a core that ignores drum
    // rows altogether. Setup 1 is sent under 0x30, followed by the key and the parameter number.
    core.SetParam(99, kRowDrumPan, 0); // with a key the row stores and sends
    EXPECT_EQ(core.WorkImage()[img::DrumKey(0, 50) + 4], 99);
    ASSERT_EQ(Sent().Size(), 1u);
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x30, 50, 0x04, 99, 0xF7}));
}

TEST_F(ValueAccessTest, RowsWithoutStorage) {
    const ParamImage before = core.WorkImage();
    // A row with no bytes behind it reads as 64, and a write to it is dropped without a message.
    for (int row : {8, 9, 10, 11, 12, 194, 195, 196, 197, 237, 238, 239, 240, 241}) {
        EXPECT_EQ(core.GetParam(row, 0), 64) << row;
        core.SetParam(1, row, 0);
    }
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(ValueAccessTest, ControlDepthRowsSkipPat) {
    struct Case {
        int source;
        std::size_t byte; // of the five depths MW, Bend, CAT, AC1, AC2
    };
    for (int row : {kRowVariationDepth, kRowInsertionDepth}) {
        const std::size_t base = row == kRowVariationDepth ? 76 : 121;
        const uint8_t low = row == kRowVariationDepth ? 0x5C : 0x0D;
        core.State().effectBlock = row == kRowVariationDepth ? FX_VARIATION : FX_INSERTION;
        // Six sources share five stored depths because PAT has none. Sources after it therefore
        // move down by one: source 4 uses byte 3 and source 5 byte 4.
        for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{4, 3}, Case{5, 4}}) {
            SCOPED_TRACE(testing::Message() << row << " source " << c.source);
            ClearSent();
            core.State().ctrlSource = c.source;
            // The value depends on the byte, 10 to 14, so a depth that lands in the wrong place is
            // noticed.
            core.SetParam(static_cast<int>(10 + c.byte), row, 0);
            EXPECT_EQ(core.WorkImage()[base + c.byte], 10 + c.byte);
            EXPECT_EQ(core.GetParam(row, 0), static_cast<int>(10 + c.byte));
            ASSERT_EQ(Sent().Size(), 1u);
            // Index 6 is the last address byte, after the four header bytes and the first two
            // address bytes.
            EXPECT_EQ(SentBytes(0)[6], low + c.byte);
        }
        ClearSent();
        // The writes above marked the edits as unsaved. Without clearing that, the check at the
        // end could not show that the PAT write leaves the mark alone.
        core.SetUnsavedEdits(false);
        core.State().ctrlSource = SRC_PAT;
        const ParamImage before = core.WorkImage();
        EXPECT_EQ(core.GetParam(row, 0), 64);
        core.SetParam(1, row, 0);
        EXPECT_EQ(core.WorkImage(), before);
        EXPECT_EQ(Sent().Size(), 0u);
        EXPECT_FALSE(core.UnsavedEdits());
    }
}

TEST_F(ValueAccessTest, ScaleTuningFollowsTheSelectedNote) {
    // The note has to be chosen first, as it picks which of the part's tuning bytes the next write
    // reaches: 58 + 11 in the image, 0x41 + 11 in the address. Choosing it sends nothing, so one
    // message is expected in all.
    core.SetParam(11, kRowScaleNote, 3);
    core.SetParam(70, kRowScaleTuning, 3);
    EXPECT_EQ(core.WorkImage()[img::Part(3) + 58 + 11], 70);
    EXPECT_EQ(core.GetParam(kRowScaleTuning, 3), 70);
    ASSERT_EQ(Sent().Size(), 1u);
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x03, 0x41 + 11, 70, 0xF7}));
}

TEST_F(ValueAccessTest, KeyboardSendsTwoLimitsUnlessDrumKeyEditOrControllers) {
    // The row packs both limits into one value, high * 256 + low. It is stored as two adjacent
    // bytes with the low limit first and sent as two messages, because each limit is a parameter
    // with an address of its own.
    core.SetParam(100 * 256 + 20, kRowNoteLimits, 1);
    EXPECT_EQ(core.WorkImage()[img::Part(1) + 15], 20);
    EXPECT_EQ(core.WorkImage()[img::Part(1) + 16], 100);
    EXPECT_EQ(core.GetParam(kRowNoteLimits, 1), 100 * 256 + 20);
    ASSERT_EQ(Sent().Size(), 2u);
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x01, 0x0F, 20, 0xF7}));
    EXPECT_EQ(SentBytes(1), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x01, 0x10, 100, 0xF7}));

    ClearSent();
    const ParamImage before = core.WorkImage();
    core.State().drumKeyMode = 1;
    core.State().drumKey = 45;
    // A single selected key fills both halves of the value, so the keyboard shows a range one key
    // wide.
    EXPECT_EQ(core.GetParam(kRowNoteLimits, 1), 45 * 256 + 45);
    core.SetParam(0x3010, kRowNoteLimits, 1);
    // Each mode is tried alone, so either of them has to be enough to block the write.
    core.State().drumKeyMode = 0;
    core.State().ctrlMessages = 1;
    core.SetParam(0x3010, kRowNoteLimits, 1);
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(ValueAccessTest, PartMatrixReceiveChannel) {
    core.State().currentPart = 0;
    core.State().currentChannel = 0;
    core.SetParam(20, kRowRcvChannel + 6, 0); // another part: currentChannel stays
    EXPECT_EQ(core.WorkImage()[img::Part(6) + part::kRcvChannel], 20);
    EXPECT_EQ(core.State().currentChannel, 0);
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x06, 0x04, 20, 0xF7}));
    // The row addresses its own part whatever part is passed.
    EXPECT_EQ(core.GetParam(kRowRcvChannel + 6, 0), 20);
    EXPECT_EQ(core.GetParam(kRowRcvChannel + 6, 31), 20);

    // The row belongs to part 1, which is current, so the channel follows even though part 5 is
    // passed. The address byte 0x00 confirms which part was written.
    core.SetParam(33, kRowRcvChannel, 5); // the current part's row: currentChannel follows
    EXPECT_EQ(core.State().currentChannel, 33);
    EXPECT_EQ(SentBytes(1), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x04, 33, 0xF7}));
}

class ElementReserveTest : public test::CoreFixture {
  protected:
    void Reserve(std::initializer_list<std::pair<int, int>> parts) {
        // Clears all 32 parts first, so that a test's group sums consist of just the numbers it
        // lists. The reserve is the first byte of a part.
        for (int p = 0; p < 32; ++p) core.WorkImage()[img::Part(p)] = 0;
        for (auto [p, n] : parts) core.WorkImage()[img::Part(p)] = static_cast<uint8_t>(n);
    }
};

TEST_F(ElementReserveTest, RaiseIsLimitedToTheGroupsFreeElements) {
    // Parts 1..16 hold 6 + 2 + 2 = 10 of 32, which leaves 22 free, so part 1 can reach 6 + 22 =
    // 28. The 30 on part 17 belongs to the other group and must not count.
    Reserve({{0, 6}, {1, 2}, {9, 2}, {16, 30}});
    // Group 1 holds 10: part 1 may rise by 22 at most.
    core.SetParam(32, kRowElementReserve, 0);
    EXPECT_EQ(core.WorkImage()[img::Part(0)], 28);
    EXPECT_EQ(core.State().freeElements, 0);
    ASSERT_EQ(Sent().Size(), 1u);
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x00, 28, 0xF7}));

    // A full group: a raise keeps the value and still sends it.
    core.SetParam(5, kRowElementReserve + 1, 7);
    EXPECT_EQ(core.WorkImage()[img::Part(1)], 2);
    EXPECT_EQ(core.State().freeElements, 0);
    EXPECT_EQ(SentBytes(1), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x01, 0x00, 2, 0xF7}));

    // Lowering frees elements.
    core.SetParam(20, kRowElementReserve, 0);
    // Part 1 drops from 28 to 20, the group then holds 24, and 32 - 24 leaves 8.
    EXPECT_EQ(core.State().freeElements, 8);
    EXPECT_EQ(core.GetParam(kRowElementReserve, 13), 20);

    // The second group counts parts 17..32 only.
    core.SetParam(4, kRowElementReserve + 17, 0);
    EXPECT_EQ(core.WorkImage()[img::Part(17)], 2);
    EXPECT_EQ(core.State().freeElements, 0);
    EXPECT_EQ(SentBytes(3), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x11, 0x00, 2, 0xF7}));
}

TEST_F(ElementReserveTest, OverfullGroupNeverGoesBelowZero) {
    Reserve({{0, 20}, {1, 20}, {2, 4}});          // 44 reserved, e.g. from a file
    core.SetParam(10, kRowElementReserve + 2, 0); // part 3 would be limited to 4 - 12
    EXPECT_EQ(core.WorkImage()[img::Part(2)], 0);
    // The limit works out as 4 - 12 = -8 and is held at 0, as a negative number would wrap when
    // stored in a byte. The free count is not held: 40 are still reserved, so 32 - 40 = -8.
    EXPECT_EQ(core.State().freeElements, -8);
    EXPECT_EQ(SentBytes(0)[7], 0);
}

TEST_F(ValueAccessTest, BankByIndex) {
    struct Case {
        int value;
        int msb;
        int lsb;
        int readBack;
    };
    // Values 0..44 are indexes into the bank list, while 256 + n sets MSB n directly with LSB 0.
    // So 44 and 256 + 64 store the same bytes and both read back as 44.
    for (const Case c :
         {Case{0, 0, 0, 0}, Case{1, 0, 1, 1}, Case{16, 0, 32, 16}, Case{43, 0, 101, 43},
          Case{44, 64, 0, 44}, Case{256 + 127, 127, 0, 0}, Case{256 + 64, 64, 0, 44}}) {
        SCOPED_TRACE(c.value);
        ClearSent();
        core.SetParam(c.value, kRowBank, 3);
        EXPECT_EQ(core.WorkImage()[img::Part(3) + part::kBankMsb], c.msb);
        EXPECT_EQ(core.WorkImage()[img::Part(3) + part::kBankLsb], c.lsb);
        EXPECT_EQ(core.GetParam(kRowBank, 3), c.readBack);
        ASSERT_EQ(Sent().Size(), 2u);
        // MSB and LSB go out as separate messages, MSB first.
        EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x03, 0x01, c.msb, 0xF7}));
        EXPECT_EQ(SentBytes(1), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x03, 0x02, c.lsb, 0xF7}));
    }
    ClearSent();
    const ParamImage before = core.WorkImage();
    // Values between the list's end and 256 are invalid, and so is 256 + 128, whose MSB would
    // exceed 7 bits. They must leave both bytes untouched and not store half a bank.
    for (int bad : {-1, 45, 255, 256 + 128}) core.SetParam(bad, kRowBank, 3);
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(ValueAccessTest, BankReadBackFromStoredBytes) {
    struct Case {
        int msb;
        int lsb;
        int index;
    };
    // The index is worked out from the stored bytes, not remembered. MSB 64 gives 44 with either
    // LSB, and MSB 127 reads as 0. With MSB 0 the LSB is looked up, so 32 gives 16 and 44 gives
    // 28.
    for (const Case c : {Case{64, 0, 44}, Case{64, 32, 44}, Case{0, 0, 0}, Case{0, 2, 2},
                         Case{0, 32, 16}, Case{0, 44, 28}, Case{0, 102, 44}, Case{127, 0, 0}}) {
        core.WorkImage()[img::Part(0) + part::kBankMsb] = static_cast<uint8_t>(c.msb);
        core.WorkImage()[img::Part(0) + part::kBankLsb] = static_cast<uint8_t>(c.lsb);
        EXPECT_EQ(core.GetParam(kRowBank, 0), c.index) << c.msb << " " << c.lsb;
    }
}

TEST_F(ValueAccessTest, StateOutOfRangeNeverAddressesOtherBytes) {
    const ParamImage before = core.WorkImage();
    // Each selection is beyond its range, as in NoStorageOrSelectionOutOfRange, but the core's own
    // read and write are tested here: the read gives 64 and the write is dropped, with no index
    // clamped to a neighbour.
    core.State().eqBand = 9;
    core.State().ctrlSource = 7;
    core.State().adPart = 3;
    core.State().scaleNote = 12;
    core.State().effectBlock = 4;
    for (int row : {158, 159, 160, 161, 49, 50, 220, 243, 260, 45, 59}) {
        EXPECT_EQ(core.GetParam(row, 0), 64) << row;
        core.SetParam(1, row, 0);
    }
    for (int p : {-1, 32, 1000}) {
        EXPECT_EQ(core.GetParam(kRowVolume, p), 64);
        core.SetParam(1, kRowVolume, p);
    }
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(Sent().Size(), 0u);
}

// ---- Context defaults from DefaultImage ------------------------------------

class DefaultReadTest : public test::CoreFixture {
  protected:
    // Bytes come from the default image, while the context, such as block, band, drum key and
    // family, still comes from the core's live state. Tests therefore set the state and not the
    // image to choose a default.
    int16_t Default(int row, int part = 0) const {
        return core.GetParam(DefaultImage(), LookupBinding(row), part);
    }
};

TEST_F(DefaultReadTest, EffectParametersComeFromTheSelectedType) {
    core.State().effectBlock = FX_REVERB;
    // The type is held as a position in the block's type list, not as the two-byte number that is
    // stored and sent.
    core.State().effectType[FX_REVERB] = 1; // HALL 1
    EXPECT_EQ(Default(13), 18);
    EXPECT_EQ(Default(22), 127); // parameter 10
    EXPECT_EQ(Default(28), 0);   // parameter 16
    // Only the family changes here, and the same parameter of the same type goes from 127 to 40,
    // so a default depends on both.
    core.State().synthFamily = 1;
    EXPECT_EQ(Default(22), 40);

    core.State().synthFamily = 0;
    core.State().effectBlock = FX_VARIATION;
    core.State().effectType[FX_VARIATION] = 9; // DELAY LCR
    EXPECT_EQ(Default(221), 3333);             // full two-byte value
    EXPECT_EQ(Default(223), 5000);
    EXPECT_EQ(Default(232), 60); // parameter 12

    core.State().effectBlock = FX_INSERTION;
    core.State().effectType[FX_INSERTION] = 1; // DISTORTION
    EXPECT_EQ(Default(248), 64);
    core.State().synthFamily = 1;
    EXPECT_EQ(Default(248), 48);
    EXPECT_EQ(Default(254), 120);
}

TEST_F(DefaultReadTest, EqBandRowsFollowTheStoredEqType) {
    // The type is set in the working image, since the band defaults belong to the EQ type in use
    // and not to the factory one.
    core.WorkImage()[img::kEq] = 1; // JAZZ
    core.State().eqBand = 1;
    EXPECT_EQ(Default(158), 66);
    EXPECT_EQ(Default(166), 16);
    EXPECT_EQ(Default(160), 3);
    core.State().eqBand = 4;
    EXPECT_EQ(Default(167), 50);
    core.WorkImage()[img::kEq] = 3; // ROCK
    core.State().eqBand = 3;
    EXPECT_EQ(Default(158), 68);
    EXPECT_EQ(Default(166), 41);
    EXPECT_EQ(Default(160), 10);
}

TEST_F(DefaultReadTest, DrumRowsComeFromTheSetupsKit) {
    core.State().drumSetup = 2;
    core.State().drumKey = 36;
    // A kit of -1 must not be used as an index into the kits; it stands for the standard kit.
    core.State().setupKit[2] = -1; // no kit chosen: the standard kit
    EXPECT_EQ(Default(168), 127);  // level
    EXPECT_EQ(Default(179), 32);   // reverb send
    core.State().setupKit[2] = 9;  // SFX 1 KIT
    EXPECT_EQ(Default(179), 127);
    EXPECT_EQ(Default(173), 1); // receive note off
    core.State().drumKey = 13;
    core.State().setupKit[2] = 0;
    EXPECT_EQ(Default(168), 102);
    EXPECT_EQ(Default(171), 51);
    // Without a key there is no default to look up, so the row gives the same 64 as a normal read.
    core.State().drumKey = 0;
    EXPECT_EQ(Default(168), 64);
    // A setup without a kit reads the standard kit for family 1 as well.
    core.State().synthFamily = 1;
    core.State().drumKey = 36;
    core.State().setupKit[2] = -1;
    EXPECT_EQ(Default(181), 127); // variation send
    EXPECT_EQ(Default(179), 32);
}

TEST_F(DefaultReadTest, ElementReserveForFamilyOne) {
    EXPECT_EQ(Default(111), 6); // family 0 reads the image
    EXPECT_EQ(Default(120), 2);
    // These rows run from part 1 at 111 to part 32 at 142. In family 1 the parts checked reserve
    // 2, except 120 and 136, which are the drum parts 10 and 26 and reserve 0.
    core.State().synthFamily = 1;
    EXPECT_EQ(Default(111), 2);
    EXPECT_EQ(Default(120), 0);
    EXPECT_EQ(Default(136), 0);
    EXPECT_EQ(Default(142), 2);
}

TEST_F(DefaultReadTest, OtherRowsReadTheFactoryImage) {
    // Changes the working image first, so the 100 expected below shows that the default is not
    // read from there.
    core.SetParam(10, kRowVolume, 0);
    EXPECT_EQ(Default(29), 100);
    EXPECT_EQ(Default(2), 1024);
    EXPECT_EQ(Default(30), 128);
    EXPECT_EQ(Default(0), 127);
    EXPECT_EQ(Default(kRowRcvChannel + 9), 9);
    EXPECT_EQ(Default(147, 9), 0); // part 10: MSB 127, LSB 0
    EXPECT_EQ(Default(162, 9), 127);
}

TEST_F(ValueAccessTest, SetUpStartsFromTheInitialisedImage) {
    // Built next to the fixture's core, so its state is what the constructor leaves, with no
    // fixture set-up in between.
    EditorCore mu50(1, MODEL_MU);
    // Family 1: parts 1..16 reserve 2 each except part 10 with 0.
    EXPECT_EQ(mu50.State().freeElements, 32 - 2 * 15);
    EXPECT_EQ(mu50.State().currentChannel, 0);
    EXPECT_EQ(mu50.State().deviceNumber, 0);
    EXPECT_EQ(mu50.State().midiThru, 1);
    EXPECT_FALSE(mu50.UnsavedEdits());
    EditorCore mu80(0, MODEL_MU);
    // The first group reserves 6 for part 1 and 2 for each of nine others, 24 in all, so 8 stay
    // free.
    EXPECT_EQ(mu80.State().freeElements, 32 - (6 + 2 * 9));
    for (int slot = 0; slot < kControlSlots; ++slot) EXPECT_EQ(mu80.SlotRow(slot), slot);
}

TEST_F(ValueAccessTest, EffectPageSlots) {
    // Every effect block uses the same range of slots, rebound as a whole to the block's own rows.
    // Slots outside the range, such as the volume, keep theirs.
    core.BindEffectPage(FX_CHORUS);
    EXPECT_EQ(core.SlotRow(kRowFirstEffectParam), kRowChorusFirst);
    EXPECT_EQ(core.SlotRow(kRowReverbParamLast), kRowChorusParamLast);
    EXPECT_EQ(core.SlotRow(kRowVolume), kRowVolume);
    core.BindEffectPage(FX_INSERTION);
    EXPECT_EQ(core.SlotRow(kRowFirstEffectParam), kRowInsertionFirst);
    EXPECT_EQ(core.SlotRow(kRowReverbParamLast), kRowInsertionParamLast);
    core.BindEffectPage(FX_REVERB);
    // Reverb's rows carry the same numbers as the slots, so binding its page restores the initial
    // state.
    for (int slot = kRowFirstEffectParam; slot <= kRowReverbParamLast; ++slot)
        EXPECT_EQ(core.SlotRow(slot), slot);
    // A row number outside the table is refused and the slot keeps its present row, so a control
    // cannot end up bound to nothing.
    core.BindSlot(kRowFirstEffectParam, 300); // not a binding row
    EXPECT_EQ(core.SlotRow(kRowFirstEffectParam), kRowFirstEffectParam);
}

} // namespace
} // namespace ondrix
