// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DrumKits.h"
#include "model/PartVoiceSel.h"
#include "support/CoreFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Exercises the refresh that turns the part bytes of the working image into list rows, voice
// selections and drum setup state. A test stores voice bytes directly with SetVoice, calls
// RefreshParts, then reads the outcome through Row, Sel, Setup and the core's state. The rows do
// not follow the image by themselves, so what they show is stale until a refresh or a reset has
// run. Tests share nothing, since gtest builds a new fixture object for each one; within a test,
// the working image and recorded kits carry over from one refresh to the next.
class PartRefreshTest : public test::CoreFixture {
  protected:
    // The default argument makes the fixture default-constructible, as TEST_F needs, while a
    // derived fixture can still pick another family.
    explicit PartRefreshTest(int family = 0) : CoreFixture(family, MODEL_MU) {}

    // Puts a voice into part p of the working image (nothing sent).
    void SetVoice(int p, int mode, int msb, int lsb, int program) {
        // Writing through the reference bypasses SetParam, so no message goes out and the rows
        // stay as they were until the next refresh. The casts keep the low eight bits, which lets
        // a test store stray modes such as 255.
        auto& w = core.WorkImage();
        w[img::Part(p) + part::kPartMode] = static_cast<uint8_t>(mode);
        w[img::Part(p) + part::kBankMsb] = static_cast<uint8_t>(msb);
        w[img::Part(p) + part::kBankLsb] = static_cast<uint8_t>(lsb);
        w[img::Part(p) + part::kProgram] = static_cast<uint8_t>(program);
    }
    // Part numbers count from 0 here and are not range checked, so p must lie in 0..kParts-1.
    // "Part 10" in the comments is p = 9.
    const PartListRow& Row(int p) const { return core.Parts().rows[static_cast<std::size_t>(p)]; }
    const PartVoiceSel& Sel(int p) const { return core.Parts().sel[static_cast<std::size_t>(p)]; }
    // Returns a view into the working image, not a copy: a later refresh shows through it. Setups
    // count from 0 and belong to part modes from 2 up, so mode 4 means s = 2.
    std::span<const uint8_t> Setup(int s) const {
        return std::span<const uint8_t>(core.WorkImage())
            .subspan(img::DrumSetup(s), img::kDrumSetupSize);
    }
    // The four-iterator form of std::equal also compares the lengths, so spans of different size
    // are unequal and are not read past the end.
    static bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
};

class Mu50PartRefreshTest : public PartRefreshTest {
  protected:
    Mu50PartRefreshTest() : PartRefreshTest(1) {}
};

TEST_F(PartRefreshTest, DefaultImageRowsCarryNoChangeMark) {
    core.RefreshParts();
    for (int p = 0; p < kParts; ++p) {
        // The marks share itemData with the voice index, so they are taken out with ItemMarks
        // before a single flag is tested.
        EXPECT_EQ(ItemMarks(Row(p).itemData) & ITEM_NOT_DEFAULT, 0u) << p;
        EXPECT_EQ(ItemMarks(Row(p).itemData) & ITEM_DEFAULT_NAME, 0u) << p;
    }
    EXPECT_EQ(Row(0).text, "Grand Piano");
    EXPECT_EQ(Sel(0), (PartVoiceSel{VOICE_NORMAL, 0, 0}));
    // Parts 10 and 26 are drum parts on drum setups 1 and 3.
    EXPECT_EQ(Row(9).text, "STANDARD KIT");
    // For a drum voice the second field is the part mode and the third the kit entry; for a normal
    // voice they are the bank index and the program. Mode 2 here is drum setup 1, and mode 4 below
    // is setup 3.
    EXPECT_EQ(Sel(9), (PartVoiceSel{VOICE_DRUM, 2, 0}));
    EXPECT_EQ(Sel(25), (PartVoiceSel{VOICE_DRUM, 4, 0}));
}

TEST_F(PartRefreshTest, OneChangedValueMarksThatRowOnly) {
    struct Case {
        const char* what;
        int mode, msb, lsb, program;
    };
    // Part 5 starts with all four bytes at 0, so each case moves exactly one of them away from its
    // default.
    const Case cases[] = {
        {"program", 0, 0, 0, 5},
        {"bank", 0, 0, 1, 0},
        {"part mode", 1, 0, 0, 0},
        {"raw msb alone", 0, 3, 0, 0},
    };
    for (const auto& c : cases) {
        core.ResetEditor();
        SetVoice(4, c.mode, c.msb, c.lsb, c.program);
        core.RefreshParts();
        // Looks at all the rows, not just part 5's, so a mark that lands on a neighbour fails as
        // well.
        for (int p = 0; p < kParts; ++p)
            EXPECT_EQ((ItemMarks(Row(p).itemData) & ITEM_NOT_DEFAULT) != 0, p == 4)
                << c.what << " part " << p;
    }
}

TEST_F(PartRefreshTest, DifferencesThatCancelInTheSumLeaveTheRowUnmarked) {
    // Drum part 10: MSB 127 -> 126 (-1) with program 0 -> 1 (+1) plays SFX 2 KIT
    // yet counts as unchanged; the same MSB change with part mode 2 -> 3 too.
    SetVoice(9, 2, 126, 0, 1);
    // Part 26 starts in mode 4, so mode 5 adds 1 while MSB 127 to 126 takes 1 away, and the
    // differences sum to 0.
    SetVoice(25, 5, 126, 0, 0);
    core.RefreshParts();
    EXPECT_EQ(Row(9).text, "SFX 2 KIT");
    EXPECT_EQ(Row(9).itemData, ItemData(0, 10));
    EXPECT_EQ(Row(25).text, "SFX 1 KIT");
    EXPECT_EQ(Row(25).itemData, ItemData(0, 9));
    // Without the compensating change the mark is there.
    SetVoice(9, 2, 126, 0, 0);
    core.RefreshParts();
    EXPECT_EQ(Row(9).itemData, ItemData(ITEM_NOT_DEFAULT, 9));
    EXPECT_EQ(Row(9).itemData, 0x08000009u); // the mark in the high word, the kit in the low
}

TEST_F(PartRefreshTest, DrumKitsAreFoundByProgramAndMovedToTheSfxKitsByMsb126) {
    struct Case {
        int msb, program;
        const char* text;
        int entry;
        bool substitute;
    };
    // The entry is found by program, and MSB 126 then adds 9 to it: program 0 goes from 0 to 9,
    // program 1 from 1 to 10. Program 8 is entry 2 and would become 11, so entry 0 is taken and
    // the name counts as a substitute.
    const Case cases[] = {
        {127, 1, "STANDARD KIT 2", 1, false},
        {126, 1, "SFX 2 KIT", 10, false},
        {126, 0, "SFX 1 KIT", 9, false},
        {127, 48, "CLASSIC KIT", 8, false},
        {0, 25, "ANALOG KIT", 5, false}, // the MSB plays no part in the search
        {127, 5, "STANDARD KIT", 0, true},
        {126, 8, "STANDARD KIT", 0, true}, // ROOM KIT moved past the last kit
    };
    for (const auto& c : cases) {
        SetVoice(3, 1, c.msb, 0, c.program);
        core.RefreshParts();
        EXPECT_EQ(Row(3).text, c.text) << c.msb << "/" << c.program;
        EXPECT_EQ(Sel(3), (PartVoiceSel{VOICE_DRUM, 1, c.entry}));
        // The two flags are separate bits, so adding them gives the same as OR. Part 4 is a normal
        // part by default, hence the not-default mark in all cases.
        EXPECT_EQ(Row(3).itemData,
                  ItemData(ITEM_NOT_DEFAULT + (c.substitute ? ITEM_DEFAULT_NAME : 0u),
                           static_cast<uint32_t>(c.entry)));
    }
}

TEST_F(PartRefreshTest, NormalVoicesAndTheirSubstituteNames) {
    struct Case {
        int msb, lsb, program;
        const char* text;
        PartVoiceSel sel;
        uint32_t flags;
        // A voice that is found gives its position in the bank's list, a substitute gives the
        // program number. In bank 5, program 30 is position 0 and 39 is position 1, but the
        // missing 31 yields 31.
        uint32_t index;
    };
    const Case cases[] = {
        // Bank 5 (FSTDEC, LSB 12): the voice's place in the bank's list.
        {0, 12, 39, "Seq Bass", {VOICE_NORMAL, 5, 39}, ITEM_NOT_DEFAULT, 1},
        {0, 12, 30, "*Dst Rhythm Gtr", {VOICE_NORMAL, 5, 30}, ITEM_NOT_DEFAULT, 0},
        // No voice at 31 in that bank: bank 0's name, indexed by program.
        {0,
         12,
         31,
         "Guitar Harmonics",
         {VOICE_NORMAL, 5, 31},
         ITEM_NOT_DEFAULT | ITEM_DEFAULT_NAME,
         31},
        // The SFX bank (MSB 64) says "Silence" where it has no voice.
        {64, 0, 3, "String Slap", {VOICE_NORMAL, 44, 3}, ITEM_NOT_DEFAULT, 3},
        {64, 0, 6, "Silence", {VOICE_NORMAL, 44, 6}, ITEM_NOT_DEFAULT | ITEM_DEFAULT_NAME, 6},
        // Bank 0 names every program.
        {0, 0, 30, "Distortion Guitar", {VOICE_NORMAL, 0, 30}, ITEM_NOT_DEFAULT, 30},
    };
    for (const auto& c : cases) {
        SetVoice(7, 0, c.msb, c.lsb, c.program);
        core.RefreshParts();
        EXPECT_EQ(Row(7).text, c.text) << c.text;
        EXPECT_EQ(Sel(7), c.sel) << c.text;
        EXPECT_EQ(Row(7).itemData, ItemData(c.flags, c.index)) << c.text;
    }
}

TEST_F(Mu50PartRefreshTest, Mu80OnlyVoicesGetTheSubstituteName) {
    SetVoice(7, 0, 0, 12, 30); // "*Dst Rhythm Gtr"
    SetVoice(8, 0, 64, 0, 2);  // "*Dist. Cut Noise" in the SFX bank
    core.RefreshParts();
    EXPECT_EQ(Row(7).text, "Distortion Guitar");
    EXPECT_EQ(Row(7).itemData, ItemData(ITEM_NOT_DEFAULT | ITEM_DEFAULT_NAME, 30));
    // The high word joins both marks, 0x0800 for not default and 0x0200 for the substitute name;
    // the low word is program 30, 0x1E.
    EXPECT_EQ(Row(7).itemData, 0x0A00001Eu);
    // The selection keeps the bank and program that were asked for; only the displayed name and
    // index fall back.
    EXPECT_EQ(Sel(7), (PartVoiceSel{VOICE_NORMAL, 5, 30}));
    EXPECT_EQ(Row(8).text, "Silence");
}

TEST_F(PartRefreshTest, CurrentPartSetsCaptionDrumSetupSwitchAndChannel) {
    struct Case {
        int mode;
        const char* caption;
        int drumSetup;
        bool switchOn;
    };
    const Case cases[] = {
        {0, "KSP", -1, false},   {1, "STD DRUM", -1, false}, {2, "DRUM S1", 0, true},
        {5, "DRUM S4", 3, true}, {9, "", -1, false}, // a stray mode names no setup
    };
    core.State().currentPart = 12;
    SetReceiveChannel(12, 20);
    for (const auto& c : cases) {
        SetVoice(12, c.mode, 0, 1, 0);
        // The log is compared whole below, so lines of the previous case must go first.
        hooks.lines.clear();
        core.RefreshParts();
        EXPECT_EQ(core.Parts().bankCaption, c.caption) << c.mode;
        EXPECT_EQ(core.State().drumSetup, c.drumSetup) << c.mode;
        EXPECT_EQ(core.Parts().drumKeySwitchEnabled, c.switchOn) << c.mode;
        EXPECT_EQ(core.State().currentChannel, 20);
        // Comparing the full list also fixes the order: the drum key switch comes first and
        // "parts" last, after the controls are set.
        const std::vector<std::string> expected{std::string("enable 165 ") +
                                                    (c.switchOn ? "1" : "0"),
                                                "enable 351 0",
                                                "enable 352 0",
                                                "enable 317 0",
                                                "enable 318 0",
                                                "parts"};
        EXPECT_EQ(hooks.lines, expected) << c.mode;
    }
    // The last case left mode 9. A nonzero mode is still shown as a drum voice, although it
    // selects no setup.
    EXPECT_EQ(Sel(12), (PartVoiceSel{VOICE_DRUM, 9, 0}));
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(PartRefreshTest, KitChangeOnADrumSetupLoadsTheKitDefaultsOnce) {
    // The load is triggered by a difference from the recorded kit, so the test only means
    // something if entry 0 is recorded before ROOM KIT, entry 2, is chosen.
    ASSERT_EQ(core.State().setupKit[0], 0); // set-up's refresh recorded part 10's kit
    SetVoice(9, 2, 127, 0, 8);              // part 10 on drum setup 1 plays ROOM KIT
    core.RefreshParts();
    EXPECT_EQ(core.State().setupKit[0], 2);
    EXPECT_TRUE(SameBytes(Setup(0), DrumDefaultsKit(0, 2)));

    // An edit of the setup survives every later refresh while the kit stays.
    core.WorkImage()[img::DrumKey(0, 40)] = 99;
    core.RefreshParts();
    core.RefreshParts();
    EXPECT_EQ(core.WorkImage()[img::DrumKey(0, 40)], 99);
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(PartRefreshTest, WithoutFillDrumDefaultsTheFileDataStays) {
    // Setups lie one after another, so the start of setup 4 ends the fill of setup 3. The value 7
    // serves as a marker that loading kit defaults would overwrite.
    std::fill(core.WorkImage().begin() + img::DrumSetup(2),
              core.WorkImage().begin() + img::DrumSetup(3), uint8_t{7});
    SetVoice(25, 4, 127, 0, 16); // part 26 on drum setup 3: ROCK KIT
    core.Parts().fillDrumDefaults = false;
    core.RefreshParts();
    // The kit is recorded even though its defaults were not loaded. That is why switching the fill
    // back on below loads nothing: the kit no longer differs.
    EXPECT_EQ(core.State().setupKit[2], 3);
    EXPECT_TRUE(std::all_of(Setup(2).begin(), Setup(2).end(), [](uint8_t b) { return b == 7; }));

    // Later refreshes with the same kit leave the data alone as well.
    core.Parts().fillDrumDefaults = true;
    core.RefreshParts();
    EXPECT_TRUE(std::all_of(Setup(2).begin(), Setup(2).end(), [](uint8_t b) { return b == 7; }));
}

TEST_F(PartRefreshTest, StrayPartModesTouchNoDrumSetup) {
    const ParamImage before = core.WorkImage();
    const auto kits = core.State().setupKit;
    for (int mode : {6, 7, 127, 255}) {
        // Program 8 selects entry 2, which differs from the kit recorded for part 1's neighbours
        // on setup 1, so a stray mode mistaken for a setup would show up as a changed kit or
        // changed bytes.
        SetVoice(0, mode, 127, 0, 8);
        core.RefreshParts();
        EXPECT_EQ(Sel(0), (PartVoiceSel{VOICE_DRUM, mode, 2})) << mode;
        EXPECT_EQ(core.State().setupKit, kits) << mode;
    }
    // ASSERT ends the test at the first differing byte instead of reporting thousands of them.
    for (std::size_t i = img::kDrumSetups; i < img::kSoundCard; ++i)
        ASSERT_EQ(core.WorkImage()[i], before[i]) << i;
}

TEST_F(PartRefreshTest, ResetClearsEveryMark) {
    // Takes every part off its defaults, the drum parts included, which become normal parts here.
    for (int p = 0; p < kParts; ++p) SetVoice(p, 0, 0, 3, p + 1);
    core.RefreshParts();
    EXPECT_NE(ItemMarks(Row(31).itemData) & ITEM_NOT_DEFAULT, 0u);
    // No RefreshParts follows: the reset has to bring the rows up to date itself.
    core.ResetEditor();
    for (int p = 0; p < kParts; ++p)
        EXPECT_EQ(ItemMarks(Row(p).itemData) & ITEM_NOT_DEFAULT, 0u) << p;
}

} // namespace
} // namespace ondrix
