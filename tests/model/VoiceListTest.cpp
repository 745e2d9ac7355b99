// SPDX-License-Identifier: GPL-3.0-or-later
// The voice rows of the part list: names, substitute marks, group marks and
// the program a row stands for.

#include "model/VoiceList.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

constexpr int kFstdec = 5; // bank row with LSB 12: four voices, one MU80-only

TEST(VoiceList, FirstBankNamesEveryProgramWithoutSubstituteMarks) {
    const auto rows = BuildVoiceRows({VOICE_NORMAL, 0, 0}, 0);
    ASSERT_EQ(rows.size(), 128u);
    EXPECT_EQ(rows[0].text, "Grand Piano");
    EXPECT_EQ(rows[0].itemData, ItemData(ITEM_GROUP_START, 0));
    EXPECT_EQ(rows[30].text, "Distortion Guitar");
    EXPECT_EQ(rows[30].itemData, ItemData(0, 30));
    for (int n = 0; n < 128; ++n) {
        EXPECT_EQ(ItemMarks(rows[n].itemData) & ITEM_DEFAULT_NAME, 0u) << n;
        EXPECT_EQ((ItemMarks(rows[n].itemData) & ITEM_GROUP_START) != 0, n % 8 == 0) << n;
    }
}

TEST(VoiceList, OtherBanksShowTheirVoicesOverTheDefaultNames) {
    struct Case {
        int family;
        int program;
        const char* text;
        uint32_t itemData;
        int sends; // the program Apply voice sends for the row
    };
    const Case cases[] = {
        {0, 39, "Seq Bass", ItemData(0, 1), 39},
        {0, 30, "*Dst Rhythm Gtr", ItemData(0, 0), 30},
        // MU80-only voices are not offered to family 1: the default name stays.
        {1, 30, "Distortion Guitar", ItemData(ITEM_DEFAULT_NAME, 30), 30},
        {1, 40, "Violin", ItemData(ITEM_GROUP_START | ITEM_DEFAULT_NAME, 40), 40},
        {1, 98, "Syn Drum Cmp", ItemData(0, 3), 98},
    };
    for (const Case& c : cases) {
        const auto rows = BuildVoiceRows({VOICE_NORMAL, kFstdec, 0}, c.family);
        ASSERT_EQ(rows.size(), 128u);
        const VoiceListRow& row = rows[static_cast<std::size_t>(c.program)];
        EXPECT_EQ(row.text, c.text) << c.program;
        EXPECT_EQ(row.itemData, c.itemData) << c.program;
        EXPECT_EQ(VoiceRowProgram(kFstdec, row.itemData), c.sends) << c.program;
    }
}

TEST(VoiceList, SfxBankShowsSilenceWhereItHasNoVoice) {
    const auto rows = BuildVoiceRows({VOICE_NORMAL, 44, 0}, 0);
    EXPECT_EQ(rows[3].text, "String Slap");
    EXPECT_EQ(ItemMarks(rows[3].itemData) & ITEM_DEFAULT_NAME, 0u);
    EXPECT_EQ(rows[6].text, "Silence");
    EXPECT_EQ(rows[6].itemData, ItemData(ITEM_DEFAULT_NAME, 6));
    EXPECT_EQ(VoiceRowProgram(44, rows[3].itemData), 3);
    EXPECT_EQ(VoiceRowProgram(44, rows[6].itemData), 6);
}

TEST(VoiceList, DrumPartsListTheElevenKitsThenBlankRows) {
    const auto rows = BuildVoiceRows({VOICE_DRUM, 2, 4}, 1);
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows[0].text, "STANDARD KIT");
    EXPECT_EQ(rows[4].text, "ELECTRO KIT");
    EXPECT_EQ(rows[4].itemData, 4u);
    EXPECT_EQ(rows[10].text, "SFX 2 KIT");
    EXPECT_EQ(rows[10].itemData, 10u);
    for (int r = 11; r < 32; ++r) {
        EXPECT_EQ(rows[r].text, std::string(35, ' ')) << r;
        EXPECT_EQ(rows[r].itemData, 0u) << r;
    }
    EXPECT_TRUE(IsKitRow(10));
    EXPECT_FALSE(IsKitRow(11));
}

TEST(VoiceList, FindVoicesSearchesEveryBankByName) {
    // Case and spaces do not matter; bank 0 comes first, then bank by bank.
    const auto pianos = FindVoices("grandpiano", 0);
    ASSERT_FALSE(pianos.empty());
    EXPECT_EQ(pianos[0].bank, 0);
    EXPECT_EQ(pianos[0].row, 0);
    EXPECT_EQ(pianos[0].name, "Grand Piano");
    for (std::size_t i = 1; i < pianos.size(); ++i)
        EXPECT_TRUE(pianos[i - 1].bank < pianos[i].bank ||
                    (pianos[i - 1].bank == pianos[i].bank && pianos[i - 1].row < pianos[i].row));

    // A voice of another bank, found where it is; rows that borrow bank 0's
    // name are not found again.
    const auto seq = FindVoices("SEQ BASS", 0);
    ASSERT_EQ(seq.size(), 1u);
    EXPECT_EQ(seq[0].bank, kFstdec);
    EXPECT_EQ(seq[0].row, 39);
    for (const VoiceMatch& m : FindVoices("violin", 0))
        EXPECT_EQ(ItemMarks(BuildVoiceRows({VOICE_NORMAL, m.bank, 0}, 0)[m.row].itemData) &
                      ITEM_DEFAULT_NAME,
                  0u);
    EXPECT_TRUE(FindVoices("silence", 0).empty());

    // An MU80-only voice is not offered to family 1.
    EXPECT_EQ(FindVoices("dst rhythm", 0).size(), 1u);
    EXPECT_TRUE(FindVoices("dst rhythm", 1).empty());
    EXPECT_TRUE(FindVoices("  ", 0).empty());
    EXPECT_TRUE(FindVoices("no such voice", 0).empty());
}

TEST(VoiceList, CaptionNamesTheBankOrTheDrumPartMode) {
    EXPECT_EQ(VoiceListCaption({VOICE_NORMAL, 0, 5}), "CAPITAL");
    EXPECT_EQ(VoiceListCaption({VOICE_NORMAL, 44, 5}), "SFX");
    EXPECT_EQ(VoiceListCaption({VOICE_DRUM, 1, 0}), "STD DRUM");
    EXPECT_EQ(VoiceListCaption({VOICE_DRUM, 3, 0}), "DRUM S2");
}

} // namespace
} // namespace ondrix
