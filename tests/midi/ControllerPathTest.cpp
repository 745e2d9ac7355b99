// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/ControllerPath.h"

#include "model/BindingRows.h"
#include "model/BindingTable.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>
#include <set>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

// Takes ints so the tables below stay readable, and casts each to a byte. All three bytes must be
// given, so a program change, which has one data byte, is written with a trailing 0 such as {0xC3,
// 42, 0}.
std::vector<ChannelMessage> M(std::initializer_list<std::array<int, 3>> list) {
    std::vector<ChannelMessage> out;
    for (const auto& m : list) out.push_back({uint8_t(m[0]), uint8_t(m[1]), uint8_t(m[2])});
    return out;
}

// The group a row's record gives: its channel form, framed.
ControllerGroup RowMessages(int row, int value, const ControllerContext& ctx) {
    // No core takes part here: the binding record, the value and the context alone decide the
    // messages, so a case must put into ctx whatever else its form depends on.
    return ControllerMessagesFor(LookupBinding(row).controller, value, ctx);
}

// ---- The encoder -----------------------------------------------------------

struct FormCase {
    // A binding row constant, despite the name.
    int index;
    int value;
    // The cases below show what the first three members feed: the channel in the status byte, the
    // key used as NRPN LSB on drum rows, and the bank MSB.
    ControllerContext ctx;
    std::vector<ChannelMessage> expected;
    // True for a group that selects an RPN (101, 100) or NRPN (99, 98) and then sets it with data
    // entry (6). Bank select is false, though it is a group of two messages.
    bool parameterNumber;
};
// Every row with a channel form, with the messages MIDI gives that form.
std::vector<FormCase> FormCases() {
    // Channels count from 0, so 3 gives the status bytes 0xB3 and 0xC3.
    const ControllerContext ch3{3, 0, 0, 0};
    // Some values are scaled on the way. Master tune keeps the upper seven bits of eleven: 1024 /
    // 16 = 64 and 2047 / 16 = 127. Pitch control is centred on 64, so 88 gives 88 - 64 = 24
    // semitones, and 40 would give -24 and is held at 0. The portamento switch turns 1 into 127,
    // and mono/poly picks the controller number itself, 127 or 126, with data 0.
    return {
        {kRowMasterTune, 1024, ch3, M({{0xB3, 101, 0}, {0xB3, 100, 1}, {0xB3, 6, 64}}), true},
        {kRowMasterTune, 2047, ch3, M({{0xB3, 101, 0}, {0xB3, 100, 1}, {0xB3, 6, 127}}), true},
        {kRowTranspose, 70, ch3, M({{0xB3, 101, 0}, {0xB3, 100, 2}, {0xB3, 6, 70}}), true},
        {kRowVolume, 99, ch3, M({{0xB3, 7, 99}}), false},
        {kRowPan, 10, ch3, M({{0xB3, 10, 10}}), false},
        {kRowVibratoRate, 60, ch3, M({{0xB3, 99, 1}, {0xB3, 98, 8}, {0xB3, 6, 60}}), true},
        {kRowVibratoDepth, 61, ch3, M({{0xB3, 99, 1}, {0xB3, 98, 9}, {0xB3, 6, 61}}), true},
        {kRowVibratoDelay, 62, ch3, M({{0xB3, 99, 1}, {0xB3, 98, 10}, {0xB3, 6, 62}}), true},
        {kRowFilterResonance, 1, ch3, M({{0xB3, 71, 1}}), false},
        {kRowFilterCutoff, 2, ch3, M({{0xB3, 74, 2}}), false},
        {kRowReverbSend, 3, ch3, M({{0xB3, 91, 3}}), false},
        {kRowChorusSend, 4, ch3, M({{0xB3, 93, 4}}), false},
        {kRowVariationSend, 5, ch3, M({{0xB3, 94, 5}}), false},
        {kRowPortamentoTime, 6, ch3, M({{0xB3, 5, 6}}), false},
        {kRowPortamentoSwitch, 1, ch3, M({{0xB3, 65, 127}}), false},
        {kRowPortamentoSwitch, 0, ch3, M({{0xB3, 65, 0}}), false},
        {kRowPitchControl, 88, ch3, M({{0xB3, 101, 0}, {0xB3, 100, 0}, {0xB3, 6, 24}}), true},
        {kRowPitchControl, 64, ch3, M({{0xB3, 101, 0}, {0xB3, 100, 0}, {0xB3, 6, 0}}), true},
        {kRowPitchControl, 40, ch3, M({{0xB3, 101, 0}, {0xB3, 100, 0}, {0xB3, 6, 0}}),
         true}, // no negative range
        {kRowMonoPoly, 1, ch3, M({{0xB3, 127, 0}}), false},
        {kRowMonoPoly, 0, ch3, M({{0xB3, 126, 0}}), false},
        {kRowEgAttack, 7, ch3, M({{0xB3, 73, 7}}), false},
        {kRowEgDecay, 8, ch3, M({{0xB3, 99, 1}, {0xB3, 98, 100}, {0xB3, 6, 8}}), true},
        {kRowEgRelease, 9, ch3, M({{0xB3, 72, 9}}), false},
        {kRowBank, 16, {3, 0, 0, 16}, M({{0xB3, 0, 0}, {0xB3, 32, 32}}), false},
        {kRowBank, 44, {3, 0, 64, 44}, M({{0xB3, 0, 64}, {0xB3, 32, 0}}), false},
        {kRowBank, 0, {3, 0, 127, 9}, M({{0xB3, 0, 127}, {0xB3, 32, 0}}), false},
        {kRowBank, 0, {3, 0, 125, 9}, M({{0xB3, 0, 125}, {0xB3, 32, 18}}), false},
        {kRowProgram, 42, ch3, M({{0xC3, 42, 0}}), false},
        {kRowDrumLevel,
         11,
         {3, 36, 0, 0},
         M({{0xB3, 99, 26}, {0xB3, 98, 36}, {0xB3, 6, 11}}),
         true},
        {kRowDrumPitchFine,
         12,
         {3, 37, 0, 0},
         M({{0xB3, 99, 25}, {0xB3, 98, 37}, {0xB3, 6, 12}}),
         true},
        {kRowDrumPitchCoarse,
         13,
         {3, 38, 0, 0},
         M({{0xB3, 99, 24}, {0xB3, 98, 38}, {0xB3, 6, 13}}),
         true},
        {kRowDrumPan, 14, {3, 39, 0, 0}, M({{0xB3, 99, 28}, {0xB3, 98, 39}, {0xB3, 6, 14}}), true},
        {kRowDrumFilterResonance,
         15,
         {3, 40, 0, 0},
         M({{0xB3, 99, 21}, {0xB3, 98, 40}, {0xB3, 6, 15}}),
         true},
        {kRowDrumFilterCutoff,
         16,
         {3, 41, 0, 0},
         M({{0xB3, 99, 20}, {0xB3, 98, 41}, {0xB3, 6, 16}}),
         true},
        {kRowDrumReverbSend,
         17,
         {3, 42, 0, 0},
         M({{0xB3, 99, 29}, {0xB3, 98, 42}, {0xB3, 6, 17}}),
         true},
        {kRowDrumChorusSend,
         18,
         {3, 43, 0, 0},
         M({{0xB3, 99, 30}, {0xB3, 98, 43}, {0xB3, 6, 18}}),
         true},
        {kRowDrumVariationSend,
         19,
         {3, 44, 0, 0},
         M({{0xB3, 99, 31}, {0xB3, 98, 44}, {0xB3, 6, 19}}),
         true},
        {kRowDrumEgAttack,
         20,
         {3, 13, 0, 0},
         M({{0xB3, 99, 22}, {0xB3, 98, 13}, {0xB3, 6, 20}}),
         true},
        {kRowDrumEgDecay1,
         21,
         {3, 91, 0, 0},
         M({{0xB3, 99, 23}, {0xB3, 98, 91}, {0xB3, 6, 21}}),
         true},
    };
}

// Compares whole sequences, because order matters to a receiver: the parameter number has to be
// selected before the data entry that sets it.
TEST(ControllerMessages, FormsByIndex) {
    for (const FormCase& c : FormCases()) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " value " << c.value);
        const ControllerGroup g = RowMessages(c.index, c.value, c.ctx);
        // Copied into a vector so that a missing or surplus message fails as well as a wrong one.
        EXPECT_EQ(std::vector<ChannelMessage>(g.Messages().begin(), g.Messages().end()),
                  c.expected);
        EXPECT_EQ(g.parameterNumber, c.parameterNumber);
    }
}

// The counterpart of the test above. Every table row without a case in FormCases() must have no
// channel form, so giving a row a form without adding its case there fails here.
TEST(ControllerMessages, RowsWithoutAChannelFormGiveNothing) {
    std::set<int> formed;
    for (const FormCase& c : FormCases()) formed.insert(c.index);
    // The wheel and test switch rows are named explicitly; the loop then adds each row of the
    // binding table from 0.
    std::vector<int> rows{kRowCtrlWheel, kRowCtrlTest};
    for (int row = 0; row < kBindingTableRows; ++row) rows.push_back(row);
    for (int row : rows) {
        if (formed.count(row) != 0) continue;
        EXPECT_EQ(RowMessages(row, 64, {}).count, 0) << row;
        EXPECT_EQ(LookupBinding(row).controller.kind, ControllerKind::None) << row;
    }
}

// The arguments are source, value, channel and the two assignable controller numbers. The value
// goes where each message type carries it: the second data byte for a controller, the upper byte
// for pitch bend (the lower stays 0), and the only data byte for channel pressure.
TEST(ControllerMessages, TestControllerBySource) {
    EXPECT_EQ(TestControllerMessage(0, 90, 2, 16, 17), (ChannelMessage{0xB2, 1, 90}));
    EXPECT_EQ(TestControllerMessage(1, 90, 2, 16, 17), (ChannelMessage{0xE2, 0, 90}));
    EXPECT_EQ(TestControllerMessage(2, 90, 2, 16, 17), (ChannelMessage{0xD2, 90, 0}));
    // Polyphonic pressure needs a key as well, and 64 is the one used.
    EXPECT_EQ(TestControllerMessage(3, 90, 2, 16, 17), (ChannelMessage{0xA2, 64, 90}));
    EXPECT_EQ(TestControllerMessage(4, 90, 2, 16, 17), (ChannelMessage{0xB2, 16, 90}));
    // Other controller numbers than in the line before, so a fixed 17 would not pass.
    EXPECT_EQ(TestControllerMessage(5, 90, 2, 20, 21), (ChannelMessage{0xB2, 21, 90}));
    // Sources outside 0 to 5 give no message at all, on either side of the range.
    EXPECT_FALSE(TestControllerMessage(6, 90, 2, 16, 17));
    EXPECT_FALSE(TestControllerMessage(-1, 90, 2, 16, 17));
}

// Receive channels 0-15 belong to port A and 16-31 to port B, less 16: 31 becomes channel 15 on B.
// Anything else, negative included, has no route.
TEST(ControllerMessages, RoutingByReceiveChannel) {
    struct Case {
        int r;
        bool routed;
        OutPort port;
        int channel;
    };
    for (const Case c : {Case{0, true, OutPort::A, 0}, Case{15, true, OutPort::A, 15},
                         Case{16, true, OutPort::B, 0}, Case{31, true, OutPort::B, 15},
                         Case{32, false, OutPort::A, 0}, Case{127, false, OutPort::A, 0},
                         Case{-1, false, OutPort::A, 0}}) {
        const auto route = RouteForReceiveChannel(c.r);
        // An ASSERT, since the route is dereferenced below. For unrouted cases the port and
        // channel in the table are fillers that are never compared.
        ASSERT_EQ(route.has_value(), c.routed) << c.r;
        if (!route) continue;
        EXPECT_EQ(route->port, c.port);
        EXPECT_EQ(route->channel, c.channel);
    }
}

// ---- Through the editor core -----------------------------------------------

class ControllerPathTest : public test::CoreFixture {
  protected:
    // With ctrlMessages at 1, edits leave as channel messages; the tests that set it to 0 expect
    // parameter changes instead. Each part receives on the channel of its own index, so parts 0-15
    // go to port A and 16-31 to port B unless a test moves one. Part 4 gets the controller numbers
    // that the test of all six sources expects.
    void SetUp() override {
        core.State().ctrlMessages = 1;
        for (int p = 0; p < 32; ++p) SetReceiveChannel(p, p);
        core.WorkImage()[img::Part(4) + part::kAc1Number] = 16;
        core.WorkImage()[img::Part(4) + part::kAc2Number] = 17;
    }
};

// The port follows the receive channel and not the part number: part 5 moved to 17 sends on B with
// channel 17 - 16 = 1, hence 0xB1. SetParam takes the value first, then the row, then the part.
TEST_F(ControllerPathTest, VolumeOnChannel17GoesToPortB) {
    SetReceiveChannel(5, 17);
    core.SetParam(90, kRowVolume, 5);
    ASSERT_EQ(Sent().Size(), 1u);
    EXPECT_EQ(Sent()[0].port, OutPort::B);
    EXPECT_EQ(SentBytes(0), B({0xB1, 0x07, 90}));
    EXPECT_EQ(core.WorkImage()[img::Part(5) + part::kVolume], 90);
    EXPECT_TRUE(core.UnsavedEdits());
}

// 32 is the first value without a route. It silences both the edit and the test controller, yet
// the edit must still reach the work image.
TEST_F(ControllerPathTest, ReceiveChannelOffSendsNothingButStores) {
    SetReceiveChannel(2, 32);
    core.SetParam(33, kRowVolume, 2);
    core.SendTestController(SRC_MW, 50, 2);
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(core.WorkImage()[img::Part(2) + part::kVolume], 33);
}

// In channel message mode a row without a channel form does not fall back to a parameter change;
// the edit is kept and marked unsaved, and nothing is sent.
TEST_F(ControllerPathTest, RowsWithoutChannelFormAreStoredOnly) {
    core.SetParam(70, kRowNoteShift, 0); // Note Shift
    EXPECT_EQ(core.WorkImage()[img::Part(0) + 8], 70);
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_EQ(Sent().Size(), 0u);
}

// Part 20 routes to port B. SendCalls() staying at 0 shows that the core checks for an open port
// before calling it, and the edit of part 3 shows that port A is unaffected.
TEST_F(ControllerPathTest, ClosedPortSendsNothing) {
    ports.b.SetOpen(false);
    core.SetParam(64, kRowPan, 20);
    EXPECT_EQ(ports.b.SendCalls(), 0);
    core.SetParam(64, kRowPan, 3);
    ASSERT_EQ(Sent().Size(), 1u);
    EXPECT_EQ(SentBytes(0), B({0xB3, 10, 64}));
}

// Each bank edit sends MSB then LSB, and the program change adds one message: 3 * 2 + 1 = 7.
TEST_F(ControllerPathTest, BankSelectReadsTheStoredBank) {
    core.SetParam(44, kRowBank, 6);        // SFX
    core.SetParam(16, kRowBank, 7);        // DETUNE1, LSB 32
    // 256 is added to mark a raw MSB, so 383 sends MSB 127 and LSB 0.
    core.SetParam(256 + 127, kRowBank, 9); // a drum part's raw MSB
    core.SetParam(12, kRowProgram, 7);
    ASSERT_EQ(Sent().Size(), 7u);
    EXPECT_EQ(SentBytes(0), B({0xB6, 0, 64}));
    EXPECT_EQ(SentBytes(1), B({0xB6, 32, 0}));
    EXPECT_EQ(SentBytes(2), B({0xB7, 0, 0}));
    EXPECT_EQ(SentBytes(3), B({0xB7, 32, 32}));
    EXPECT_EQ(SentBytes(4), B({0xB9, 0, 127}));
    EXPECT_EQ(SentBytes(5), B({0xB9, 32, 0}));
    EXPECT_EQ(SentBytes(6), B({0xC7, 12})); // program change: two bytes on the wire
}

// The key comes from the editor state, not from SetParam's arguments. Part mode 3 makes the edit
// land in the setup with index 1, as the DrumKey(1, 38) check shows.
TEST_F(ControllerPathTest, DrumRowsUseTheKeyAsNrpnLsb) {
    core.WorkImage()[img::Part(0) + part::kPartMode] = 3; // drum setup 2
    core.SetParam(1, kRowDrumKeyMode, 0);
    core.State().drumKey = 38;
    // Leaves only the drum level edit to be counted below.
    ClearSent();
    core.SetParam(100, kRowDrumLevel, 0);
    ASSERT_EQ(Sent().Size(), 3u);
    EXPECT_EQ(SentBytes(0), B({0xB0, 99, 26}));
    EXPECT_EQ(SentBytes(1), B({0xB0, 98, 38}));
    EXPECT_EQ(SentBytes(2), B({0xB0, 6, 100}));
    EXPECT_EQ(core.WorkImage()[img::DrumKey(1, 38) + 2], 100);
    // The three messages count as a single group.
    EXPECT_EQ(core.ParameterNumberGroups(), 1u);
}

// Messages of one group are spaced a tick apart so their order survives in the song. Only a
// parameter number group moves the export time, and it moves it to its own last message, so
// whatever follows shares that tick.
TEST_F(ControllerPathTest, ExportStampsGroupsAndKeepsPortsQuiet) {
    RecordingSongSink song;
    core.BeginSongExport(song, 24);
    core.SetExportTime(50);
    core.SetParam(1024, kRowMasterTune, 1); // RPN: t, t+1, t+2, time ends at t+2
    core.SetParam(100, kRowVolume, 1);      // single: t
    core.SetParam(16, kRowBank, 1);         // bank: t, t+1, time stays
    core.SetParam(5, kRowProgram, 1);       // program change: t, second data byte 0
    core.SetParam(70, kRowPitchControl, 1); // RPN again, and no test controller in an export
    core.EndExport();
    EXPECT_EQ(Sent().Size(), 0u);
    const std::vector<test::Bytes> bytes{B({0xB1, 101, 0}), B({0xB1, 100, 1}), B({0xB1, 6, 64}),
                                         B({0xB1, 7, 100}), B({0xB1, 0, 0}),   B({0xB1, 32, 32}),
                                         B({0xC1, 5, 0}),   B({0xB1, 101, 0}), B({0xB1, 100, 0}),
                                         B({0xB1, 6, 6})};
    // From 50, master tune takes 50, 51, 52 and leaves the time at 52. Volume takes 52, bank 52
    // and 53 without moving the time, and the program change 52 again. Pitch control then takes
    // 52, 53, 54, which is where the time ends.
    const std::vector<uint32_t> times{50, 51, 52, 52, 52, 53, 52, 52, 53, 54};
    ASSERT_EQ(song.events.size(), bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_FALSE(song.events[i].sysEx);
        EXPECT_EQ(song.events[i].bytes, bytes[i]) << i;
        EXPECT_EQ(song.events[i].time, times[i]) << i;
    }
    EXPECT_EQ(core.ExportTime(), 54u);
}

// A song export needs no open port: the volume edit is recorded although port A is closed.
TEST_F(ControllerPathTest, ExportIgnoresClosedPorts) {
    ports.a.SetOpen(false);
    RecordingSongSink song;
    core.BeginSongExport(song, 24);
    core.SetParam(100, kRowVolume, 1);
    EXPECT_EQ(song.events.size(), 1u);
    // A SYX file holds System Exclusive only.
    RecordingSyxSink syx;
    core.BeginSyxExport(syx);
    core.SetParam(100, kRowVolume, 1);
    EXPECT_EQ(syx.messages, 0);
    EXPECT_EQ(Sent().Size(), 0u);
}

// Moving the wheel stores the position under the source selected at that moment and sends that
// source's message, so all six positions are kept side by side.
TEST_F(ControllerPathTest, TestControllerSwitchPlaysEachSource) {
    core.State().currentPart = 4;
    core.State().currentChannel = 4;
    const Bytes expected[] = {B({0xB4, 1, 77}),  B({0xE4, 0, 77}),  B({0xD4, 77}),
                              B({0xA4, 64, 77}), B({0xB4, 16, 77}), B({0xB4, 17, 77})};
    for (int src = 0; src < 6; ++src) {
        core.State().ctrlSource = src;
        core.SetParam(77, kRowCtrlWheel, 4);
        EXPECT_EQ(core.GetParam(kRowCtrlWheel, 4), 77);
        EXPECT_EQ(core.State().ctrlTestValues[4][static_cast<std::size_t>(src)], 77);
    }
    ASSERT_EQ(Sent().Size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(SentBytes(i), expected[i]) << i;
    // Test positions are not part of the edited data, so moving the wheel leaves nothing to save.
    EXPECT_FALSE(core.UnsavedEdits());
}

// After an edit to a controller's destination, the stored test position is sent again, behind the
// parameter change, so that it acts on the new setting.
TEST_F(ControllerPathTest, DestinationChangeIsFollowedByTheTestController) {
    core.State().ctrlMessages = 0;
    core.State().currentPart = 4;
    core.State().currentChannel = 4;
    core.State().ctrlSource = SRC_BEND;
    // This stored position, and not the edited value 70, is what the second message carries.
    core.State().ctrlTestValues[4][SRC_BEND] = 100;
    core.SetParam(70, kRowAmplitudeControl, 4); // Amplitude Control of Bend: 08 04 1F+6
    ASSERT_EQ(Sent().Size(), 2u);
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x04, 0x25, 70, 0xF7}));
    EXPECT_EQ(SentBytes(1), B({0xE4, 0, 100}));

    ClearSent();
    core.SetParam(127, kRowCtrlTest, 4); // the switch toggles off whatever the value
    EXPECT_EQ(core.State().ctrlTest, 0);
    core.SetParam(71, kRowAmplitudeControl, 4);
    // With the switch off, the same row sends its parameter change alone.
    EXPECT_EQ(Sent().Size(), 1u);

    ClearSent();
    // The value 0 switches the test on again, as 127 switched it off.
    core.SetParam(0, kRowCtrlTest, 4);
    EXPECT_EQ(core.State().ctrlTest, 127);
    core.SetParam(72, kRowAc1Number, 4); // not a destination row: no test message
    EXPECT_EQ(Sent().Size(), 1u);
}

// A current channel of 40 is outside 0-31. The wheel then reads as its centre, 64, and setting it
// must change no stored position.
TEST_F(ControllerPathTest, NoTestPositionWithoutAChannel) {
    core.State().currentChannel = 40;
    EXPECT_EQ(core.GetParam(kRowCtrlWheel, 0), 64);
    const auto before = core.State().ctrlTestValues;
    core.SetParam(10, kRowCtrlWheel, 0);
    EXPECT_EQ(core.State().ctrlTestValues, before);
    core.State().ctrlMessages = 0;
    // Pitch control is a destination row, so with a valid channel a test message would follow this
    // edit.
    core.SetParam(70, kRowPitchControl, 0);
    EXPECT_EQ(Sent().Size(), 1u); // the parameter change only
}

} // namespace
} // namespace ondrix
