// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/VoiceTables.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace ondrix {
namespace {

// Pins each bank's position, name, select bytes and voice count. The position is what the rest of
// the code passes around as the bank number, so inserting or reordering a row shifts every later
// bank and fails here.
TEST(VoiceTables, BankRowsMatchTheBankChart) {
    struct Row {
        int index;
        const char* name;
        int msb;
        int lsb;
        size_t voices;
    };
    // The rows with msb 0 stand in rising lsb, and the one row with msb 64 closes the table. An
    // index is therefore not an lsb: index 5 has lsb 12, and index 44 has msb 64 with lsb 0.
    const Row expected[] = {
        {0, "CAPITAL", 0, 0, 128},   {1, "KSP", 0, 1, 10},        {2, "STEREO", 0, 3, 3},
        {3, "SINGLE", 0, 6, 4},      {4, "SLOW", 0, 8, 7},        {5, "FSTDEC", 0, 12, 4},
        {6, "DBL ATT", 0, 14, 3},    {7, "BRIGHT", 0, 16, 7},     {8, "BANK 17", 0, 17, 2},
        {9, "DARK", 0, 18, 13},      {10, "BANK 19", 0, 19, 4},   {11, "RESONANT", 0, 20, 4},
        {12, "ATTACK", 0, 24, 7},    {13, "RELEASE", 0, 25, 3},   {14, "REZOSWP", 0, 27, 7},
        {15, "MUTED", 0, 28, 2},     {16, "DETUNE1", 0, 32, 18},  {17, "DETUNE2", 0, 33, 4},
        {18, "DETUNE3", 0, 34, 3},   {19, "OCTAVE1", 0, 35, 14},  {20, "OCTAVE2", 0, 36, 2},
        {21, "5TH 1", 0, 37, 4},     {22, "5TH 2", 0, 38, 2},     {23, "BEND", 0, 39, 1},
        {24, "TUTTI", 0, 40, 26},    {25, "BANK 41", 0, 41, 15},  {26, "BANK 42", 0, 42, 4},
        {27, "V.SWITCH", 0, 43, 7},  {28, "V.XFADE", 0, 45, 12},  {29, "WAVE", 0, 64, 50},
        {30, "BANK 65", 0, 65, 30},  {31, "BANK 66", 0, 66, 15},  {32, "BANK 67", 0, 67, 8},
        {33, "BANK 68", 0, 68, 3},   {34, "BANK 69", 0, 69, 3},   {35, "BANK 70", 0, 70, 2},
        {36, "BANK 71", 0, 71, 2},   {37, "BANK 72", 0, 72, 2},   {38, "BANK 96", 0, 96, 27},
        {39, "BANK 97", 0, 97, 11},  {40, "BANK 98", 0, 98, 5},   {41, "BANK 99", 0, 99, 2},
        {42, "BANK 100", 0, 100, 2}, {43, "BANK 101", 0, 101, 2}, {44, "SFX", 64, 0, 49},
    };
    const auto table = BankTable();
    // This must stop the test on a mismatch, because the loop below indexes the table with each
    // expected index and would read past the end of a shorter one.
    ASSERT_EQ(table.size(), std::size(expected));
    // Ties the constant to the real table length, 45 rows with indexes 0 to 44, so loops and range
    // checks built on kBanks cover exactly the table.
    ASSERT_EQ(static_cast<int>(table.size()), kBanks);
    for (const auto& row : expected) {
        SCOPED_TRACE(row.index);
        const BankRow& bank = Bank(row.index);
        // Compares addresses, not contents: Bank must hand out the table's own element at that
        // index. Returning a copy, or a row from a second table, would fail even with equal
        // fields.
        EXPECT_EQ(&bank, &table[static_cast<size_t>(row.index)]);
        EXPECT_EQ(bank.name, row.name);
        EXPECT_EQ(bank.msb, row.msb);
        EXPECT_EQ(bank.lsb, row.lsb);
        EXPECT_EQ(bank.voices.size(), row.voices);
    }
    // The SFX index is checked through its constant as well, so a bank added before it cannot
    // leave kSfxBank pointing at a row with msb 0.
    EXPECT_EQ(Bank(kSfxBank).msb, 64);
}

// The ends of every list: a list shifted onto the wrong bank, or cut short, shows here.
TEST(VoiceTables, FirstAndLastVoiceOfEveryBank) {
    struct Row {
        int bank;
        int firstProgram;
        const char* firstName;
        int lastProgram;
        const char* lastName;
    };
    // The program numbers are those stored in the entries, not positions in the list. Bank 3 holds
    // four voices, yet its last one is program 81.
    const Row expected[] = {
        {0, 0, "Grand Piano", 127, "Gunshot"},
        {1, 0, "Grand PianoK", 12, "MarimbaK"},
        {2, 48, "Syn. Strings", 52, "Syn. Choir"},
        {3, 39, "Mello Syn.Brass2", 81, "Saw 2"},
        {4, 40, "Slow Violin", 102, "Echo Pad2"},
        {5, 30, "*Dst Rhythm Gtr", 98, "Syn Drum Cmp"},
        {6, 61, "*Sfrznd Brass", 102, "Echo Pan"},
        {7, 24, "Nylon Gt2", 89, "Thick Pad"},
        {8, 56, "Brite Trumpet", 89, "Soft Pad"},
        {9, 0, "Mello Gr.Piano", 99, "Warm Atmosphere"},
        {10, 39, "Syn Bass2 Dark", 99, "Hollow Rls"},
        {11, 38, "Fast Res Bass", 95, "Shwimmer"},
        {12, 17, "70s Perc Organ1", 85, "Synth Aah"},
        {13, 6, "Harpsi.2", 81, "Waspy Synth"},
        {14, 7, "Clavi Wah", 97, "Prologue"},
        {15, 34, "Mute Pk Bass", 105, "Mute Banjo"},
        {16, 2, "Detuned CP80", 104, "Det. Sitar"},
        {17, 5, "DX Hard", 35, "Fretless 3"},
        {18, 5, "DXLegend", 35, "Fretless 4"},
        {19, 6, "Harpsi.3", 104, "Sitar 2"},
        {20, 16, "Draw Organ2", 30, "*Power Guitar2"},
        {21, 16, "60s Draw Organ3", 60, "Horn Orchestra"},
        {22, 16, "Even Bar", 30, "*Dst. 5ths"},
        {23, 61, "Brass Fall", 61, "Brass Fall"},
        {24, 0, "PianoStr", 99, "Nylon EP."},
        {25, 0, "Dream", 98, "ClearBell"},
        {26, 5, "DX Koto EP", 98, "Chorus Bell"},
        {27, 24, "Vel.Gt.Hrm", 65, "Hypr Alto"},
        {28, 4, "VX El.P1", 96, "ClaviPad"},
        {29, 4, "60sEl.P", 119, "*Rev Cym2"},
        {30, 7, "PierceCl", 118, "ElecPerc"},
        {31, 16, "CheezOrg", 117, "Rock Tom"},
        {32, 16, "DrawOrg3", 102, "Creation"},
        {33, 98, "VibeBell", 102, "Stardust"},
        {34, 98, "DigiBell", 102, "Reso Pan"},
        {35, 98, "AirBells", 101, "Night"},
        {36, 98, "BellHarp", 101, "Glisten"},
        {37, 98, "Gamelmba", 101, "*Puffy"},
        {38, 12, "*Balafon", 119, "*RevSnar1"},
        {39, 12, "Balafon2", 119, "*RevSnar2"},
        {40, 12, "Log Drum", 119, "*RevKick1"},
        {41, 112, "S.Gamlan ", 119, "*RevConBD"},
        {42, 112, "Rama Cym", 119, "*Rev Tom1"},
        {43, 112, "AsianBel", 119, "*Rev Tom2"},
        {44, 0, "Guitar Cut Noise ", 115, "Firework"},
    };
    // A bank added to the table without its own row here fails at once instead of going unchecked.
    ASSERT_EQ(std::size(expected), static_cast<size_t>(kBanks));
    for (const auto& row : expected) {
        SCOPED_TRACE(row.bank);
        const auto voices = Bank(row.bank).voices;
        // front() and back() are undefined on an empty list, so the test stops here first. A list
        // of one voice is fine: in bank 23 both ends are program 61, Brass Fall.
        ASSERT_FALSE(voices.empty());
        EXPECT_EQ(voices.front().program, row.firstProgram);
        EXPECT_EQ(voices.front().name, row.firstName);
        EXPECT_EQ(voices.back().program, row.lastProgram);
        EXPECT_EQ(voices.back().name, row.lastName);
    }
}

// Strict order also rules out two voices for one program in a bank, so a lookup by program has at
// most one answer.
TEST(VoiceTables, ListsRiseStrictlyInProgramNumber) {
    for (const auto& bank : BankTable()) {
        SCOPED_TRACE(std::string(bank.name));
        for (size_t i = 0; i < bank.voices.size(); ++i) {
            EXPECT_LE(bank.voices[i].program, 127);
            // The first entry has no predecessor, and i - 1 would wrap around at zero because
            // size_t is unsigned.
            if (i > 0) {
                EXPECT_LT(bank.voices[i - 1].program, bank.voices[i].program);
            }
        }
    }
    // Bank 0 doubles as the default name of every program, so entry n must be program n.
    const auto capital = Bank(0).voices;
    // The loop runs over however many voices there are; that there are 128 is checked in the bank
    // chart test. Together they make position and program interchangeable in bank 0.
    for (size_t n = 0; n < capital.size(); ++n) EXPECT_EQ(capital[n].program, n);
}

// One expected voice, looked up by bank and program. Comparing a string_view takes in its whole
// length, so a trailing blank in the name counts.
struct NamedVoice {
    int bank;
    int program;
    std::string_view name;
};

// Exactly these ten names carry a trailing blank, and exactly one.
constexpr NamedVoice kBlankEnded[] = {
    {28, 48, "VeloStr "},         {38, 112, "Bonang "},
    {40, 112, "Gamelan "},        {41, 112, "S.Gamlan "},
    {44, 0, "Guitar Cut Noise "}, {44, 35, "Stream "},
    {44, 53, "*Haunted "},        {44, 55, "Maou "},
    {44, 86, "Jetplane "},        {44, 98, "Punch "},
};

// Works in two directions: the listed names must match exactly, then a count over the whole table
// shows that no other name ends in a blank.
TEST(VoiceTables, TrailingBlanksAreByteExact) {
    for (const auto& v : kBlankEnded) {
        SCOPED_TRACE(std::string(v.name));
        const auto found = FindVoice(v.bank, v.program);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->name, v.name);
        // Equality already covers the length; this adds the two sizes to the failure output, where
        // a missing blank is hard to see.
        EXPECT_EQ(found->name.size(), v.name.size());
    }
    int blankEnded = 0;
    for (const auto& bank : BankTable())
        for (const auto& voice : bank.voices) {
            // Guards the front() and back() calls below, which are undefined on an empty name.
            ASSERT_FALSE(voice.name.empty());
            EXPECT_NE(voice.name.front(), ' ') << voice.name;
            // Counts a name once however many blanks end it; a second blank is caught by the exact
            // comparison above.
            if (voice.name.back() == ' ') ++blankEnded;
        }
    EXPECT_EQ(blankEnded, static_cast<int>(std::size(kBlankEnded)));
    // The neighbour of program 0 shares its text up to and including the blank, then adds a digit,
    // so trimming or merging the two would show here.
    EXPECT_EQ(FindVoice(44, 1)->name, "Guitar Cut Noise 2");
}

// These spellings are data to be matched byte for byte, so tidying one in the table fails the
// test.
TEST(VoiceTables, OddNamesKeptAsCharted) {
    const NamedVoice cases[] = {
        {0, 87, "Bass && Lead"},    {7, 87, "Big && Low"},      {19, 61, "Tp && Tb Sec"},
        {24, 25, "Nylon && Steel"}, {24, 33, "Bass && DstEG"},  {25, 25, "Steel && Body"},
        {29, 87, "Fat&Prky"},       {0, 33, "Finger Bass."},    {24, 99, "Nylon EP."},
        {0, 103, "Sci - Fi"},       {16, 21, "Accordion It."},  {24, 16, "16+2 2/3"},
        {0, 17, "Percusive Orgn"},  {0, 23, "Tango Accordian"}, {29, 10, "Orge1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const auto found = FindVoice(c.bank, c.program);
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->name, c.name);
    }
    // Six of the cases above contain a doubled ampersand, and the total must also be six, so no
    // other name has one. The single ampersand in Fat&Prky does not count.
    int doubled = 0;
    for (const auto& bank : BankTable())
        for (const auto& voice : bank.voices)
            if (voice.name.find("&&") != std::string_view::npos) ++doubled;
    EXPECT_EQ(doubled, 6);
}

// Family 0 is offered names with and without the asterisk, while family 1 is refused those that
// begin with it. An empty name is still offered, so the first character may be examined only after
// a length check.
TEST(VoiceTables, AsteriskVoicesOnlyOnTheMu80) {
    const auto dst = FindVoice(5, 30);
    ASSERT_TRUE(dst.has_value());
    EXPECT_EQ(dst->name, "*Dst Rhythm Gtr");
    EXPECT_TRUE(VoiceOffered(dst->name, 0));
    EXPECT_FALSE(VoiceOffered(dst->name, 1));
    EXPECT_TRUE(VoiceOffered("Seq Bass", 0));
    EXPECT_TRUE(VoiceOffered("Seq Bass", 1));
    EXPECT_TRUE(VoiceOffered("", 1));
    // Only a leading asterisk counts.
    EXPECT_TRUE(VoiceOffered("A*B", 1));

    // The SFX bank on a family-1 model: 49 voices less the seven MU80-only ones.
    int offered = 0;
    for (const auto& voice : Bank(kSfxBank).voices) offered += VoiceOffered(voice.name, 1) ? 1 : 0;
    EXPECT_EQ(offered, 42);
}

// The index is a position within the bank's list: program 115 of bank 44 is the last of 49 voices,
// so index 48. A gap such as program 8 in bank 1, a program outside 0 to 127 and a bank outside
// the table all give -1.
TEST(VoiceTables, FindByBankAndProgram) {
    struct Case {
        int bank;
        int program;
        int index; // -1: none
        const char* name;
    };
    const Case cases[] = {
        {0, 0, 0, "Grand Piano"},   {0, 127, 127, "Gunshot"}, {44, 115, 48, "Firework"},
        {38, 119, 26, "*RevSnar1"}, {1, 11, 8, "VibesK"},     {23, 61, 0, "Brass Fall"},
        {1, 8, -1, nullptr},        {5, 31, -1, nullptr},     {44, 127, -1, nullptr},
        {0, 128, -1, nullptr},      {0, -1, -1, nullptr},     {-1, 0, -1, nullptr},
        {45, 0, -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bank << "/" << c.program);
        EXPECT_EQ(FindVoiceIndex(c.bank, c.program), c.index);
        const auto found = FindVoice(c.bank, c.program);
        // FindVoice must agree with FindVoiceIndex: an empty result exactly where the index is -1,
        // marked in the cases by a null name.
        ASSERT_EQ(found.has_value(), c.name != nullptr);
        // Cases without a voice end here, before the result is dereferenced.
        if (!found) continue;
        EXPECT_EQ(found->program, c.program);
        EXPECT_EQ(found->name, c.name);
    }
    // Unlike the lookups above, which answer a bad bank with no voice, Bank throws. The two values
    // are the nearest ones outside the range, -1 and 45.
    EXPECT_THROW(Bank(-1), std::out_of_range);
    EXPECT_THROW(Bank(kBanks), std::out_of_range);
}

} // namespace
} // namespace ondrix
