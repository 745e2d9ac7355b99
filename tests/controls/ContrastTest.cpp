// SPDX-License-Identifier: GPL-3.0-or-later
// Every text colour the lists, combos and part tabs draw, against every
// background it is drawn on, computed rather than looked at.

#include "controls/logic/Contrast.h"
#include "controls/logic/ListColours.h"

#include <gtest/gtest.h>
#include <string>

namespace ondrix {
namespace {

// Gives a colour as decimal "r,g,b" for the failure messages, so that a failing pair can be
// identified without a debugger.
std::string Name(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// Pins the formula at its two ends: black on white gives (1 + 0.05) / (0 + 0.05) = 21, and a
// colour on itself gives 1. The ratio must not depend on the order of its arguments, since callers
// pass text and background as they come.
TEST(Contrast, KnownRatios) {
    EXPECT_NEAR(ContrastRatio(kBlack, Rgb{255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kLcdBackground, kLcdBackground), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgb{128, 128, 128}, kLcdBackground), 1.73, 0.01); // the old default-name grey
    EXPECT_DOUBLE_EQ(ContrastRatio(kBlack, kCyan), ContrastRatio(kCyan, kBlack));
}

// Walks through all 160 combinations of two modes, two families, two rows, five kinds of item
// data, focus and selection. A new item flag that affects the colours needs an entry in kinds to
// be covered.
TEST(Contrast, EveryListRowTextIsReadable) {
    const uint32_t kinds[] = {0, ITEM_NOT_DEFAULT, ITEM_DEFAULT_NAME,
                              ITEM_DEFAULT_NAME | ITEM_NOT_DEFAULT, ITEM_GROUP_START};
    for (ListMode mode : {ListMode::Parts, ListMode::Voices})
        for (int family : {0, 1})
            for (int row : {0, 20})
                for (uint32_t data : kinds)
                    for (bool focused : {false, true})
                        for (bool selected : {false, true}) {
                            const ListRowColours c =
                                ListRowColoursFor({row, data, focused, selected}, mode, family);
                            // Equal colours have a ratio of 1 and would fail the check below.
                            if (c.text == c.background) continue; // a blanked row shows no text
                            EXPECT_GE(ContrastRatio(c.text, c.background), kMinTextContrast)
                                << Name(c.text) << " on " << Name(c.background) << " row " << row
                                << " data " << data;
                        }
}

// Only asks that the two text colours differ, in an unselected row and in a focused, selected one.
// How readable each is on its background is checked by the test above.
TEST(Contrast, DefaultNamesStayApartFromRealNames) {
    const ListRowColours real = ListRowColoursFor({0, 0, false, false}, ListMode::Voices, 0);
    const ListRowColours named =
        ListRowColoursFor({0, ITEM_DEFAULT_NAME, false, false}, ListMode::Voices, 0);
    EXPECT_NE(real.text, named.text);
    const ListRowColours realSelected = ListRowColoursFor({0, 0, true, true}, ListMode::Voices, 0);
    const ListRowColours namedSelected =
        ListRowColoursFor({0, ITEM_DEFAULT_NAME, true, true}, ListMode::Voices, 0);
    EXPECT_NE(realSelected.text, namedSelected.text);
}

// The selected row's frame stands out from its own fill and from the rows
// around it (the non-text contrast of 3:1).
TEST(Contrast, TheSelectedRowStandsOut) {
    constexpr double kMinFrameContrast = 3.0;
    for (ListMode mode : {ListMode::Parts, ListMode::Voices})
        for (uint32_t data : {0u, static_cast<uint32_t>(ITEM_NOT_DEFAULT)}) {
            const ListRowColours sel = ListRowColoursFor({0, data, true, true}, mode, 0);
            // The frame is measured against the fill of its own row. The fill is then measured
            // against the backgrounds of unselected rows, with each mix of changed and default
            // items.
            EXPECT_GE(ContrastRatio(sel.frame, sel.background), kMinFrameContrast);
            for (uint32_t other : {0u, static_cast<uint32_t>(ITEM_NOT_DEFAULT)}) {
                const ListRowColours row = ListRowColoursFor({1, other, false, false}, mode, 0);
                EXPECT_GE(ContrastRatio(sel.background, row.background), kMinFrameContrast);
            }
        }
}

TEST(Contrast, ComboFieldsAndMissingPartTabs) {
    // Combo rows are drawn in black on the palette colour they choose.
    for (uint32_t data : {0u, static_cast<uint32_t>(ITEM_NOT_DEFAULT)})
        for (bool selected : {false, true})
            for (bool dropped : {false, true})
                for (bool disabled : {false, true}) {
                    // Goes the way of the drawing code, from row state to palette index to colour,
                    // so a change in either table is caught here.
                    const Rgb back =
                        PaletteColour(ComboRowColourIndex({data, selected, dropped, disabled}));
                    EXPECT_GE(ContrastRatio(kBlack, back), kMinTextContrast) << Name(back);
                }
    // The tab text has to keep its contrast on both the top and the bottom colour of the face.
    for (Rgb face : {kMissingTabFaceTop, kMissingTabFaceBottom})
        EXPECT_GE(ContrastRatio(kMissingTabText, face), kMinTextContrast) << Name(face);
}

} // namespace
} // namespace ondrix
