// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileSettings.h"

#include <gtest/gtest.h>
#include <limits>

namespace ondrix {
namespace {

// Checks the rules behind the Midi file settings dialog on plain MidiFileSettings values, without
// a window. Opening corrects parts and format in place and returns a view with the checked radios,
// enabled controls, timebase selection and tempo thumb. Radio clicks, timebase choices and
// scrolling then write back into the same settings. Division and tempo stay as they are on
// opening, even where the view needs a fallback to show them.
TEST(MidiFileSettings, DefaultsBeforeTheConfigurationIsRead) {
    const MidiFileSettings s;
    EXPECT_EQ(s.format, 1);
    EXPECT_EQ(s.content, 0);
    EXPECT_EQ(s.parts, 0);
    EXPECT_EQ(s.timebaseIndex, 11);
    EXPECT_EQ(s.division, 480);
    EXPECT_DOUBLE_EQ(s.tempo, 120.0);
}

TEST(MidiFileSettings, OpeningRulesForPartsAndFormat) {
    struct Row {
        const char* name;
        int family;
        bool keptSong;
        int parts, format;
        // after opening
        int partsAfter, formatAfter, partsRadio, formatRadio;
        bool parts32Enabled, formatEnabled;
    };
    // Radio ids follow the values: 102 plus the format, 109 plus the parts setting. Parts are held
    // to 0 or 1, so 5 becomes 1 and checks 110, but family 1 forces them to 0 and disables the
    // 32-part choice. A kept song disables the format radios without changing its format.
    const Row rows[] = {
        {"MU80, 32 parts", 0, false, 1, 1, 1, 1, 110, 103, true, true},
        {"MU80, parts above 1", 0, false, 5, 1, 1, 1, 110, 103, true, true},
        {"MU80, parts below 0", 0, false, -2, 1, 0, 1, 109, 103, true, true},
        {"DB50XG, stored 32", 1, false, 1, 1, 0, 1, 109, 103, false, true},
        {"family 1, 16 parts", 1, false, 0, 0, 0, 0, 109, 102, false, true},
        {"format above 1", 0, false, 0, 3, 0, 1, 109, 103, true, true},
        {"format below 0", 0, false, 0, -1, 0, 1, 109, 103, true, true},
        {"format 0 without song", 0, false, 0, 0, 0, 0, 109, 102, true, true},
        {"merged format 0 file", 0, true, 0, 0, 0, 0, 109, 102, true, false},
        {"merged format 1 file", 1, true, 0, 1, 0, 1, 109, 103, false, true},
    };
    for (const auto& r : rows) {
        MidiFileSettings s;
        s.parts = r.parts;
        s.format = r.format;
        const auto view = OpenMidiFileSettings(s, r.family, r.keptSong);
        EXPECT_EQ(s.parts, r.partsAfter) << r.name;
        EXPECT_EQ(s.format, r.formatAfter) << r.name;
        EXPECT_EQ(view.checkedPartsRadio, r.partsRadio) << r.name;
        EXPECT_EQ(view.checkedFormatRadio, r.formatRadio) << r.name;
        EXPECT_EQ(view.parts32Enabled, r.parts32Enabled) << r.name;
        EXPECT_EQ(view.formatRadiosEnabled, r.formatEnabled) << r.name;
    }
}

TEST(MidiFileSettings, OpeningShowsContentTimebaseAndTempo) {
    struct Row {
        int content;
        int division;
        double tempo;
        int contentRadio, timebaseSelection, tempoPosition;
        const char* tempoText;
    };
    // Content 0 to 2 checks radio 106 to 108, and 5 checks none. The thumb counts hundredths, so
    // 97.5 sits at 9750. A tempo outside 10 to 250 puts the thumb at 12000 while the text still
    // shows the real value, and a division that is not on the list, such as 100, selects entry 11.
    const Row rows[] = {
        {0, 480, 120.0f, 106, 11, 12000, "120.00"}, {2, 48, 97.5f, 108, 0, 9750, "97.50"},
        {1, 96, 10.0f, 107, 2, 1000, "10.00"},      {1, 384, 250.0f, 107, 10, 25000, "250.00"},
        {0, 100, 300.0f, 106, 11, 12000, "300.00"}, // from a merged file
        {5, 0, 9.99f, 0, 11, 12000, "9.99"},
    };
    for (const auto& r : rows) {
        MidiFileSettings s;
        s.content = r.content;
        s.division = r.division;
        s.tempo = r.tempo;
        const auto view = OpenMidiFileSettings(s, 0, false);
        EXPECT_EQ(view.checkedContentRadio, r.contentRadio) << r.tempoText;
        EXPECT_EQ(view.timebaseSelection, r.timebaseSelection) << r.tempoText;
        EXPECT_EQ(view.tempoScrollPosition, r.tempoPosition) << r.tempoText;
        EXPECT_EQ(view.tempoText, r.tempoText);
        EXPECT_EQ(s.division, r.division); // shown, not changed
        EXPECT_DOUBLE_EQ(s.tempo, r.tempo);
    }
}

TEST(MidiFileSettings, RadioClicks) {
    MidiFileSettings s;
    s.format = 0; // a merged format 0 file
    // Differs from the format at first; after each format click below, both fields hold the same
    // value.
    s.storedFormat = 1;
    EXPECT_TRUE(ClickMidiFileRadio(s, 103));
    EXPECT_EQ(s.format, 1);
    EXPECT_EQ(s.storedFormat, 1);
    EXPECT_TRUE(ClickMidiFileRadio(s, 102));
    EXPECT_EQ(s.format, 0);
    EXPECT_EQ(s.storedFormat, 0);
    EXPECT_TRUE(ClickMidiFileRadio(s, 108));
    EXPECT_EQ(s.content, CONTENT_SYSEX);
    EXPECT_TRUE(ClickMidiFileRadio(s, 107));
    EXPECT_EQ(s.content, CONTENT_XF);
    EXPECT_TRUE(ClickMidiFileRadio(s, 110));
    EXPECT_EQ(s.parts, 1);
    EXPECT_TRUE(ClickMidiFileRadio(s, 109));
    EXPECT_EQ(s.parts, 0);

    const MidiFileSettings before = s;
    // Ids that belong to no radio of these groups return false and leave the settings alone.
    for (int id : {101, 104, 105, 111, 113, 1}) EXPECT_FALSE(ClickMidiFileRadio(s, id)) << id;
    EXPECT_EQ(s.format, before.format);
    EXPECT_EQ(s.content, before.content);
    EXPECT_EQ(s.parts, before.parts);
}

TEST(MidiFileSettings, TimebaseSelectionSetsIndexAndDivision) {
    const int ticks[] = {48, 72, 96, 120, 144, 168, 192, 216, 240, 360, 384, 480};
    MidiFileSettings s;
    // Not a value from the list, so the first selection has to replace it.
    s.division = 100;
    for (int i = 0; i < 12; ++i) {
        SelectTimebase(s, i);
        EXPECT_EQ(s.timebaseIndex, i);
        EXPECT_EQ(s.division, ticks[i]);
    }
    // Indexes just past either end are ignored, which leaves the last valid choice, 11 with 480
    // ticks, in place.
    SelectTimebase(s, 12);
    SelectTimebase(s, -1);
    EXPECT_EQ(s.timebaseIndex, 11);
    EXPECT_EQ(s.division, 480);
}

TEST(MidiFileSettings, TempoScrollBar) {
    MidiFileSettings s;
    s.tempo = 97.5;
    // 97.5 gives position 9750; a line step of 1 leads to 97.51, and a page step of 10 from there
    // to 97.61.
    const int at = TempoScrollPosition(s.tempo);
    ScrollTempo(s, at + kTempoLineStep);
    EXPECT_EQ(TempoText(s.tempo), "97.51");
    ScrollTempo(s, TempoScrollPosition(s.tempo) + kTempoPageStep);
    EXPECT_EQ(TempoText(s.tempo), "97.61");

    s.tempo = 300.0; // touching the bar replaces it by a value from the bar
    // 300 is off the bar, so the thumb stands at 12000 and one line step down gives 119.99.
    ScrollTempo(s, TempoScrollPosition(s.tempo) - kTempoLineStep);
    EXPECT_DOUBLE_EQ(s.tempo, 119.99);

    // Positions beyond the bar are clamped to its ends, 25000 and 1000.
    ScrollTempo(s, 30000);
    EXPECT_DOUBLE_EQ(s.tempo, 250.0);
    ScrollTempo(s, 0);
    EXPECT_DOUBLE_EQ(s.tempo, 10.0);

    // Every thumb position gives a tempo that puts the thumb back there.
    for (int p = kTempoScrollMin; p <= kTempoScrollMax; ++p) {
        // The position is truncated, so a tempo stored a hair below its hundredth would let the
        // thumb slip back by one.
        ScrollTempo(s, p);
        ASSERT_EQ(TempoScrollPosition(s.tempo), p);
    }
    EXPECT_EQ(TempoScrollPosition(97.555), 9755); // truncated, not rounded
    // Not a number gets the same fallback position as a tempo out of range.
    EXPECT_EQ(TempoScrollPosition(std::numeric_limits<float>::quiet_NaN()), 12000);
}

TEST(MidiFileSettings, ExportPartCount) {
    MidiFileSettings s;
    s.parts = 1;
    // 32 parts need both the setting and family 0; each of the other combinations tried here gives
    // 16.
    EXPECT_EQ(ExportPartCount(s, 0), 32);
    EXPECT_EQ(ExportPartCount(s, 1), 16);
    s.parts = 0;
    EXPECT_EQ(ExportPartCount(s, 0), 16);
}

} // namespace
} // namespace ondrix
