// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DrumKits.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace ondrix {
namespace {

// Pins the drum kit data and the lookups built on it: the table of kits, the order and exact
// spelling of their key names, the name shown for a kit and key, and the name and setup number of
// a drum part mode. Kit gives one entry of KitTable and throws on a bad index, while the display
// lookup answers bad input with a fixed text. Within a kit the keys must rise, and blanks at the
// end of names are part of the data.
TEST(DrumKits, KitRowsMatchTheKitChart) {
    struct Row {
        int index;
        const char* name;
        int program;
        size_t namedKeys;
    };
    // The program number does not identify a kit: 0 stands for both kit 0 and kit 9, and 1 for
    // both kit 1 and kit 10.
    const Row expected[] = {
        {0, "STANDARD KIT", 0, 72}, {1, "STANDARD KIT 2", 1, 5}, {2, "ROOM KIT", 8, 7},
        {3, "ROCK KIT", 16, 12},    {4, "ELECTRO KIT", 24, 16},  {5, "ANALOG KIT", 25, 27},
        {6, "JAZZ KIT", 32, 7},     {7, "BRUSH KIT", 40, 10},    {8, "CLASSIC KIT", 48, 11},
        {9, "SFX 1 KIT", 0, 21},    {10, "SFX 2 KIT", 1, 28},
    };
    const auto table = KitTable();
    ASSERT_EQ(table.size(), std::size(expected));
    ASSERT_EQ(static_cast<int>(table.size()), kKits);
    for (const auto& row : expected) {
        SCOPED_TRACE(row.index);
        const KitRow& kit = Kit(row.index);
        // Compares addresses, so Kit has to return a reference into the table and not to a copy.
        EXPECT_EQ(&kit, &table[static_cast<size_t>(row.index)]);
        EXPECT_EQ(kit.name, row.name);
        EXPECT_EQ(kit.program, row.program);
        EXPECT_EQ(kit.keys.size(), row.namedKeys);
    }
    EXPECT_THROW(Kit(-1), std::out_of_range);
    EXPECT_THROW(Kit(kKits), std::out_of_range);
}

TEST(DrumKits, KeyListsRiseWithinTheDrumKeys) {
    for (const auto& kit : KitTable()) {
        SCOPED_TRACE(std::string(kit.name));
        for (size_t i = 0; i < kit.keys.size(); ++i) {
            EXPECT_GE(kit.keys[i].key, 13);
            EXPECT_LE(kit.keys[i].key, 91);
            // The guard keeps i - 1 from wrapping round at 0. The check is strict, so a key cannot
            // appear twice in a kit.
            if (i > 0) {
                EXPECT_LT(kit.keys[i - 1].key, kit.keys[i].key);
            }
        }
    }
    // Kit 0 names each key from 13 to 84, one after the other.
    const auto standard = Kit(0).keys;
    // With the 72 entries checked above, the last key is 13 + 71 = 84.
    for (size_t i = 0; i < standard.size(); ++i) EXPECT_EQ(standard[i].key, 13 + i);
    // The SFX kits use keys 36..91 only.
    for (int k = kFirstSfxKit; k < kKits; ++k) {
        // As the keys rise, the first and last entries bound all the others.
        EXPECT_EQ(Kit(k).keys.front().key, 36);
        EXPECT_LE(Kit(k).keys.back().key, 91);
    }
}

TEST(DrumKits, TrailingBlanksAreByteExact) {
    for (const auto& key : Kit(0).keys) {
        ASSERT_FALSE(key.name.empty());
        EXPECT_NE(key.name.back(), ' ') << key.name;
    }
    int unblanked = 0;
    for (int k = 1; k < kKits; ++k) {
        for (const auto& key : Kit(k).keys) {
            // Needed for the substr below: with a shorter name, size() - 2 would wrap to a huge
            // position and throw.
            ASSERT_GE(key.name.size(), 2u);
            EXPECT_NE(key.name.front(), ' ') << key.name;
            // Never two blanks at the end.
            EXPECT_NE(key.name.substr(key.name.size() - 2), "  ") << key.name;
            if (key.name.back() != ' ') {
                ++unblanked;
                EXPECT_EQ(k, 9);
                EXPECT_EQ(key.key, 52);
                EXPECT_EQ(key.name, "FL.KEY.CLICK");
            }
        }
    }
    // Without this count the test would still pass if the one exception gained a blank.
    EXPECT_EQ(unblanked, 1);
}

TEST(DrumKits, DrumKeyDisplayName) {
    struct Case {
        int kit;
        int key;
        // Some names depend on it: key 38 of kit 9 has a starred name for 0 and counts as unnamed
        // for 1.
        int family;
        std::string_view expected;
    };
    const Case cases[] = {
        // Kit 0 itself, and the edges of its range.
        {0, 13, 0, "SURDO MUTE"},
        {0, 84, 1, "BELLTREE"},
        {0, 21, 0, "METRONONE CLICK"},
        {0, 85, 0, "NO DRUM KEY"},
        {0, 91, 0, "NO DRUM KEY"},
        // Out of the drum keys altogether (0 is "no key selected").
        {0, 0, 0, "NO DRUM KEY"},
        {0, 12, 0, "NO DRUM KEY"},
        {3, 12, 0, "NO DRUM KEY"},
        {0, 92, 0, "NO DRUM KEY"},
        {9, 92, 0, "NO DRUM KEY"},
        // A kit's own name wins; unnamed keys fall back to kit 0.
        {3, 31, 0, "SD ROCK M "},
        {3, 31, 1, "SD ROCK M "},
        {3, 13, 0, "SURDO MUTE"},
        {3, 32, 1, "STICKS"},
        {1, 40, 0, "SNARE H 2 "},
        {5, 46, 0, "Analog HH Open "},
        {8, 59, 1, "HAND CYM. CLOSE H "},
        {8, 84, 0, "BELLTREE"},
        {8, 85, 0, "NO DRUM KEY"},
        // The SFX kits do not inherit kit 0's names.
        {9, 13, 0, "NO DRUM KEY"},
        {9, 35, 0, "NO DRUM KEY"},
        {9, 42, 0, "NO DRUM KEY"},
        {10, 43, 1, "NO DRUM KEY"},
        {10, 91, 0, "NO DRUM KEY"},
        {9, 36, 0, "GTR CUT NOISE "},
        {9, 36, 1, "GTR CUT NOISE "},
        {9, 52, 1, "FL.KEY.CLICK"},
        {9, 91, 1, "MAOU "},
        {10, 62, 0, "SVMARINE "},
        {10, 87, 1, "FIREWORK "},
        // MU80-only names.
        {9, 38, 0, "*DIST. CUT NOISE "},
        {9, 38, 1, "NO DRUM KEY"},
        {9, 89, 0, "*HAUNTED "},
        {9, 89, 1, "NO DRUM KEY"},
        {10, 73, 0, "*APPLAUS2 "},
        {10, 73, 1, "NO DRUM KEY"},
        // No kit chosen yet, or a kit past the table.
        {-1, 36, 0, "NO DRUM KEY"},
        {11, 36, 0, "NO DRUM KEY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "kit " << c.kit << " key " << c.key << " family " << c.family);
        // Kit 3 has no name for key 32, so the answer is STICKS from kit 0; key 42 of kit 9 gets
        // no such fallback, although kit 0 names it.
        EXPECT_EQ(DrumKeyDisplayName(c.kit, c.key, c.family), c.expected);
    }
    EXPECT_EQ(kNoDrumKeyText, "NO DRUM KEY");
}

TEST(DrumKits, DrumPartModes) {
    struct Case {
        int mode;
        std::string_view name;
        int setup;
    };
    // Modes 2 to 5 give setup mode - 2, so 5 gives 3. Mode 1 has a name but no setup, so a caller
    // must check for -1 even when the name is not empty.
    const Case cases[] = {
        {-1, "", -1},      {0, "", -1},       {1, "STD DRUM", -1}, {2, "DRUM S1", 0},
        {3, "DRUM S2", 1}, {4, "DRUM S3", 2}, {5, "DRUM S4", 3},   {6, "", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(DrumPartModeName(c.mode), c.name);
        EXPECT_EQ(DrumSetupForPartMode(c.mode), c.setup);
    }
}

} // namespace
} // namespace ondrix
