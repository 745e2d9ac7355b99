// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiExport.h"

#include "app/EditorCore.h"
#include "files/MidiFileReader.h"
#include "files/MidiMerge.h"
#include "files/PlaybackControl.h"
#include "files/SmfBuilder.h"
#include "files/SongTestSupport.h"
#include "support/CoreFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using test::Bytes;
using test::Ev;
using test::EventView;
using test::MetaEv;
using test::SmfBuilder;

constexpr uint8_t kMetaTrackName = 0x03;
constexpr uint8_t kMetaMarker = 0x06;
// The bytes after F0 with the closing F7 kept, which is how the reader hands back a SysEx event
// and how IsSysEx compares it.
const Bytes kXgSystemOn{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
const Bytes kGmSystemOn{0x7E, 0x7F, 0x09, 0x01, 0xF7};

Bytes Text(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// ---- Units and layout -----------------------------------------------------------------

// A merged tempo is held as 60000000 / q; the export and the playback must
// get q back exactly, whatever rounding the division left.
TEST(ExportTiming, AMergedTempoGivesBackItsQuarterExactly) {
    // The list holds both ends of what the three data bytes of a tempo event can carry, 1 and
    // 0xFFFFFF. Cutting the fraction off 60000000 / tempo could land on q - 1 when the quotient
    // comes out a hair low, and the exported tempo would then drift from the merged one.
    for (uint32_t q : {1u, 7u, 333333u, 422535u, 428571u, 461538u, 500000u, 545454u, 600001u,
                       857142u, 999999u, 1000000u, 0xFFFFFEu, 0xFFFFFFu}) {
        const double tempo = 60000000.0 / q; // as the merge sets it
        // The export and the playback take different functions to the same quarter, so both are
        // held to the same result here.
        EXPECT_EQ(ExportTimingFor(tempo, 480).quarter, q) << q;
        EXPECT_EQ(QuarterLength(tempo), q) << q;
    }
    // Every q of a range, as any file may hold.
    for (uint32_t q = 250000; q < 1250000; ++q)
        ASSERT_EQ(ExportTimingFor(60000000.0 / q, 480).quarter, q) << q;
}

// The quarter is 60000000 / tempo with its fraction cut, not rounded: 97.5 gives 615384.6 and is
// expected as 615384. Together with the test above this means that a change to plain rounding
// breaks this row, while a change to plain cutting may break merged tempos.
TEST(ExportTiming, TempoAndDivisionGiveTheClockUnits) {
    struct Row {
        double tempo;
        int division;
        uint16_t expectDivision;
        // q is the quarter in microseconds, u the length of one tick in whole microseconds, and
        // the last three are the ticks that fit into 200000, 51000 and 25000 microseconds. Each
        // division drops its remainder: 500000 / 480 gives u = 1041, and 51000 / 1041 = 48.99
        // gives 48 ticks.
        uint32_t q, u, ticks200, ticks51, ticks25;
    };
    // A division so fine that u would be 0 is replaced by 480: at tempo 60000 a quarter is 1000,
    // 1000 / 2000 is 0, so 480 is used and u is 2. If 480 is still too fine, as with a quarter of
    // 200, u is held at 1, which keeps Ticks from dividing by zero. A tempo of 2 would need a
    // quarter of 30000000 and is capped at 0xFFFFFF.
    const Row rows[] = {
        {120.0, 480, 480, 500000, 1041, 192, 48, 24},
        {120.0, 96, 96, 500000, 5208, 38, 9, 4},
        {97.5, 480, 480, 615384, 1282, 156, 39, 19},
        {120.0, 100, 100, 500000, 5000, 40, 10, 5},      // a merged division off the list
        {120.0, 0, 480, 500000, 1041, 192, 48, 24},      // no usable division
        {120.0, 0xE728, 480, 500000, 1041, 192, 48, 24}, // SMPTE frames, 25 fps x 40
        {120.0, -5, 480, 500000, 1041, 192, 48, 24},
        {300000.0, 480, 480, 200, 1, 200000, 51000, 25000}, // u below 1 even at 480
        {60000.0, 2000, 480, 1000, 2, 100000, 25500, 12500},
        {0.0, 480, 480, 500000, 1041, 192, 48, 24}, // no tempo: 120
        {2.0, 480, 480, 0xFFFFFF, 34952, 5, 1, 0},  // the tempo event's limit
    };
    for (const auto& r : rows) {
        const ExportTiming t = ExportTimingFor(r.tempo, r.division);
        EXPECT_EQ(t.division, r.expectDivision) << r.tempo << " " << r.division;
        EXPECT_EQ(t.quarter, r.q) << r.tempo << " " << r.division;
        EXPECT_EQ(t.tick, r.u) << r.tempo << " " << r.division;
        EXPECT_EQ(t.Ticks(200000), r.ticks200) << r.tempo << " " << r.division;
        EXPECT_EQ(t.Ticks(51000), r.ticks51) << r.tempo << " " << r.division;
        EXPECT_EQ(t.Ticks(25000), r.ticks25) << r.tempo << " " << r.division;
    }
}

// Track 0 is left to the tempo and the marker, so channels start at track 1. The system track
// comes right after the last channel and the A/D track after that: 16 channels give 17 and 18, and
// a count of 19 that includes track 0.
TEST(ExportTracks, WithoutAKeptSongChannelCGoesToTrackCPlusOne) {
    const ChannelTrackMap none = EmptyChannelTrackMap();
    const ExportTracks t16 = AssignExportTracks(none, false, 0, 16, true, 1);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(t16.channelTracks[static_cast<std::size_t>(c)], c + 1);
    for (int c = 16; c < 32; ++c)
        EXPECT_EQ(t16.channelTracks[static_cast<std::size_t>(c)], kNoTrack) << c;
    EXPECT_EQ(t16.systemTrack, 17);
    EXPECT_EQ(t16.adTrack, 18);
    EXPECT_EQ(t16.trackCount, 19);

    const ExportTracks t32 = AssignExportTracks(none, false, 0, 32, true, 1);
    EXPECT_EQ(t32.channelTracks[31], 32);
    EXPECT_EQ(t32.systemTrack, 33);
    EXPECT_EQ(t32.adTrack, 34);
    EXPECT_EQ(t32.trackCount, 35);

    // Without an A/D track its number is -1 and the count shrinks by one, but the system track
    // keeps its place.
    const ExportTracks noAd = AssignExportTracks(none, false, 0, 16, false, 1);
    EXPECT_EQ(noAd.systemTrack, 17);
    EXPECT_EQ(noAd.adTrack, -1);
    EXPECT_EQ(noAd.trackCount, 18);

    // The last argument is the file format; format 0 has a single track whatever the other
    // arguments ask for.
    EXPECT_EQ(AssignExportTracks(none, false, 0, 16, true, 0).trackCount, 1);
}

// Channels that the map already places keep their track, and two of them may share one, as 0 and 3
// do here. The remaining channels are numbered upwards from the song's track count: channel 1 gets
// 3, channel 2 gets 4, channel 3 is passed over, channel 4 gets 5, and so on up to 15 for channel
// 15. The system track takes the next number, 16.
TEST(ExportTracks, WithAKeptSongTheFilesTracksStayAndNewOnesFollow) {
    ChannelTrackMap map = EmptyChannelTrackMap();
    map[0] = 1;
    map[9] = 2;
    map[3] = 1;
    const ExportTracks t = AssignExportTracks(map, true, 3, 16, true, 1);
    const int expected[16] = {1, 3, 4, 1, 5, 6, 7, 8, 9, 2, 10, 11, 12, 13, 14, 15};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(t.channelTracks[static_cast<std::size_t>(c)], expected[c]) << c;
    EXPECT_EQ(t.systemTrack, 16);
    EXPECT_EQ(t.adTrack, 17);
    EXPECT_EQ(t.trackCount, 18);

    // 32 parts: the channels of port B follow.
    const ExportTracks t32 = AssignExportTracks(map, true, 3, 32, false, 1);
    EXPECT_EQ(t32.channelTracks[16], 16);
    EXPECT_EQ(t32.channelTracks[31], 31);
    EXPECT_EQ(t32.systemTrack, 32);
}

// Numbers 254 and 255 are held back for the system and A/D tracks, so new channel tracks stop at
// 253. Starting from 250, channels 1 to 4 take 250 to 253 and channel 5 finds nothing left. It is
// marked kNoTrack, and PartTrack then sends its part to track 254.
TEST(ExportTracks, TrackNumbersStayBelow256) {
    ChannelTrackMap map = EmptyChannelTrackMap();
    map[0] = 7;
    const ExportTracks t = AssignExportTracks(map, true, 250, 32, true, 1);
    EXPECT_EQ(t.channelTracks[1], 250);
    EXPECT_EQ(t.channelTracks[3], 252);
    EXPECT_EQ(t.channelTracks[4], 253);
    EXPECT_EQ(t.channelTracks[5], kNoTrack) << "shares the system track";
    EXPECT_EQ(t.systemTrack, 254);
    EXPECT_EQ(t.adTrack, 255);
    EXPECT_EQ(t.trackCount, 256);
    EXPECT_EQ(PartTrack(t, 5), 254);

    // A track count that is itself out of range gets the same two reserved numbers, so the count
    // still ends at 256.
    const ExportTracks huge = AssignExportTracks(map, true, 1000, 16, true, 1);
    EXPECT_EQ(huge.systemTrack, 254);
    EXPECT_EQ(huge.adTrack, 255);
    EXPECT_EQ(huge.trackCount, 256);
}

// PartTrack takes a receive channel, not a part number. A channel whose entry is kNoTrack and
// values past the table, such as 32 or 127, lead to the system track, so every part has somewhere
// to put its name and its SysEx.
TEST(ExportTracks, PartsWithoutAChannelTrackUseTheSystemTrack) {
    const ExportTracks t = AssignExportTracks(EmptyChannelTrackMap(), false, 0, 16, true, 1);
    EXPECT_EQ(PartTrack(t, 0), 1);
    EXPECT_EQ(PartTrack(t, 15), 16);
    EXPECT_EQ(PartTrack(t, 16), 17); // port B in a 16-part export
    EXPECT_EQ(PartTrack(t, 32), 17); // off
    EXPECT_EQ(PartTrack(t, 127), 17);
}

// A bar is numerator * 4 * division / 2^power ticks: 7/16 at 96 gives 7 * 384 / 16 = 168. A
// signature that yields no usable length falls back to 4/4. That covers a numerator of 0, a power
// of 40, and 1/32 at 4 ticks per quarter, where 16 / 32 comes to 0 and the bar becomes 4 * 4 = 16.
TEST(ExportBar, TheKeptTimeSignatureGivesTheBar) {
    struct Row {
        uint8_t numerator, power;
        uint16_t division;
        uint32_t bar;
    };
    const Row rows[] = {{4, 2, 480, 1920}, {3, 2, 480, 1440}, {6, 3, 480, 1440},  {7, 4, 96, 168},
                        {2, 1, 480, 1920}, {0, 2, 480, 1920}, {4, 40, 480, 1920}, {1, 5, 4, 16}};
    for (const auto& r : rows) {
        MetaCopy<4> ts{4, {r.numerator, r.power, 24, 8}};
        EXPECT_EQ(BarTicks(ts, r.division), r.bar) << int{r.numerator} << "/" << int{r.power};
    }
}

// Times are scaled by to / from and rounded to the nearest tick, halves upwards: from 480 to 120,
// time 10 is 2.5 and becomes 3, while 13 is 3.25 and also becomes 3. Events may fall together but
// never change order.
TEST(ExportRescale, AKeptSongIsRescaledToTheExportsTimebase) {
    struct Row {
        int from, to;
        std::vector<uint32_t> before, after;
        bool done;
    };
    // When the rescale is refused the song must come back untouched, not half converted. The last
    // row shows this: 0x1999999A * 10 is 4294967300, just over what a 32-bit time can hold.
    const Row rows[] = {
        {96, 480, {0, 1, 96, 97, 1000}, {0, 5, 480, 485, 5000}, true}, // exact
        {480, 96, {0, 2, 3, 5, 7, 480}, {0, 0, 1, 1, 1, 96}, true},    // rounded, order kept
        {480, 120, {10, 11, 12, 13, 14}, {3, 3, 3, 3, 4}, true},
        {480, 480, {3, 9}, {3, 9}, true},
        {0, 480, {3, 9}, {3, 9}, false},                    // no ticks per quarter
        {0xE728, 480, {3, 9}, {3, 9}, false},               // SMPTE 25 fps
        {48, 480, {0, 0x1999999A}, {0, 0x1999999A}, false}, // beyond the clock
    };
    for (const Row& r : rows) {
        test::RecordingSink sink;
        SongList list(sink);
        list.StartList(ExportPoolLimits());
        for (uint32_t t : r.before) list.AddChannelEvent(t, 0, 0x90, 60, 1, 0);
        // TakeList hands the built events over as a KeptSong, and RescaleSong changes their times
        // in place, so the loop below reads the result from the same chain.
        KeptSong song = list.TakeList();
        EXPECT_EQ(RescaleSong(song, r.from, r.to), r.done) << r.from << "->" << r.to;
        std::vector<uint32_t> times;
        for (const SongEvent* e = song.head; e != nullptr; e = e->nextEvent)
            times.push_back(e->eventTime);
        EXPECT_EQ(times, r.after) << r.from << "->" << r.to;
    }
}

// ---- Whole exports --------------------------------------------------------------------

class ExportTest : public test::CoreFixture, public test::MidiFileState {
  protected:
    // The default arguments give the model with an A/D track and up to 32 parts; the derived
    // fixtures pass other values to reach the other track layouts.
    explicit ExportTest(int family = 0, int model = MODEL_MU) : CoreFixture(family, model) {}

    // Exports, then reads the file back: every event with its chunk index.
    void Export() {
        // A failed ASSERT in here leaves only this helper, not the test that called it. The test
        // then goes on with the members as the last good step left them, so tests check sizes
        // before they index into a track.
        MemoryOutput out;
        ASSERT_TRUE(ExportMidiFile(core, Files(), out));
        ASSERT_TRUE(fileErrors.messages.empty());
        bytes = out.Bytes();
        test::ReadRun back(bytes);
        ASSERT_TRUE(back.ok);
        header = back.list.header;
        // Both members are replaced on each call, so a test may export several times and look at
        // the newest file only.
        events = test::Events(back.list);
    }

    // The track is the index of the chunk in the written file. It can be lower than the number
    // AssignExportTracks gave, because an empty channel track is not written and the chunks behind
    // it move up by one.
    std::vector<EventView> OnTrack(int track) const {
        std::vector<EventView> out;
        for (const auto& e : events)
            if (e.track == track) out.push_back(e);
        return out;
    }
    static bool IsMeta(const EventView& e, uint8_t type, std::string_view text) {
        return e.kind == SONG_KIND_META && e.status == type && e.data == Text(text);
    }
    static bool IsSysEx(const EventView& e, const Bytes& afterF0) {
        return e.kind == SONG_KIND_SYSEX && e.data == afterF0;
    }
    // The status is compared without its channel, which EventView holds separately. The packed
    // word has the status byte lowest, then the controller number in bits 8 to 15 and its value in
    // bits 16 to 23.
    static bool IsController(const EventView& e, int channel, int controller, int value) {
        return e.kind == SONG_KIND_CHANNEL && e.status == 0xB0 && e.channel == channel &&
               ((e.word >> 8) & 0xFF) == static_cast<uint32_t>(controller) &&
               ((e.word >> 16) & 0xFF) == static_cast<uint32_t>(value);
    }
    // The channel messages of a track as (status | channel, data1, data2).
    std::vector<std::array<int, 3>> ChannelMessages(int track) const {
        // The first number is the low byte of the word, so the channel is part of it: controller 7
        // on channel 3 begins with 0xB3. A program change has no second data byte and is expected
        // with 0 there.
        std::vector<std::array<int, 3>> out;
        for (const auto& e : OnTrack(track))
            if (e.kind == SONG_KIND_CHANNEL)
                out.push_back({static_cast<int>(e.word & 0xFF),
                               static_cast<int>((e.word >> 8) & 0xFF),
                               static_cast<int>((e.word >> 16) & 0xFF)});
        return out;
    }
    std::vector<Bytes> SysExOn(int track) const {
        std::vector<Bytes> out;
        for (const auto& e : OnTrack(track))
            if (e.kind == SONG_KIND_SYSEX) out.push_back(e.data);
        return out;
    }
    // The index counts from 0 and the written name from 1. The text comes from the core's current
    // part rows, so the expected name follows whatever voice the image selects at the time of the
    // call.
    std::string PartName(int p) const {
        return "P" + std::to_string(p + 1) + "-" +
               std::string(core.Parts().rows[static_cast<std::size_t>(p)].text);
    }

    Bytes bytes;
    SmfHeader header;
    std::vector<EventView> events;
};

// At 120 and 480 ticks per quarter a tick is 1041 microseconds. GM System On goes out at 0, XG
// System On 200 ms later at 192, and the part tracks start 48 ticks after that, at 240.
TEST_F(ExportTest, DefaultImageHasTheHeaderTheSystemOnsAndOnlyTrackNames) {
    Export();
    EXPECT_EQ(header.smfFormat, 1);
    EXPECT_EQ(header.division, 480);
    EXPECT_EQ(header.trackCount, 19);

    const auto t0 = OnTrack(0);
    ASSERT_EQ(t0.size(), 2u);
    EXPECT_EQ(t0[0].time, 0u);
    // A tempo event keeps its tag in the top byte of the word and the quarter in the lower 24
    // bits.
    EXPECT_EQ(t0[0].word, (uint32_t{SONG_WORD_TEMPO} << 24) | 500000u);
    // 240 + 16 part names + the A/D name, then 200 ms.
    EXPECT_TRUE(IsMeta(t0[1], kMetaMarker, "Ondrix End"));
    EXPECT_EQ(t0[1].time, 257u + 192u);

    for (int p = 0; p < 16; ++p) {
        const auto t = OnTrack(p + 1);
        ASSERT_EQ(t.size(), 1u) << p;
        EXPECT_TRUE(IsMeta(t[0], kMetaTrackName, PartName(p))) << p;
        // Names on different tracks still share one running clock that moves on a tick per name:
        // parts 1 to 16 take 240 to 255, which puts the A/D name at 256.
        EXPECT_EQ(t[0].time, 240u + static_cast<uint32_t>(p));
    }
    EXPECT_EQ(PartName(0), "P1-Grand Piano");
    EXPECT_EQ(PartName(9), "P10-STANDARD KIT");

    const auto system = OnTrack(17);
    ASSERT_EQ(system.size(), 3u);
    EXPECT_TRUE(IsMeta(system[0], kMetaTrackName, "System"));
    EXPECT_EQ(system[0].time, 0u);
    EXPECT_TRUE(IsSysEx(system[1], kGmSystemOn));
    EXPECT_EQ(system[1].time, 0u);
    EXPECT_TRUE(IsSysEx(system[2], kXgSystemOn));
    EXPECT_EQ(system[2].time, 192u);

    const auto ad = OnTrack(18);
    ASSERT_EQ(ad.size(), 1u);
    EXPECT_TRUE(IsMeta(ad[0], kMetaTrackName, "A To D"));
    EXPECT_EQ(ad[0].time, 256u);
}

class Mu50ExportTest : public ExportTest {
  protected:
    Mu50ExportTest() : ExportTest(1, MODEL_MU) {}
};

// A setting of 32 parts can be left over from another model. The export must ignore it here: 18
// chunks are track 0, 16 parts and the system track.
TEST_F(Mu50ExportTest, DefaultImageHasNoAdTrackAndOnly16Parts) {
    settings.parts = 1; // 32 parts are not offered outside the MU80
    Export();
    EXPECT_EQ(header.trackCount, 18);
    EXPECT_EQ(OnTrack(17).size(), 3u) << "the system track";
    EXPECT_TRUE(OnTrack(18).empty());
}

// The family is the same as in the fixture above, so it is the model that decides whether the A/D
// track exists.
class Sw60ExportTest : public ExportTest {
  protected:
    Sw60ExportTest() : ExportTest(1, MODEL_SW60) {}
};

TEST_F(Sw60ExportTest, DefaultImageHasTheAdTrack) {
    Export();
    EXPECT_EQ(header.trackCount, 19);
    const auto ad = OnTrack(18);
    ASSERT_EQ(ad.size(), 1u);
    EXPECT_TRUE(IsMeta(ad[0], kMetaTrackName, "A To D"));
}

TEST_F(ExportTest, FormatZeroIsOneTrack) {
    settings.format = 0;
    Export();
    EXPECT_EQ(header.smfFormat, 0);
    EXPECT_EQ(header.trackCount, 1);
    for (const auto& e : events) EXPECT_EQ(e.track, 0);
    // No track names for the parts: the system name, the two System Ons,
    // tempo and marker.
    EXPECT_EQ(events.size(), 5u);
    EXPECT_TRUE(IsSysEx(events[3], kXgSystemOn) || IsSysEx(events[2], kXgSystemOn));
}

// SetParam takes the value, the row and a part index from 0, so index 3 is part 4, found on track
// 4 with channel 3. Volume has a controller and goes out as 7; note shift has none and goes out as
// an XG parameter change whose middle address byte is the part index. Master volume belongs to no
// part and follows the two System Ons on the system track.
TEST_F(ExportTest, EditsOnlySendsWhatDiffersFromTheDefaults) {
    core.SetParam(90, kRowVolume, 3);       // volume of part 4
    core.SetParam(70, kRowMasterVolume, 0); // master volume
    core.SetParam(58, kRowNoteShift, 5);    // note shift of part 6
    Export();
    EXPECT_EQ(ChannelMessages(4), (std::vector<std::array<int, 3>>{{0xB3, 7, 90}}));
    EXPECT_EQ(SysExOn(6), (std::vector<Bytes>{{0x43, 0x10, 0x4C, 0x08, 0x05, 0x08, 58, 0xF7}}));
    const auto system = SysExOn(17);
    ASSERT_EQ(system.size(), 3u);
    EXPECT_EQ(system[2], (Bytes{0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 70, 0xF7}));
    // Index 5 belongs in this list although part 6 was edited, because its note shift is SysEx and
    // no channel message.
    for (int p : {0, 1, 2, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(ChannelMessages(p + 1).empty()) << p;
}

// This content writes values even where they equal the defaults, so an unedited image still yields
// 13 messages for each part. Bank select must come before the program change, as a device applies
// the bank only when the program arrives.
TEST_F(ExportTest, XfWritesEveryPartsBankProgramVolumePanAndExpression) {
    settings.content = CONTENT_XF;
    Export();
    for (int p = 0; p < 16; ++p) {
        const int ch = p;
        const bool drum = p == 9;
        const auto m = ChannelMessages(p + 1);
        ASSERT_GE(m.size(), 6u) << p;
        EXPECT_EQ(m[0], (std::array<int, 3>{0xB0 | ch, 0, drum ? 127 : 0})) << p;
        EXPECT_EQ(m[1], (std::array<int, 3>{0xB0 | ch, 32, 0})) << p;
        EXPECT_EQ(m[2], (std::array<int, 3>{0xC0 | ch, 0, 0})) << p;
        EXPECT_EQ(m[3], (std::array<int, 3>{0xB0 | ch, 7, 100})) << p;
        EXPECT_EQ(m[4], (std::array<int, 3>{0xB0 | ch, 10, drum ? 64 : 64})) << p;
        EXPECT_EQ(m[5], (std::array<int, 3>{0xB0 | ch, 11, 127})) << p;
        // then the sends, attack, release, resonance and cutoff
        const int sends[] = {91, 93, 94, 73, 72, 71, 74};
        // Reading on to index 12 is only valid with the exact count, hence the ASSERT before the
        // loop.
        ASSERT_EQ(m.size(), 13u) << p;
        for (int k = 0; k < 7; ++k) EXPECT_EQ(m[6 + static_cast<std::size_t>(k)][1], sends[k]) << p;
    }
    // The three effect types are sent even at their defaults.
    const auto system = SysExOn(17);
    // The two System Ons come first, then one change each for reverb, chorus and variation type,
    // with the two data bytes of a type in a single message.
    ASSERT_EQ(system.size(), 5u);
    EXPECT_EQ(system[2], (Bytes{0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7}));
    EXPECT_EQ(system[3], (Bytes{0x43, 0x10, 0x4C, 0x02, 0x01, 0x20, 0x41, 0x00, 0xF7}));
    EXPECT_EQ(system[4], (Bytes{0x43, 0x10, 0x4C, 0x02, 0x01, 0x40, 0x05, 0x00, 0xF7}));
}

// Controller 10 cannot express random, since its value 0 means far left. Pan value 0 is therefore
// sent as XG address 08 02 0E, and other values such as 20 use the controller.
TEST_F(ExportTest, RandomPanIsAnXgParameterChange) {
    core.SetParam(0, kRowPan, 2);  // random
    core.SetParam(20, kRowPan, 3); // left
    Export();
    EXPECT_TRUE(ChannelMessages(3).empty());
    EXPECT_EQ(SysExOn(3), (std::vector<Bytes>{{0x43, 0x10, 0x4C, 0x08, 0x02, 0x0E, 0x00, 0xF7}}));
    EXPECT_EQ(ChannelMessages(4), (std::vector<std::array<int, 3>>{{0xB3, 10, 20}}));
    EXPECT_TRUE(SysExOn(4).empty());
}

TEST_F(ExportTest, APitchBendRangeInControllerFormIsFollowedByRpnNull) {
    // The pitch control row acts on whichever source is selected here, so the source must be set
    // before SetParam. The stored value has its centre at 64: 76 stands for +12, and 12 is what
    // data entry sends.
    core.State().ctrlSource = SRC_BEND;
    core.SetParam(76, kRowPitchControl, 0); // +12
    Export();
    const auto t = OnTrack(1);
    ASSERT_EQ(t.size(), 6u);
    // Controllers 101 and 100 select the parameter, 6 sets it, and 127 in both deselects it.
    // Without the last two, a data entry message later in the song would change the bend range.
    // The order matters, so the five events are put on successive ticks.
    const std::array<int, 3> expected[] = {{101, 0}, {100, 0}, {6, 12}, {101, 127}, {100, 127}};
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_TRUE(IsController(t[k + 1], 0, expected[k][0], expected[k][1])) << k;
        EXPECT_EQ(t[k + 1].time, t[1].time + k) << k;
    }
}

// Selecting by NRPN leaves the parameter open just as an RPN does, so the part ends with the same
// two closing messages after its value of 80.
TEST_F(ExportTest, NrpnsBeforeTheEndOfAPartAreClosedByRpnNull) {
    core.SetParam(80, kRowVibratoRate, 1); // vibrato rate of part 2
    Export();
    const auto m = ChannelMessages(2);
    EXPECT_EQ(
        m, (std::vector<std::array<int, 3>>{
               {0xB1, 99, 1}, {0xB1, 98, 8}, {0xB1, 6, 80}, {0xB1, 101, 127}, {0xB1, 100, 127}}));
}

TEST_F(ExportTest, ADrumPartOnADrumSetupSendsItsChangedKeys) {
    // Part 10 plays drum setup 1 in the default image.
    core.State().drumSetup = 0;
    // Drum rows are edited through the selected setup and key, so both must be set before the two
    // SetParam calls.
    core.State().drumKey = 36;
    core.SetParam(33, kRowDrumLevel, 9);    // level: NRPN 26/36
    core.SetParam(1, kRowDrumKeyAssign, 9); // key assign: XG parameter change 30 24 08
    // Moving the selection off the edited key shows that the export looks through the keys of the
    // setup itself and does not rely on the key being selected.
    core.State().drumKey = 0;
    Export();
    // Level has an NRPN whose second byte is the key, 36. Key assign has none and goes out as a
    // parameter change, where 0x30 is the first drum setup and the key is the middle address byte.
    EXPECT_EQ(
        ChannelMessages(10),
        (std::vector<std::array<int, 3>>{
            {0xB9, 99, 26}, {0xB9, 98, 36}, {0xB9, 6, 33}, {0xB9, 101, 127}, {0xB9, 100, 127}}));
    EXPECT_EQ(SysExOn(10), (std::vector<Bytes>{{0x43, 0x10, 0x4C, 0x30, 36, 0x08, 1, 0xF7}}));
}

TEST_F(ExportTest, APartWhoseReceiveChannelIsOffGoesOnTheSystemTrack) {
    core.SetParam(32, kRowRcvChannel + 4, 4); // part 5: off
    core.SetParam(90, kRowVolume, 4);         // its volume: no channel to send it on
    core.SetParam(58, kRowNoteShift, 4);      // its note shift: an XG parameter change
    // Changing the receive channel affects how the part rows are shown, and PartName reads those
    // rows, so they are brought up to date before the export.
    core.RefreshParts();
    Export();
    // The track of channel 5 is left empty and not written: the system track
    // is the 17th chunk.
    EXPECT_EQ(header.trackCount, 18);
    // Part 6 would be on track 6, but with one chunk dropped before it everything from there on
    // sits one lower.
    EXPECT_TRUE(IsMeta(OnTrack(5)[0], kMetaTrackName, PartName(5)));
    const auto system = OnTrack(16);
    const auto name = std::find_if(system.begin(), system.end(), [&](const EventView& e) {
        return IsMeta(e, kMetaTrackName, PartName(4));
    });
    EXPECT_NE(name, system.end());
    const auto sysex = SysExOn(16);
    ASSERT_EQ(sysex.size(), 4u) << "GM, XG System On, receive channel, note shift";
    EXPECT_EQ(sysex[2], (Bytes{0x43, 0x10, 0x4C, 0x08, 0x04, 0x04, 32, 0xF7}));
    EXPECT_EQ(sysex[3], (Bytes{0x43, 0x10, 0x4C, 0x08, 0x04, 0x08, 58, 0xF7}));
    // The volume edit is lost by design of the format: a channel message needs a channel, and this
    // part has none.
    EXPECT_TRUE(ChannelMessages(16).empty());
}

TEST_F(ExportTest, SysexContentWith32PartsPutsTheBulkDumpsOnTheSystemTrack) {
    settings.content = CONTENT_SYSEX;
    settings.parts = 1;
    Export();
    EXPECT_EQ(header.trackCount, 35);
    const auto system = OnTrack(33);
    // The first three events are the track name and the two System Ons; the 394 dumps follow 24
    // ticks apart, which is 25 ms at this tempo.
    ASSERT_EQ(system.size(), 3u + 394u);
    for (std::size_t k = 3; k < system.size(); ++k) {
        ASSERT_EQ(system[k].kind, SONG_KIND_SYSEX) << k;
        EXPECT_EQ(system[k].data[0], 0x43);
        EXPECT_EQ(system[k].data[1], 0x00);
        EXPECT_EQ(system[k].data[2], 0x4C);
        EXPECT_EQ(system[k].time, 240u + 24u * static_cast<uint32_t>(k - 3)) << k;
    }
    // system, reverb at the start; drum setup 4 key 91 at the end
    EXPECT_EQ((Bytes{system[3].data.begin() + 3, system[3].data.begin() + 8}),
              (Bytes{0x00, 0x07, 0x00, 0x00, 0x00}));
    // After the maker and model bytes a dump gives its data size in two bytes, then its address:
    // 16 bytes here, at drum setup 4 (0x33), key 91.
    EXPECT_EQ((Bytes{system.back().data.begin() + 3, system.back().data.begin() + 8}),
              (Bytes{0x00, 0x10, 0x33, 91, 0x00}));
    for (int p = 0; p < 32; ++p) {
        const auto t = OnTrack(p + 1);
        ASSERT_EQ(t.size(), 2u) << p;
        EXPECT_TRUE(IsMeta(t[0], kMetaTrackName, PartName(p)));
        // The part tracks wait until the dumps are through: 240 + 394 * 24 = 9696 for part 1, then
        // one tick more for each part.
        EXPECT_EQ(t[0].time, 240u + 394u * 24u + static_cast<uint32_t>(p));
        // Parts 17-32 are on port B: FF 21 01 01; parts 1-16 on port A.
        EXPECT_EQ(t[1].kind, SONG_KIND_META);
        EXPECT_EQ(t[1].status, 0x21);
        EXPECT_EQ(t[1].data, Bytes{static_cast<uint8_t>(p < 16 ? 0 : 1)}) << p;
        EXPECT_EQ(t[1].time, t[0].time);
    }
    EXPECT_EQ(OnTrack(34).size(), 1u) << "the A/D track's name";
}

// A port event applies to a whole track. In format 0 both ports share one track, so none is
// written there, and 16-part files need none in either format.
TEST_F(ExportTest, OnlyThirtyTwoPartExportsCarryPortEvents) {
    for (const int parts : {0, 1}) {
        settings.parts = parts;
        for (int format : {0, 1}) {
            settings.format = format;
            Export();
            const auto portEvents =
                std::count_if(events.begin(), events.end(), [](const EventView& e) {
                    return e.kind == SONG_KIND_META && e.status == 0x21;
                });
            EXPECT_EQ(portEvents, parts == 1 && format == 1 ? 32 : 0) << parts << " " << format;
        }
    }
}

// The export walks through effect blocks, sources, keys and bands of its own accord, so each
// selection is set to an unusual value first to show that it is put back.
TEST_F(ExportTest, TheImageAndTheSelectionAreLeftAsTheyWere) {
    core.SetParam(0, kRowPan, 2);
    core.SetParam(1, kRowCtrlMessages, 0); // controller messages on
    core.State().effectBlock = FX_VARIATION;
    core.State().ctrlSource = SRC_AC2;
    core.State().drumKeyMode = 1;
    core.State().drumKey = 40;
    core.State().drumSetup = 0;
    core.State().eqBand = 3;
    core.State().scaleNote = 7;
    // A byte the send path would normalise: the bank LSB of no listed bank.
    core.WorkImage()[img::Part(6) + part::kBankLsb] = 125;
    core.RefreshParts();
    const ParamImage image = core.WorkImage();
    const EditState state = core.State();
    // The edits above may have sent messages; clearing them makes the later check count the export
    // alone.
    ClearSent();
    settings.content = CONTENT_XF;
    Export();
    EXPECT_EQ(core.WorkImage(), image);
    EXPECT_EQ(core.State().ctrlMessages, 1);
    EXPECT_EQ(core.State().effectBlock, state.effectBlock);
    EXPECT_EQ(core.State().ctrlSource, state.ctrlSource);
    EXPECT_EQ(core.State().drumKeyMode, 1);
    EXPECT_EQ(core.State().drumKey, 40);
    EXPECT_EQ(core.State().eqBand, 3);
    EXPECT_EQ(core.State().scaleNote, 7);
    EXPECT_EQ(core.State().freeElements, state.freeElements);
    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_EQ(Sent().Size(), 0u);
    // Gaps between messages become ticks in the file, so nothing waits on the clock and nothing
    // goes to a port.
    EXPECT_TRUE(clock.Waits().empty());
    EXPECT_FALSE(core.ExportRunning());
}

// ---- With a kept song ---------------------------------------------------------------

class KeptSongExportTest : public ExportTest {
  protected:
    KeptSongExportTest() { ports.a.SetOpen(false); }

    // Merges a format 1 file at 480 ticks per quarter: track 0 the meta
    // events, track 1 a note on channel 1 at `noteTime` and its note off.
    void MergeSong(uint32_t noteTime, std::vector<test::SmfBytes> meta = {}) {
        // The song's own track name is added to every file, which lets the header test show that
        // it is not carried over to track 0.
        meta.push_back(MetaEv(0, 0x03, {'t'}));
        const test::SmfBytes file =
            SmfBuilder(1, 480)
                .Track(meta)
                .Track({Ev(noteTime, {0x91, 60, 100}), Ev(120, {0x81, 60, 0})})
                .Build();
        MergeMidiFile(core, Files(), file, "SONG.MID");
        ASSERT_FALSE(list.keptSong.Empty());
    }
    // ASSERT needs a function returning void, so a missing note is reported with ADD_FAILURE and 0
    // is returned.
    uint32_t NoteOnTime() const {
        for (const auto& e : events)
            if (e.kind == SONG_KIND_CHANNEL && e.status == 0x90) return e.time;
        ADD_FAILURE() << "no note";
        return 0;
    }
};

TEST_F(KeptSongExportTest, ASongAtBarPosition0StartsOnTheFirstBarAfterTheEndMarker) {
    MergeSong(0);
    Export();
    EXPECT_EQ(NoteOnTime(), 1920u); // end marker at 449
    EXPECT_EQ(events.back().status, 0x80);
    EXPECT_EQ(events.back().time, 1920u + 120u);
}

// The song is moved by whole bars until it lies behind the end marker at 449. A note at 100 moves
// one bar to 1920 + 100 = 2020, while one at 2000 is already in the bar that starts at 1920 and
// stays.
TEST_F(KeptSongExportTest, ASongKeepsItsPositionInTheBar) {
    MergeSong(100);
    Export();
    EXPECT_EQ(NoteOnTime(), 2020u);
    MergeSong(2000); // position 80 in the second bar
    Export();
    EXPECT_EQ(NoteOnTime(), 2000u);
}

TEST_F(KeptSongExportTest, TheKeptTimeSignatureSetsTheBarAndIsWrittenInTheHeader) {
    // The events are given in another order than the one expected below, so the export writes the
    // kept ones in a fixed order of its own.
    MergeSong(0, {MetaEv(0, 0x58, {3, 2, 24, 8}), MetaEv(0, 0x02, {'(', 'c', ')'}),
                  MetaEv(0, 0x54, {96, 0, 0, 0, 0}), MetaEv(0, 0x59, {2, 0})});
    Export();
    // Three quarters of 480 make a bar of 1440, the first bar line after the marker.
    EXPECT_EQ(NoteOnTime(), 1440u);
    const auto t0 = OnTrack(0);
    ASSERT_EQ(t0.size(), 6u);
    EXPECT_EQ(t0[1].status, 0x54); // SMPTE offset, copyright, time and key signature
    EXPECT_EQ(t0[2].status, 0x02);
    EXPECT_EQ(t0[3].status, 0x58);
    EXPECT_EQ(t0[3].data, (Bytes{3, 2, 24, 8}));
    EXPECT_EQ(t0[4].status, 0x59);
    EXPECT_TRUE(IsMeta(t0[5], kMetaMarker, "Ondrix End"));
}

TEST_F(KeptSongExportTest, TheFilesTracksCarryTheirChannelsParts) {
    MergeSong(0);
    Export();
    // The file had 2 tracks; channel 1 used track 1, so part 2 joins the note
    // there; channel 0 gets track 2, channel 2 track 3, ... the system track 17.
    EXPECT_EQ(header.trackCount, 19);
    const auto t1 = OnTrack(1);
    ASSERT_EQ(t1.size(), 3u);
    EXPECT_TRUE(IsMeta(t1[0], kMetaTrackName, PartName(1)));
    EXPECT_TRUE(IsMeta(OnTrack(2)[0], kMetaTrackName, PartName(0)));
    EXPECT_TRUE(IsMeta(OnTrack(3)[0], kMetaTrackName, PartName(2)));
    EXPECT_TRUE(IsMeta(OnTrack(17)[0], kMetaTrackName, "System"));
    // The tracks handed out to new channels must not be written back, or the next export would
    // take them for tracks of the merged file.
    EXPECT_EQ(list.channelTrackMap[0], kNoTrack) << "the map stays the merged file's";
    EXPECT_EQ(list.channelTrackMap[1], 1);
}

TEST_F(KeptSongExportTest, ExportingAgainGivesTheSameFile) {
    MergeSong(100);
    Export();
    const Bytes first = bytes;
    Export();
    EXPECT_EQ(bytes, first);
    // The kept song must not stay chained behind events that belong to the export.
    EXPECT_EQ(list.keptSong.head->prevEvent, nullptr);
}

TEST_F(KeptSongExportTest, AMergedFileSetsTheTempoAndTheDivision) {
    // The tempo bytes 09 27 C0 are 600000, and 600000 / 96 gives a tick of 6250 microseconds. No
    // setting is touched in this test, so the format 0 in the header also comes from the merge.
    const test::SmfBytes file =
        SmfBuilder(0, 96)
            .Track({MetaEv(0, 0x51, {0x09, 0x27, 0xC0}), Ev(0, {0x90, 1, 1}), Ev(96, {0x80, 1, 0})})
            .Build();
    MergeMidiFile(core, Files(), file, "SONG.MID");
    Export();
    EXPECT_EQ(header.smfFormat, 0);
    EXPECT_EQ(header.division, 96);
    EXPECT_EQ(events[0].word, (uint32_t{SONG_WORD_TEMPO} << 24) | 600000u);
    // u = 6250: XG System On at 32 ticks; 16 part events at 1 tick... no names in format 0.
    const auto xgOn = std::find_if(events.begin(), events.end(),
                                   [&](const EventView& e) { return IsSysEx(e, kXgSystemOn); });
    ASSERT_NE(xgOn, events.end());
    // 200000 / 6250 = 32, the same 200 ms that take 192 ticks in the default image.
    EXPECT_EQ(xgOn->time, 32u);
}

} // namespace
} // namespace ondrix
