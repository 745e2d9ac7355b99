// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/MidiErrors.h"

#include "midi/SoundingNotes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

// Pins down the wording of MIDI error codes and the bookkeeping of notes still on. One test checks
// a lookup against a table of codes; the other feeds messages to a tracker and then takes the
// note-offs due, which also empties it.
TEST(MidiErrorText, EachCodeHasItsTextAndEveryOtherCodeIsUnexpected) {
    // Codes 1, 8, 64 and 69 lie just outside the known runs, 2 to 7 and 65 to 68, so a bound off
    // by one shows up.
    const struct {
        int code;
        const char* text;
    } rows[] = {
        {2, "Bad Device ID! "},           {3, "Device not enabled!"},
        {4, "Device already allocated!"}, {5, "Invalid Device Handle!"},
        {6, "Driver not found!"},         {7, "Out of memory!"},
        {65, "Device still playing!"},    {66, "MIDI Mapper device not found!"},
        {67, "Hardware not ready! "},     {68, "Device not present!"},
        {0, "Unexpected error!"},         {1, "Unexpected error!"},
        {8, "Unexpected error!"},         {64, "Unexpected error!"},
        {69, "Unexpected error!"},        {-1, "Unexpected error!"},
    };
    for (const auto& r : rows) EXPECT_EQ(MidiErrorText(r.code), r.text) << r.code;
}

using Messages = std::vector<std::vector<uint8_t>>;

TEST(SoundingNotes, EndsExactlyTheNotesStillOn) {
    SoundingNotes notes;
    notes.Track(0x90, 60, 100);
    notes.Track(0x9F, 127, 1);
    notes.Track(0x93, 64, 90);
    notes.Track(0x93, 64, 0); // note-on with velocity 0 ends it
    notes.Track(0x92, 50, 80);
    notes.Track(0x82, 50, 64);  // note-off with any velocity ends it
    notes.Track(0xB0, 60, 100); // not a note
    notes.Track(0x90, 60, 110); // again: still one note
    // Each note-off keeps its note's channel: 0x9F becomes 0x8F, with velocity 0.
    EXPECT_EQ(notes.TakeNoteOffs(), (Messages{{0x80, 60, 0}, {0x8F, 127, 0}}));
    EXPECT_FALSE(notes.Any());
    EXPECT_TRUE(notes.TakeNoteOffs().empty());
}

} // namespace
} // namespace ondrix
