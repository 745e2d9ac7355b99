// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeControlHost.h"
#include "controls/logic/ArtCatalog.h"
#include "controls/logic/ListColours.h"
#include "controls/logic/PanelPalette.h"
#include "controls/logic/RepeatLogic.h"

#include <gtest/gtest.h>
#include <set>

namespace ondrix {
namespace {

using namespace std::chrono_literals;

// Checks the decisions behind list drawing, repeat buttons, the image catalogue and the panel
// palette without opening a window. Row state goes in as flags and a row number, and colours come
// back for the test to compare. The repeat test drives a hand-advanced timer instead of the clock.
// The named colours below serve both the list tests and the palette test, so a changed shade shows
// up in both.
constexpr Rgb kTeal{0, 191, 191};
constexpr Rgb kOlive{191, 191, 0};
constexpr Rgb kYellow{255, 255, 0};

TEST(ListColours, PartListRows) {
    struct Case {
        int row;
        uint32_t data;
        bool focused;
        // 0 is the model with 32 parts. With 1, rows from 16 on are blanked in the part list.
        int family;
        Rgb background, text;
    };
    // Rows 15 and 16 sit on either side of the blanking limit for family 1: row 15 keeps black
    // text, while row 16 loses it and also ignores its changed flag and focus.
    const Case cases[] = {
        {0, 0, false, 0, kTeal, kBlack},
        {0, ITEM_NOT_DEFAULT, false, 0, kOlive, kBlack},
        {0, 0, true, 0, kCyan, kBlack},
        {0, ITEM_NOT_DEFAULT, true, 0, kYellow, kBlack},
        {3, ITEM_DEFAULT_NAME, false, 0, kTeal, kDefaultNameText},
        {16, ITEM_NOT_DEFAULT, true, 0, kYellow, kBlack}, // the MU80 has 32 parts
        {16, ITEM_NOT_DEFAULT, true, 1, kTeal, kTeal},    // blanked on the others
        {31, 0, false, 1, kTeal, kTeal},
        {15, 0, false, 1, kTeal, kBlack},
    };
    for (const Case& c : cases) {
        // The fourth member, selected, stays false here, so focus and the changed flag alone pick
        // among teal, olive, cyan and yellow.
        const ListRowColours got =
            ListRowColoursFor({c.row, c.data, c.focused, false}, ListMode::Parts, c.family);
        EXPECT_EQ(got.background, c.background) << "row " << c.row;
        EXPECT_EQ(got.text, c.text) << "row " << c.row;
        EXPECT_EQ(got.frame, kBlack);
        // An empty topLine means that the row asks for no separate colour on its top edge.
        EXPECT_FALSE(got.topLine);
    }
}

TEST(ListColours, VoiceListFramesAndGroupEdges) {
    const auto plain = ListRowColoursFor({20, 0, false, false}, ListMode::Voices, 1);
    EXPECT_EQ(plain.frame, kBlack);
    // An ordinary voice row draws its top edge in its own background colour, so neighbours in a
    // group are not divided by a black line.
    EXPECT_EQ(plain.topLine, kTeal);
    EXPECT_EQ(plain.text, kBlack); // rows past 16 are only blanked in the part list

    const auto selected = ListRowColoursFor({20, 0, true, true}, ListMode::Voices, 0);
    EXPECT_EQ(selected.frame, kCyan);
    EXPECT_EQ(selected.topLine, kCyan);

    const auto group = ListRowColoursFor({8, ITEM_GROUP_START, false, false}, ListMode::Voices, 0);
    EXPECT_FALSE(group.topLine); // keeps the black top edge
    const auto groupSelected =
        ListRowColoursFor({8, ITEM_GROUP_START, true, true}, ListMode::Voices, 0);
    EXPECT_EQ(groupSelected.frame, kCyan);
    EXPECT_FALSE(groupSelected.topLine);
}

TEST(ListColours, TheSelectedRowIsFilledAndFramedTwice) {
    struct Case {
        ListMode mode;
        int row;
        // The flags act separately: ITEM_NOT_DEFAULT turns the frame yellow, ITEM_DEFAULT_NAME
        // changes the text colour, and ITEM_GROUP_START affects neither.
        uint32_t data;
        Rgb text, frame;
    };
    const Case cases[] = {
        {ListMode::Parts, 0, 0, kSelectedRowText, kCyan},
        {ListMode::Parts, 3, ITEM_NOT_DEFAULT, kSelectedRowText, kYellow}, // changed: yellow frame
        {ListMode::Voices, 20, ITEM_DEFAULT_NAME, kSelectedDefaultNameText, kCyan},
        {ListMode::Voices, 8, ITEM_GROUP_START, kSelectedRowText, kCyan},
    };
    for (const Case& c : cases)
        for (bool focused : {false, true}) {
            // Both focus states must give the same result, because selection decides the fill,
            // text and frame by itself.
            const auto got = ListRowColoursFor({c.row, c.data, focused, true}, c.mode, 0);
            EXPECT_EQ(got.background, kSelectedRowFill) << "row " << c.row;
            EXPECT_EQ(got.text, c.text) << "row " << c.row;
            EXPECT_EQ(got.frame, c.frame) << "row " << c.row;
            EXPECT_TRUE(got.thickFrame);
        }
    // The selected voice row's top edge is part of its frame.
    EXPECT_EQ(ListRowColoursFor({20, 0, true, true}, ListMode::Voices, 0).topLine, kCyan);
    // A blanked part of a smaller model stays blank, selected or not.
    const auto blank = ListRowColoursFor({20, 0, true, true}, ListMode::Parts, 1);
    // Text is compared with the background rather than with a fixed colour, since being unreadable
    // is what makes the row blank.
    EXPECT_EQ(blank.text, blank.background);
    EXPECT_FALSE(blank.thickFrame);
}

TEST(ListColours, ComboRows) {
    struct Case {
        uint32_t data;
        bool selected, dropped, disabledOnly;
        // The numbers match entries checked in PanelColours below: 3 olive, 6 teal, 7 light grey,
        // 11 yellow, 14 cyan.
        int colour;
    };
    // disabledOnly wins over everything else and gives 7. Next, an open list ignores the changed
    // flag, and only a closed one shows 3 or 11 for a changed value.
    const Case cases[] = {
        {0, false, false, false, 6},
        {0, true, false, false, 14},
        {ITEM_NOT_DEFAULT, true, false, false, 11}, // closed: the changed colours
        {ITEM_NOT_DEFAULT, false, false, false, 3},
        {ITEM_NOT_DEFAULT, true, true, false, 14}, // dropped down: the plain ones
        {ITEM_NOT_DEFAULT, false, true, false, 6},
        {ITEM_NOT_DEFAULT, false, false, true, 7},
        {0, false, true, true, 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComboRowColourIndex({c.data, c.selected, c.dropped, c.disabledOnly}), c.colour);
}

TEST(Repeat, HeldButtonStepsEveryPeriodAndOnceForTheClick) {
    ManualRepeatTimer timer;
    int steps = 0;
    // The callback captures steps by reference, so the counter has to outlive repeat.
    RepeatLogic repeat(timer, [&steps] { ++steps; });
    repeat.Press();
    timer.Advance(100ms);
    EXPECT_EQ(steps, 0);
    timer.Advance(100ms); // 200 ms: one tick
    timer.Advance(100ms); // 300 ms: two
    EXPECT_EQ(steps, 2);
    repeat.Release();
    timer.Advance(500ms); // stopped
    repeat.Clicked();     // released over the button
    // Two ticks while held, none in the 500 ms after release, and one for the click make three.
    EXPECT_EQ(steps, 3);

    // The same object is pressed again, so a finished hold must leave nothing behind. 50 ms is too
    // short for a tick, and the single step comes from Clicked.
    steps = 0;
    repeat.Press();
    timer.Advance(50ms);
    repeat.Release();
    repeat.Clicked(); // a short click makes one step
    EXPECT_EQ(steps, 1);

    // The closed form has to agree with the timed run above: 300 ms gives two ticks, plus one if
    // the click counts.
    EXPECT_EQ(RepeatSteps(300ms, true), 3);
    EXPECT_EQ(RepeatSteps(300ms, false), 2);
    EXPECT_EQ(RepeatSteps(100ms, true), 1);
}

TEST(Art, CatalogHoldsEveryImageOfTheSetsWithItsSize) {
    struct Case {
        int id, width, height;
    };
    const Case cases[] = {
        {300, 32, 46},  {301, 32, 46},  {473, 32, 46},  {560, 32, 46}, {561, 32, 46}, {350, 4, 4},
        {302, 4, 4},    {359, 32, 14},  {360, 32, 14},  {472, 32, 14}, {562, 32, 14}, {563, 32, 14},
        {362, 21, 12},  {361, 21, 12},  {476, 21, 12},  {564, 21, 12}, {565, 21, 12}, {364, 10, 10},
        {363, 10, 10},  {475, 10, 10},  {474, 10, 10},  {492, 44, 25}, {490, 44, 25}, {488, 96, 12},
        {487, 96, 12},  {489, 96, 12},  {527, 40, 49},  {528, 40, 49}, {452, 47, 12}, {453, 47, 12},
        {524, 44, 25},  {523, 44, 25},  {356, 32, 12},  {357, 32, 12}, {358, 32, 12}, {512, 44, 25}, {513, 44, 25},
        {514, 44, 25},  {351, 44, 25},  {354, 44, 25},  {352, 44, 25}, {480, 18, 13}, {479, 18, 13},
        {478, 18, 13},  {477, 18, 13},  {496, 18, 13},  {493, 8, 61},  {515, 8, 61},  {494, 8, 4},
        {365, 602, 31}, {366, 602, 31}, {470, 320, 74}, {526, 32, 32},
        {567, 44, 25},  {566, 44, 25}, // the compare switch
    };
    for (const Case& c : cases) {
        const auto art = FindArt(c.id);
        // A missing image ends the test here, because the next lines dereference the result.
        ASSERT_TRUE(art) << c.id;
        EXPECT_EQ(art->width, c.width) << c.id;
        EXPECT_EQ(art->height, c.height) << c.id;
    }
    std::set<int> ids;
    // insert reports false in second when the id is already in the set, which exposes a duplicate
    // entry.
    for (const ArtEntry& e : ArtCatalog())
        EXPECT_TRUE(ids.insert(e.id).second) << "twice: " << e.id;
    // Together with the lookups above, equal counts leave no room for an image without a row in
    // the table, so adding one to the catalogue means adding it here too.
    EXPECT_EQ(ids.size(), std::size(cases));
    EXPECT_FALSE(FindArt(1));
}

TEST(Palette, PanelColours) {
    EXPECT_EQ(PaletteColour(3), kOlive);
    EXPECT_EQ(PaletteColour(6), kTeal);
    // The light grey uses 192 while the darker colours use 191, so the two levels are not
    // interchangeable.
    EXPECT_EQ(PaletteColour(7), (Rgb{192, 192, 192}));
    EXPECT_EQ(PaletteColour(8), (Rgb{128, 128, 128}));
    EXPECT_EQ(PaletteColour(11), kYellow);
    EXPECT_EQ(PaletteColour(14), kCyan);
    EXPECT_EQ(PaletteColour(1), (Rgb{191, 0, 0}));
    EXPECT_EQ(PaletteColour(12), (Rgb{0, 0, 255}));
}

} // namespace
} // namespace ondrix
