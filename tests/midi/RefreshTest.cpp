// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BindingRows.h"
#include "support/CoreFixture.h"

#include <chrono>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

using std::chrono::milliseconds;
using test::B;
using test::Bytes;

// Checks the full refresh sent to the synth and the two resets, with recorded output, progress,
// prompts and panel hooks. For the refresh, each sent message is reduced to its model byte, form
// and address and compared with a list typed out by hand, while a fake clock adds up the waits.
// The message counts and indexes used in the refresh tests all follow from that list. The reset
// tests first spoil the image and the editor state, then check what is restored, what is left
// alone and what is sent.
struct Target {
    uint8_t model;
    bool bulk;
    std::array<uint8_t, 3> address;
    friend bool operator==(const Target&, const Target&) = default;
};

Target TargetOf(const Bytes& m) {
    // A high half of 0 in the third byte means a bulk dump, 0x10 a parameter change. A dump has
    // two size bytes before its address, so the address starts at index 6 instead of 4.
    const bool bulk = (m[2] & 0xF0) == 0x00;
    const std::size_t a = bulk ? 6 : 4;
    return {m[3], bulk, {m[a], m[a + 1], m[a + 2]}};
}

// The refresh order, typed out: sound card, system, effects, EQ, 32 parts,
// A/D parts, A/D system with mixer and sound card, four drum setups.
std::vector<Target> ExpectedRefreshTargets() {
    // Indexes that other tests rely on: 0 sound card, 1 system, 2 to 9 effects, 10 EQ, 11 to 74
    // parts, 75 to 78 A/D parts, 79 to 81 the A/D system group, and drum keys from 82.
    std::vector<Target> t;
    t.push_back({0x49, false, {0x01, 0x00, 0x00}});
    t.push_back({0x4C, true, {0x00, 0x00, 0x00}});
    for (auto a : {std::array<uint8_t, 3>{0x02, 0x01, 0x00},
                   {0x02, 0x01, 0x10},
                   {0x02, 0x01, 0x20},
                   {0x02, 0x01, 0x30},
                   {0x02, 0x01, 0x40},
                   {0x02, 0x01, 0x70},
                   {0x03, 0x00, 0x00},
                   {0x03, 0x00, 0x20}})
        t.push_back({0x4C, true, a});
    t.push_back({0x4C, true, {0x02, 0x40, 0x00}});
    for (uint8_t p = 0; p < 32; ++p) {
        t.push_back({0x4C, true, {0x08, p, 0x00}});
        t.push_back({0x4C, true, {0x08, p, 0x30}});
    }
    for (uint8_t a = 0; a < 2; ++a) {
        t.push_back({0x4C, true, {0x10, a, 0x00}});
        t.push_back({0x4C, true, {0x10, a, 0x30}});
    }
    t.push_back({0x4C, false, {0x11, 0x00, 0x00}});
    t.push_back({0x7A, true, {0x00, 0x00, 0x00}});
    t.push_back({0x49, false, {0x01, 0x00, 0x01}});
    // Keys 13 to 91 are 79 per setup, 316 in all, which brings the list to 82 + 316 = 398
    // messages.
    for (uint8_t k = 0; k < 4; ++k)
        for (uint8_t key = 13; key <= 91; ++key)
            t.push_back({0x4C, true, {uint8_t(0x30 + k), key, 0}});
    return t;
}

class Mu50Fixture : public test::CoreFixture {
  protected:
    Mu50Fixture() : CoreFixture(1, MODEL_MU) {}
};

class RefreshTest : public Mu50Fixture {};

TEST_F(RefreshTest, DefaultImageOnMu50SendsAllBlocksInOrder) {
    core.RefreshSynth();
    const auto expected = ExpectedRefreshTargets();
    // Stops the test on a different count, so the loop never indexes past the messages sent.
    ASSERT_EQ(Sent().Size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Sent()[i].port, OutPort::A);
        EXPECT_TRUE(TargetOf(SentBytes(i)) == expected[i]) << "message " << i;
    }
    // The size 00 07 covers the seven data bytes. Size, address and data add up to 202, which is
    // 74 modulo 128, and 128 - 74 = 54 gives the checksum 0x36.
    EXPECT_EQ(SentBytes(1), B({0xF0, 0x43, 0x00, 0x4C, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x04,
                               0x00, 0x00, 0x7F, 0x00, 0x40, 0x36, 0xF7}));
    // One lead-in per block: 42 blocks.
    int blocks = 0;
    // The 42 are sound card, system, effects, EQ, 32 parts, A/D parts, the A/D system group and
    // four drum setups.
    for (auto w : clock.Waits()) blocks += w == milliseconds(120);
    EXPECT_EQ(blocks, 42);
    // 42 lead-ins, 50 ms gaps (7 effects, 32 parts, 3 A/D, 2 A/D-sound),
    // 4 x 79 key waits.
    EXPECT_EQ(clock.TotalWaited(), milliseconds(42 * 120 + (7 + 32 + 3 + 2) * 50 + 4 * 79 * 10));
}

TEST_F(RefreshTest, ProgressPositionsComeBeforeTheirBlocks) {
    core.RefreshSynth();
    EXPECT_EQ(progress.shownCaption, "Sending Data To Synth");
    EXPECT_EQ(progress.range, 8672);
    EXPECT_EQ(progress.shows, 1);
    EXPECT_EQ(progress.hides, 1);
    // Part steps of 104 lead from 132 to 132 + 32 * 104 = 3460, where the A/D parts begin. A drum
    // setup takes 79 * 16 = 1264.
    std::vector<int> positions{6, 111, 132};
    // Each entry is the number of messages already out when the position at the same index was
    // shown; 111 comes after the sound card and system messages.
    std::vector<std::size_t> sent{0, 2, 10};
    for (int p = 0; p < 32; ++p) {
        positions.push_back(132 + 104 * p);
        sent.push_back(11 + 2 * static_cast<std::size_t>(p));
    }
    positions.push_back(3460);
    sent.push_back(75);
    for (int k = 0; k < 4; ++k) {
        positions.push_back(3600 + 1264 * k);
        sent.push_back(82 + 79 * static_cast<std::size_t>(k));
    }
    EXPECT_EQ(progress.positions, positions);
    EXPECT_EQ(progress.sentBefore, sent);
}

TEST_F(RefreshTest, ClosedPortKeepsTheStepsAndWaits) {
    ports.a.SetOpen(false);
    core.RefreshSynth();
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(progress.positions.size(), 40u);
    // The same total as with an open port: 5040 ms of lead-ins, 2200 ms of gaps and 3160 ms of key
    // waits.
    EXPECT_EQ(clock.TotalWaited(), milliseconds(10400));
}

TEST_F(RefreshTest, SendErrorsAreReportedAndTheRefreshContinues) {
    ports.a.FailWith(7);
    core.RefreshSynth();
    // One report for each of the 398 messages: a failed send neither ends the refresh nor leaves
    // the progress display up.
    EXPECT_EQ(errors.codes.size(), 398u);
    EXPECT_EQ(ports.a.SendCalls(), 398);
    EXPECT_EQ(progress.hides, 1);
}

TEST_F(RefreshTest, SendsTheWorkingImageAsEdited) {
    core.SetParam(55, kRowVolume, 7); // part 8 volume
    // Drops whatever the edit itself sent, so that the indexes below count from the start of the
    // refresh.
    ClearSent();
    core.RefreshSynth();
    const Bytes part8 = SentBytes(11 + 2 * 7);
    // Nine bytes up to the end of the address, 41 of data, the checksum and F7 make 52.
    ASSERT_EQ(part8.size(), 52u);
    // Data starts at index 9 and volume is at offset 11, the 0B of its address.
    EXPECT_EQ(part8[9 + 11], 55);
}

// ---- Resets ----------------------------------------------------------------

class ResetTest : public test::CoreFixture {
  protected:
    void MakeEdits() {
        core.SetParam(10, kRowVolume, 0);
        core.SetParam(5, kRowRcvChannel, 0); // current part's channel
        core.SetParam(4, kRowEqBand, 0);
        core.WorkImage()[img::Part(0) + part::kPartMode] = 2;
        core.SetParam(1, kRowDrumKeyMode, 0);
        // 0x55 marks the bytes behind the last drum setup (3600 + 4 * 1264 = 8656), so a test can
        // tell which of them a reset writes.
        for (std::size_t i = 8656; i < kImageSize; ++i) core.WorkImage()[i] = 0x55;
        // Output and hook lines of the edits are dropped, so the tests see only what the reset
        // causes.
        ClearSent();
        hooks.lines.clear();
    }
};

TEST_F(ResetTest, ResetAllAnsweredNoChangesNothing) {
    MakeEdits();
    const ParamImage before = core.WorkImage();
    const EditState state = core.State();
    prompt.answer = false;
    EXPECT_FALSE(core.ResetAll());
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0], "All Internal Synth edits will be lost...Perform Reset");
    EXPECT_EQ(prompt.titles[0], "Warning");
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(core.State().drumKeyMode, state.drumKeyMode);
    EXPECT_EQ(core.State().eqBand, state.eqBand);
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_TRUE(hooks.lines.empty());
}

TEST_F(ResetTest, ResetAllAnsweredYes) {
    MakeEdits();
    prompt.answer = true;
    EXPECT_TRUE(core.ResetAll());
    ASSERT_EQ(Sent().Size(), 1u);
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7F, 0x00, 0xF7}));

    const ParamImage& defaults = DefaultImage();
    const auto& work = core.WorkImage();
    // The reset reaches three bytes past the drum setups, 8656 to 8658; from 8659 on the marker
    // must survive.
    for (std::size_t i = 0; i < 8659; ++i) ASSERT_EQ(work[i], defaults[i]) << i;
    for (std::size_t i = 8659; i < kImageSize; ++i) EXPECT_EQ(work[i], 0x55) << i;

    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_EQ(core.State().drumKeyMode, 0);
    EXPECT_EQ(core.State().eqBand, 0);
    EXPECT_EQ(core.State().currentChannel, 0);
    EXPECT_EQ(core.SlotRow(kRowEqFrequency), kRowEqFrequency);
    // Each slot is bound to its own row again, undoing the shift made by the drum key mode and,
    // above, by the EQ band.
    for (int slot = kFirstDrumKeySlot; slot <= kLastDrumKeySlot; ++slot)
        EXPECT_EQ(core.SlotRow(slot), slot);

    // The panel's part, in order, the mixer last.
    auto at = [&](const std::string& line) {
        for (std::size_t i = 0; i < hooks.lines.size(); ++i)
            if (hooks.lines[i] == line) return static_cast<int>(i);
        return -1;
    };
    const std::string drumKeyText = "text " + std::to_string(kRowDrumKeyMode) + " NO DRUM KEY";
    const std::string eqRebind =
        "rebind " + std::to_string(kRowEqFrequency) + " " + std::to_string(kRowEqFrequency);
    EXPECT_LT(at(drumKeyText), at("parts"));
    EXPECT_LT(at("parts"), at("effects"));
    EXPECT_LT(at("effects"), at("ac 16 17"));
    EXPECT_LT(at("ac 16 17"), at(eqRebind));
    EXPECT_LT(at(eqRebind), at("eqtype 0"));
    EXPECT_LT(at("eqtype 0"), at("invalidate"));
    EXPECT_EQ(hooks.lines.back(), "mixer");
}

TEST_F(ResetTest, NoPromptSetMeansNoReset) {
    core.SetPrompt(nullptr);
    // The edit gives the reset something to lose; with nobody to ask, the answer counts as no.
    core.SetParam(10, kRowVolume, 0);
    ClearSent();
    EXPECT_FALSE(core.ResetAll());
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_TRUE(core.UnsavedEdits());
}

TEST_F(ResetTest, XgResetAsksOnlyWithUnsavedEdits) {
    EXPECT_TRUE(core.XgReset());
    EXPECT_TRUE(prompt.questions.empty());
    ASSERT_EQ(Sent().Size(), 1u);
    // Differs from the Reset All message in one address byte, 7E in place of 7F.
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));

    MakeEdits();
    core.SetUnsavedEdits(true);
    prompt.answer = false;
    const ParamImage before = core.WorkImage();
    EXPECT_FALSE(core.XgReset());
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0], "All edits will be lost...Perform XG Reset");
    EXPECT_EQ(prompt.titles[0], "Warning");
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(core.WorkImage(), before);

    prompt.answer = true;
    EXPECT_TRUE(core.XgReset());
    // MakeEdits cleared the first reset's message and the refused one sent nothing, so this one
    // belongs to the accepted reset.
    EXPECT_EQ(Sent().Size(), 1u);
    EXPECT_FALSE(core.UnsavedEdits());
    // Unlike Reset All, the panel reset leaves bytes 8656..8671 alone.
    for (std::size_t i = 8656; i < kImageSize; ++i) EXPECT_EQ(core.WorkImage()[i], 0x55) << i;
    EXPECT_EQ(core.WorkImage()[img::Part(0) + part::kVolume], 100);
}

class Mu50ResetTest : public Mu50Fixture {};

TEST_F(Mu50ResetTest, ResetAppliesTheFamilyAdjustments) {
    // A value other than the expected 0, so the check on part 10 shows that the reset wrote it.
    core.WorkImage()[img::Part(9)] = 8;
    core.ResetEditor();
    EXPECT_EQ(core.WorkImage()[img::Part(9)], 0);  // part 10
    EXPECT_EQ(core.WorkImage()[img::Part(25)], 0); // part 26
    EXPECT_EQ(core.WorkImage()[img::Part(0)], 2);
    // ResetEditor works on the editor's side only; the synth is told nothing.
    EXPECT_EQ(Sent().Size(), 0u);
}

} // namespace
} // namespace ondrix
