// SPDX-License-Identifier: GPL-3.0-or-later
// The value access as the pure functions it is: a planned write, applied to
// an image by hand, reads back as the value written, with the bytes, the XG
// parameter changes and the follow-up its row's record asks for. No editor.

#include "model/BindingTable.h"
#include "model/ParamImage.h"
#include "model/ValueAccess.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace ondrix {
namespace {

struct Change {
    std::array<uint8_t, 3> address;
    std::vector<uint8_t> data;
    friend bool operator==(const Change&, const Change&) = default;
};

std::vector<Change> ChangesOf(const ParamWrite& w) {
    std::vector<Change> out;
    for (const XgParamChange& c : w.Changes())
        out.push_back({c.address, {c.Data().begin(), c.Data().end()}});
    return out;
}

void Apply(ParamImage& image, const ParamWrite& w) {
    const auto bytes = w.Bytes();
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(w.offset));
}

// Rows with a storage rule of their own: where the bytes land, which
// parameter changes carry them, and that the image then reads the value back.
TEST(PlanParamWrite, StorageRulesStoreSendAndReadBack) {
    struct Case {
        int row;
        int part;
        std::function<void(EditState&)> select;
        int value;
        std::size_t offset;
        std::vector<uint8_t> bytes;
        std::vector<Change> changes;
    };
    const auto none = [](EditState&) {};
    const Case cases[] = {
        {kRowVolume, 3, none, 90, img::Part(3) + 11, {90}, {{{0x08, 3, 0x0B}, {90}}}},
        {kRowMasterTune, 0, none, 0x3A5, 0, {0, 3, 0xA, 5}, {{{0x00, 0x00, 0x00}, {0, 3, 0xA, 5}}}},
        {kRowDetune, 1, none, 0x9C, img::Part(1) + 9, {9, 0xC}, {{{0x08, 1, 0x09}, {9, 0xC}}}},
        {kRowNoteLimits,
         2,
         none,
         100 * 256 + 20,
         img::Part(2) + 15,
         {20, 100},
         {{{0x08, 2, 0x0F}, {20}}, {{0x08, 2, 0x10}, {100}}}},
        {kRowScaleTuning,
         0,
         [](EditState& s) { s.scaleNote = 5; },
         70,
         img::Part(0) + 58 + 5,
         {70},
         {{{0x08, 0, 0x41 + 5}, {70}}}},
        {kRowVariationDepth,
         0,
         [](EditState& s) { s.ctrlSource = SRC_AC1; },
         80,
         76 + 3,
         {80},
         {{{0x02, 0x01, 0x5C + 3}, {80}}}},
        {kRowVariationParamFirst + 1,
         0,
         [](EditState& s) { s.effectBlock = FX_VARIATION; },
         300,
         52,
         {2, 44},
         {{{0x02, 0x01, 0x44}, {2, 44}}}},
        {kRowEffectType,
         0,
         [](EditState& s) { s.effectBlock = FX_CHORUS; },
         0x4102,
         img::kChorus,
         {0x41, 0x02},
         {{{0x02, 0x01, 0x20}, {0x41, 0x02}}}},
        // The receive channel row of part 7 writes part 7, whatever the current part.
        {kRowRcvChannel + 6, 0, none, 9, img::Part(6) + 4, {9}, {{{0x08, 6, 0x04}, {9}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row);
        EditState s{};
        c.select(s);
        ParamImage work = DefaultImage();
        const ParamBinding b = LookupBinding(c.row);
        const ParamWrite w = PlanParamWrite(work, s, b, c.value, c.part);
        EXPECT_EQ(w.offset, c.offset);
        EXPECT_EQ(std::vector<uint8_t>(w.Bytes().begin(), w.Bytes().end()), c.bytes);
        EXPECT_EQ(ChangesOf(w), c.changes);
        EXPECT_FALSE(w.controllerForm);
        Apply(work, w);
        EXPECT_EQ(ReadParam(work, work, w.state.value_or(s), b, c.part), c.value);
    }
}

// Editor-state rows change the selection only: nothing stored or sent.
TEST(PlanParamWrite, StateRowsChangeTheSelectionOnly) {
    struct Case {
        int row;
        int value;
        std::function<int(const EditState&)> field;
    };
    const Case cases[] = {
        {kRowDeviceNumber, 9, [](const EditState& s) { return s.deviceNumber; }},
        {kRowDeviceNumberWide, 20, [](const EditState& s) { return s.deviceNumber; }},
        {kRowScaleNote, 7, [](const EditState& s) { return s.scaleNote; }},
        {kRowCtrlSource, SRC_AC2, [](const EditState& s) { return s.ctrlSource; }},
        {kRowMidiThru, 0, [](const EditState& s) { return s.midiThru; }},
        {kRowCtrlMessages, 1, [](const EditState& s) { return s.ctrlMessages; }},
    };
    const ParamImage work = DefaultImage();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row);
        const EditState s{};
        const ParamBinding b = LookupBinding(c.row);
        const ParamWrite w = PlanParamWrite(work, s, b, c.value, 0);
        EXPECT_FALSE(w.StoresBytes());
        EXPECT_TRUE(w.Changes().empty());
        ASSERT_TRUE(w.state.has_value());
        EXPECT_EQ(c.field(*w.state), c.value);
        EXPECT_EQ(ReadParam(work, work, *w.state, b, 0), c.value);
    }
    // The free elements are shown, never written.
    const ParamWrite free =
        PlanParamWrite(work, EditState{}, LookupBinding(kRowFreeElements), 9, 0);
    EXPECT_FALSE(free.StoresBytes());
    EXPECT_FALSE(free.state.has_value());
}

// The follow-up of a write is its row's, and only a write that does
// something is followed up.
TEST(PlanParamWrite, FollowUpsComeFromTheRow) {
    const ParamImage work = DefaultImage();
    const EditState s{};
    const auto plan = [&](int row, int value) {
        return PlanParamWrite(work, s, LookupBinding(row), value, 0);
    };

    EXPECT_EQ(plan(kRowScaleNote, 3).redraw, kRowScaleTuning);
    EXPECT_EQ(plan(kRowElementReserve + 4, 3).redraw, kRowFreeElements);
    EXPECT_EQ(plan(kRowCtrlMessages, 1).action, WriteAction::PanelUpdate);
    EXPECT_EQ(plan(kRowVariationConnection, 1).action, WriteAction::PanelUpdate);
    EXPECT_EQ(plan(kRowEqBand, 3).action, WriteAction::SelectEqBand);
    EXPECT_EQ(plan(kRowEqBand, 3).actionValue, 2);
    EXPECT_EQ(plan(kRowDrumKeyMode, 1).action, WriteAction::DrumKeyMode);

    for (int row : {int{kRowVolume}, int{kRowPan}, int{kRowProgram}, int{kRowEffectType}}) {
        SCOPED_TRACE(::testing::Message() << "row " << row);
        const ParamWrite w = plan(row, 1);
        EXPECT_EQ(w.redraw, -1);
        EXPECT_EQ(w.action, WriteAction::None);
    }

    // Nothing written (a PAT control depth has no byte): no follow-up either.
    EditState pat{};
    pat.ctrlSource = SRC_PAT;
    const ParamWrite depth = PlanParamWrite(work, pat, LookupBinding(kRowVariationDepth), 70, 0);
    EXPECT_FALSE(depth.StoresBytes());
    EXPECT_EQ(depth.action, WriteAction::None);
}

// A gesture's commit refreshes the parts only on the program row; its drag
// steps plan no refresh (FollowUpsComeFromTheRow), so a drag over the voices
// reads the part list once, at the release.
TEST(PlanParamCommit, OnlyTheProgramRowRefreshesTheParts) {
    for (int row = 0; row < kBindingTableRows; ++row) {
        SCOPED_TRACE(::testing::Message() << "row " << row);
        EXPECT_EQ(PlanParamCommit(LookupBinding(row)),
                  row == kRowProgram ? CommitAction::RefreshParts : CommitAction::None);
    }
    for (int row : {int{kRowCtrlWheel}, int{kRowCtrlTest}})
        EXPECT_EQ(PlanParamCommit(LookupBinding(row)), CommitAction::None);
}

// A changed controller destination is heard at once with the test position
// of the selected source; other part rows play nothing.
TEST(PlanParamWrite, ControllerDestinationsPlayTheTestPosition) {
    const ParamImage work = DefaultImage();
    EditState s{};
    s.ctrlSource = SRC_BEND;
    s.currentChannel = 2;
    s.ctrlTestValues[2][SRC_BEND] = 99;
    for (int row = kRowPitchControl; row <= kRowLfoFmodDepth; ++row) {
        SCOPED_TRACE(::testing::Message() << "row " << row);
        const ParamWrite w = PlanParamWrite(work, s, LookupBinding(row), 70, 0);
        EXPECT_TRUE(w.testController);
        EXPECT_EQ(w.testSource, SRC_BEND);
        EXPECT_EQ(w.testValue, 99);
    }
    EXPECT_FALSE(PlanParamWrite(work, s, LookupBinding(kRowVolume), 70, 0).testController);
    s.ctrlTest = 0; // the test switch off: nothing plays
    EXPECT_FALSE(PlanParamWrite(work, s, LookupBinding(kRowPitchControl), 70, 0).testController);
}

} // namespace
} // namespace ondrix
