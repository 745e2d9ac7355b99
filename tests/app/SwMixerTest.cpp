// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SwMixer.h"

#include "support/CoreFixture.h"
#include "support/XgBytes.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;
using test::MixerByte;

// Checks the SW60 mixer, whose 16 bytes start at offset 8656 of the work image and are called M[0]
// to M[15] below. ReadMixerControls turns them into knobs 400 to 408 and switches 411 to 421; a
// knob or switch change goes the other way, updating the image and sending messages. The tests
// prepare bytes with SetM, work one control, and compare the bytes and the complete traffic.
// Switch 411 goes further: it can reset the editor or send the whole setup again.
class SwMixerTest : public test::CoreFixture {
  protected:
    SwMixerTest() : CoreFixture(1, MODEL_SW60) { core.SetUp(1, MODEL_SW60); }

    // The index counts from the start of the mixer block and must stay within 0 to 15; others fall
    // outside the block.
    uint8_t M(int i) const { return core.WorkImage()[8656 + static_cast<std::size_t>(i)]; }
    // Bypasses the editor: no message is sent and nothing counts as an unsaved edit, so preparing
    // a test leaves no traces.
    void SetM(int i, int v) {
        core.WorkImage()[8656 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v);
    }
    // Returns every message in order, so a comparison also fails on an extra or misplaced one.
    std::vector<Bytes> All() const {
        std::vector<Bytes> out;
        for (const auto& m : Sent().Messages()) out.push_back(m.bytes);
        return out;
    }
};

// The factory block: 0, 0, 0, then 64, 64, 64, 64, 127, 127, 0, 3, 0, 0, 0, 64, then 15.
TEST_F(SwMixerTest, ControlsShowTheFactoryBlock) {
    const MixerControls c = ReadMixerControls(core.WorkImage());
    // Knobs 400..408 read M[3], M[4], M[5], M[6], M[14], M[7], M[8], M[11], M[12].
    EXPECT_EQ(c.knobs, (std::array<int, 9>{64, 64, 64, 64, 64, 127, 127, 0, 0}));
    // Switches 411..421: M[0], M[1], M[2], M[13], M[9], bits 0 and 1 of M[10], bits 0..3 of M[15].
    EXPECT_EQ(c.switches, (std::array<int, 11>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(c.cardSwitchesEnabled);
}

TEST_F(SwMixerTest, EveryControlReadsItsOwnByte) {
    // Distinct values in every byte, so a swapped mapping shows.
    for (int i = 0; i < 15; ++i) SetM(i, 20 + i);
    SetM(10, 2); // 416 off, 417 on
    // Bits 0 and 2 are set, so links 418 and 420 are on while 419 and 421 are off.
    SetM(15, 0b0101);
    const MixerControls c = ReadMixerControls(core.WorkImage());
    // Each expected value is 20 plus the byte's index: knob 400 reads M[3] and gives 23. The ids
    // do not follow the bytes throughout, as 404 reads M[14] and gives 34.
    EXPECT_EQ(c.Knob(400), 23);
    EXPECT_EQ(c.Knob(401), 24);
    EXPECT_EQ(c.Knob(402), 25);
    EXPECT_EQ(c.Knob(403), 26);
    EXPECT_EQ(c.Knob(404), 34);
    EXPECT_EQ(c.Knob(405), 27);
    EXPECT_EQ(c.Knob(406), 28);
    EXPECT_EQ(c.Knob(407), 31);
    EXPECT_EQ(c.Knob(408), 32);
    EXPECT_EQ(c.Switch(416), 0);
    EXPECT_EQ(c.Switch(417), 1);
    EXPECT_EQ(c.Switch(418), 1);
    EXPECT_EQ(c.Switch(419), 0);
    EXPECT_EQ(c.Switch(420), 1);
    EXPECT_EQ(c.Switch(421), 0);
    EXPECT_TRUE(c.cardSwitchesEnabled); // M[0] = 20
}

// Each knob alone (links off): its byte and its address.
TEST_F(SwMixerTest, EachKnobSendsItsAddress) {
    // The factory block has all four links on, and a linked knob would send a second message.
    SetM(15, 0);
    struct Row {
        int id, byte, low;
    };
    // In each row the low address is the byte's index minus 3: byte 14 goes to 0x0B.
    const Row rows[] = {{400, 3, 0x00},  {401, 4, 0x01},  {402, 5, 0x02},
                        {403, 6, 0x03},  {405, 7, 0x04},  {406, 8, 0x05},
                        {407, 11, 0x08}, {408, 12, 0x09}, {404, 14, 0x0B}};
    for (const Row& r : rows) {
        ClearSent();
        MixerKnobChanged(core, r.id, 33);
        EXPECT_EQ(M(r.byte), 33) << r.id;
        ASSERT_EQ(All(), std::vector<Bytes>{MixerByte(r.low, 33)}) << r.id;
    }
}

TEST_F(SwMixerTest, LinkedKnobCopiesToItsPartner) {
    SetM(15, 0b0001); // link 418 only
    // The knob that was turned is sent first, then its partner with the same value.
    MixerKnobChanged(core, 400, 90);
    EXPECT_EQ(All(), (std::vector<Bytes>{MixerByte(0x00, 90), MixerByte(0x01, 90)}));
    EXPECT_EQ(ReadMixerControls(core.WorkImage()).Knob(401), 90);

    // The second knob of a pair drives the first just the same.
    ClearSent();
    MixerKnobChanged(core, 401, 12);
    EXPECT_EQ(All(), (std::vector<Bytes>{MixerByte(0x01, 12), MixerByte(0x00, 12)}));

    // Pair 402/403 is not linked.
    ClearSent();
    MixerKnobChanged(core, 402, 5);
    EXPECT_EQ(All(), std::vector<Bytes>{MixerByte(0x02, 5)});
    // The partner keeps its factory value.
    EXPECT_EQ(M(6), 64);
}

TEST_F(SwMixerTest, KnobValuesStayWithinTheDataRange) {
    SetM(15, 0);
    // MIDI data bytes carry seven bits, so 300 is limited to 127; a higher byte would be taken for
    // a status byte.
    MixerKnobChanged(core, 404, 300);
    EXPECT_EQ(All(), std::vector<Bytes>{MixerByte(0x0B, 127)});
}

TEST_F(SwMixerTest, LinkSwitchedOnCopiesTheFirstKnobAndOffSendsNothing) {
    SetM(15, 0);
    SetM(5, 70); // knob 402
    SetM(6, 10); // knob 403
    // Switch 419 is bit 1 of M[15] and links knobs 402 and 403. The first knob's 70 replaces the
    // second's 10, and both are sent although 402 did not change. The link itself has no message.
    MixerSwitchClicked(core, 419);
    EXPECT_EQ(M(15), 0b0010);
    EXPECT_EQ(All(), (std::vector<Bytes>{MixerByte(0x02, 70), MixerByte(0x03, 70)}));
    EXPECT_EQ(ReadMixerControls(core.WorkImage()).Knob(403), 70);

    ClearSent();
    MixerSwitchClicked(core, 419);
    EXPECT_EQ(M(15), 0);
    EXPECT_TRUE(All().empty());
}

TEST_F(SwMixerTest, TheTwoBitSwitchesShareOneByte) {
    SetM(10, 0);
    // Both switches send the whole of M[10], so each must keep the other's bit: 0 becomes 1, then
    // 3, and clearing bit 0 leaves 2.
    MixerSwitchClicked(core, 416);
    MixerSwitchClicked(core, 417);
    EXPECT_EQ(All(), (std::vector<Bytes>{MixerByte(0x07, 1), MixerByte(0x07, 3)}));
    ClearSent();
    MixerSwitchClicked(core, 416);
    EXPECT_EQ(All(), std::vector<Bytes>{MixerByte(0x07, 2)});
}

TEST_F(SwMixerTest, PlainSwitchesSendTheirAddresses) {
    // Both are off in the factory block, so a click sends 1. Bytes 13 and 9 follow the same rule
    // of index minus 3.
    MixerSwitchClicked(core, 414);
    MixerSwitchClicked(core, 415);
    EXPECT_EQ(All(), (std::vector<Bytes>{MixerByte(0x0A, 1), MixerByte(0x06, 1)}));
}

TEST_F(SwMixerTest, CardInputSwitchAsksForThePanelUpdate) {
    SetM(0, 1);
    MixerSwitchClicked(core, 412);
    MixerSwitchClicked(core, 413);
    // Spelled out in full because the two messages differ in their fourth byte and in the address
    // after it.
    EXPECT_EQ(All(),
              (std::vector<Bytes>{B({0xF0, 0x43, 0x10, 0x49, 0x01, 0x00, 0x01, 0x01, 0xF7}),
                                  B({0xF0, 0x43, 0x10, 0x4C, 0x11, 0x00, 0x00, 0x01, 0xF7})}));
    EXPECT_TRUE(hooks.Has("update"));
}

// Switch 411 on without any edits: its message only, 412 and 413 cleared and
// enabled, the editor reset to its defaults without a question.
TEST_F(SwMixerTest, CardSwitchOnWithoutEditsResetsWithoutAsking) {
    SetM(1, 1);
    SetM(2, 1);
    core.WorkImage()[img::Part(3) + part::kVolume] = 5; // in the image, but not an edit
    ASSERT_FALSE(core.UnsavedEdits());

    MixerSwitchClicked(core, 411);

    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(All(), std::vector<Bytes>{B({0xF0, 0x43, 0x10, 0x49, 0x01, 0x00, 0x00, 0x01, 0xF7})});
    const MixerControls c = ReadMixerControls(core.WorkImage());
    // The factory value of 411 is 0, so this also shows that the reset does not undo the click.
    EXPECT_EQ(c.Switch(411), 1);
    EXPECT_EQ(c.Switch(412), 0);
    EXPECT_EQ(c.Switch(413), 0);
    EXPECT_TRUE(c.cardSwitchesEnabled);
    // The 5 written above is gone: the reset covers the image even where no edit was recorded.
    EXPECT_EQ(core.WorkImage()[img::Part(3) + part::kVolume], 100);
    EXPECT_FALSE(core.UnsavedEdits());
}

// Starts with the card on and one unsaved edit, so that clicking 411 switches it off and has to
// ask first. The two tests take the two answers.
class CardSwitchOffAfterEdits : public SwMixerTest {
  protected:
    // This is not the SetUp that gtest runs by itself, so each test must call it first. The edit
    // sends a message of its own, hence the clearing at the end; otherwise the counts below would
    // include it.
    void SetUpEdits() {
        SetM(0, 1);
        SetM(1, 1);
        SetM(2, 1);
        core.SetParam(5, LookupBinding(kRowMasterVolume), 0); // an edit: master volume
        ASSERT_TRUE(core.UnsavedEdits());
        ClearSent();
    }
};

TEST_F(CardSwitchOffAfterEdits, YesSendsTheWholeSetupAgain) {
    SetUpEdits();
    // Must be set before the click, because the question is asked and answered within that call.
    prompt.answer = true;
    MixerSwitchClicked(core, 411);

    ASSERT_EQ(prompt.questions,
              std::vector<std::string>{"XG Parameters Will be Reset...Restore After Action"});
    EXPECT_EQ(prompt.titles, std::vector<std::string>{"Warning"});
    ASSERT_GT(Sent().Size(), 1u);
    // The switch's own message comes first, and the setup follows it.
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x49, 0x01, 0x00, 0x00, 0x00, 0xF7}));
    EXPECT_EQ(progress.shows, 1); // the refresh ran
    EXPECT_EQ(M(0), 0);
    EXPECT_EQ(M(1), 1); // 412 keeps its byte while off, but is disabled
    EXPECT_EQ(M(2), 0);
    EXPECT_FALSE(ReadMixerControls(core.WorkImage()).cardSwitchesEnabled);
    EXPECT_EQ(core.WorkImage()[0 + 4], 5); // the edit survives
}

TEST_F(CardSwitchOffAfterEdits, NoResetsTheImage) {
    SetUpEdits();
    prompt.answer = false;
    MixerSwitchClicked(core, 411);

    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(Sent().Size(), 1u); // only the switch's own message
    EXPECT_EQ(progress.shows, 0);
    // Offset 4 is the byte the master volume edit changed to 5; with the answer no it is back at
    // its default.
    EXPECT_EQ(core.WorkImage()[4], DefaultImage()[4]);
    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_TRUE(hooks.Has("invalidate"));
}

TEST_F(SwMixerTest, MixerChangesCountAsUnsavedEdits) {
    // Unlike SetM, turning a knob marks the setup as edited.
    MixerKnobChanged(core, 404, 3);
    EXPECT_TRUE(core.UnsavedEdits());
}

TEST_F(SwMixerTest, UnknownIdsChangeNothing) {
    // The ids lie just outside the two ranges, with 409 and 410 in the gap between them. Comparing
    // the whole image catches a write to any byte.
    const ParamImage before = core.WorkImage();
    MixerKnobChanged(core, 409, 1);
    MixerKnobChanged(core, 399, 1);
    MixerSwitchClicked(core, 410);
    MixerSwitchClicked(core, 422);
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_TRUE(All().empty());
}

} // namespace
} // namespace ondrix
