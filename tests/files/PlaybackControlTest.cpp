// SPDX-License-Identifier: GPL-3.0-or-later
// Play Midi and Stop Midi on the editor core, with the real playback library
// and a timer whose calls the test makes.

#include "files/PlaybackControl.h"

#include "ManualPlaybackTimer.h"
#include "files/SongList.h"
#include "files/SongTestSupport.h"
#include "model/BindingTable.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace ondrix::test {
namespace {

// Plays kept songs through a timer that moves only when a test ticks it, so the moment of a
// message becomes a count of calls. The fixture joins a song list, that timer, an error recorder
// and the playback control on one core. A test keeps a song, starts it, ticks the timer, and
// compares what reached the ports and whether the timer period requests are back at their earlier
// count. The song has to be kept before PlayMidi, and TakeList uses up the list's pools. The last
// test runs on the real multimedia timer instead.
class RecordingPlaybackErrors final : public PlaybackErrorSink {
  public:
    // Both views are copied into one string, because they need not outlive the call. The caption
    // goes first, so the expected entries read "Midi Error: " followed by the text.
    void ShowPlaybackError(std::string_view text, std::string_view caption) override {
        shown.push_back(std::string(caption) + ": " + std::string(text));
    }
    std::vector<std::string> shown;
};

// A quarter lasts 60,000,000 / tempo microseconds and a tick is that divided by the division, both
// cut down to whole numbers: 500000 / 480 = 1041.67 gives 1041. Since the tick comes from the
// quarter already cut down, rounding in either step would change the expected values.
TEST(PlaybackTempoTest, QuarterAndTickLengths) {
    struct Row {
        double tempo;
        uint32_t division;
        uint32_t quarter;
        uint32_t tick;
    };
    // The last three rows are the edges. Tempo 3 would need 20,000,000 us and is held at 16777215,
    // the largest 24-bit number; 16777215 / 480 then gives 34952. Zero and negative tempos, which
    // have no usable quarter, play as 120.
    const Row rows[] = {
        {120.0f, 480, 500000, 1041},  {100.0f, 480, 600000, 1250},  {250.0f, 96, 240000, 2500},
        {10.0f, 1, 6000000, 6000000}, {123.45f, 480, 486026, 1012}, {3.0f, 480, 16777215, 34952},
        {0.0f, 480, 500000, 1041},    {-5.0f, 480, 500000, 1041},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tempo);
        EXPECT_EQ(QuarterLength(r.tempo), r.quarter);
        EXPECT_EQ(TickLength(QuarterLength(r.tempo), r.division), r.tick);
    }
}

class PlaybackControlTest : public CoreFixture {
  protected:
    PlaybackControlTest() {
        // The tests compare with this count instead of zero, so requests made before the fixture
        // existed do not matter.
        periodsBefore = timePeriodRequests();
        // Without pools the list refuses every event, so this must come before the first
        // KeepOneNote.
        songs.StartList(ExportPoolLimits());
    }

    // Keeps a song of one note: on at 0, off at 480.
    void KeepOneNote() {
        songs.AddChannelEvent(0, 0, 0x90, 0x3C, 0x64, 0);
        songs.AddChannelEvent(480, 0, 0x80, 0x3C, 0x40, 0);
        // TakeList hands the pools over with the records, which leaves the list without any. A
        // second KeepOneNote in the same test would need another StartList first.
        songs.keptSong = songs.TakeList();
    }

    // Filters by port but keeps the sending order within it. The order between A and B is lost
    // here; a test that needs it reads Sent() by index.
    std::vector<Bytes> SentOn(OutPort port) const {
        std::vector<Bytes> out;
        for (const RecordedMessage& m : Sent().Messages()) {
            if (m.port == port) out.push_back(m.bytes);
        }
        return out;
    }

    // The 48 silencing messages of one port: what every stop sends on A, then on B.
    static std::vector<Bytes> Silencing() {
        std::vector<Bytes> out;
        for (int channel = 0; channel < 16; ++channel) {
            for (int controller : {0x78, 0x79, 0x7B})
                out.push_back(B({0xB0 + channel, controller, 0}));
        }
        return out;
    }

    // The order of these members matters, as they are destroyed from the last to the first: songs
    // refers to sink, and playback ends its timer when it goes, so timer and playErrors have to be
    // declared before it.
    RecordingSink sink;
    SongList songs{sink};
    ManualPlaybackTimer timer;
    RecordingPlaybackErrors playErrors;
    PlaybackControl playback{core, timer, playErrors};
    unsigned int periodsBefore = 0;
};

// Three messages for each of 16 channels make 48 rows, and channel c starts at row 3c. Row 47 is
// therefore the third controller of channel 15. The literals are written out here so that a slip
// in the helper's loops cannot pass unnoticed in the tests that use it.
TEST_F(PlaybackControlTest, SilencingRowsAreTheThreeControllersPerChannel) {
    // The table the other tests compare with, checked at its corners.
    const auto rows = Silencing();
    ASSERT_EQ(rows.size(), 48u);
    EXPECT_EQ(rows[0], B({0xB0, 120, 0}));
    EXPECT_EQ(rows[1], B({0xB0, 121, 0}));
    EXPECT_EQ(rows[2], B({0xB0, 123, 0}));
    EXPECT_EQ(rows[3], B({0xB1, 120, 0}));
    EXPECT_EQ(rows[47], B({0xBF, 123, 0}));
}

TEST_F(PlaybackControlTest, PlaysTheKeptSongOnPortAAndEndsByItself) {
    KeepOneNote();
    playback.PlayMidi(songs, 120.0f);
    ASSERT_EQ(timer.starts.size(), 1u);
    EXPECT_EQ(timer.starts[0].periodMs, 5u);
    EXPECT_EQ(timer.starts[0].resolutionMs, 1u);
    EXPECT_EQ(playback.TimerId(), timer.Last());
    // No step here sets a division, so 480 is what the list's header already holds. With 480 ticks
    // to the quarter, the note-off at tick 480 falls one quarter after the note-on.
    EXPECT_EQ(playback.DivisionCopy(), 480u);
    EXPECT_EQ(playback.QuarterLengthMicros(), 500000u);
    EXPECT_EQ(playback.TickLengthMicros(), 1041u);

    // With a 5 ms period the song's tick 0 falls at call 40, which is 200 ms after the start. 39
    // calls must therefore send nothing.
    timer.Tick(timer.Last(), 39);
    EXPECT_EQ(Sent().Size(), 0u);
    timer.Tick(timer.Last(), 1);
    EXPECT_EQ(SentOn(OutPort::A), (std::vector<Bytes>{B({0x90, 0x3C, 0x64})}));
    // The note-off is due 480 x 1041 = 499680 us after the note-on, at 699680 us. Call 139 stands
    // at 695000 us and call 140 at 700000 us, so 100 more calls just reach it.
    timer.Tick(timer.Last(), 100);
    EXPECT_EQ(SentOn(OutPort::A),
              (std::vector<Bytes>{B({0x90, 0x3C, 0x64}), B({0x80, 0x3C, 0x40})}));
    EXPECT_TRUE(playback.Playing());

    // The end takes one call more than the last message: after call 140 the control still reports
    // playing, and call 141 ends the playback and gives the period request back.
    timer.Tick(timer.Last(), 1);
    EXPECT_FALSE(playback.Playing());
    EXPECT_EQ(timePeriodRequests(), periodsBefore);
    EXPECT_TRUE(SentOn(OutPort::B).empty());
    EXPECT_TRUE(playErrors.shown.empty());
}

TEST_F(PlaybackControlTest, TempoSettingSetsTheTickLength) {
    KeepOneNote();
    playback.PlayMidi(songs, 100.0f); // 1250 us per tick: the note-off at 800000 us
    // 200000 us of lead and 480 x 1250 = 600000 us make exactly 160 calls of 5 ms, so the message
    // must be missing at call 159 and there at call 160.
    timer.Tick(timer.Last(), 159);
    EXPECT_EQ(Sent().Size(), 1u);
    timer.Tick(timer.Last(), 1);
    EXPECT_EQ(Sent().Size(), 2u);
}

TEST_F(PlaybackControlTest, StopBeforeAnyPlaySendsNothing) {
    playback.StopMidi();
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(playback.TimerId(), 0u);
}

TEST_F(PlaybackControlTest, PlayDoesNothingWithoutAnOpenPortAOrAKeptSong) {
    struct Case {
        const char* what;
        bool portAttached;
        bool portOpen;
        bool keptSong;
    };
    // The case without a kept song has to stay last. KeepOneNote runs once, for the first case,
    // and the second case reuses its song; once the song is dropped the list has no pools left to
    // build another.
    const Case cases[] = {
        {"port A closed", true, false, true},
        {"no port A", false, true, true},
        {"no kept song", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.keptSong && songs.keptSong.Empty()) KeepOneNote();
        if (!c.keptSong) songs.keptSong = KeptSong{};
        ports.a.SetOpen(c.portOpen);
        core.SetOutPort(OutPort::A, c.portAttached ? &ports.a : nullptr);

        playback.PlayMidi(songs, 120.0f);
        playback.StopMidi(); // never armed: nothing to silence
        EXPECT_TRUE(timer.starts.empty());
        EXPECT_EQ(Sent().Size(), 0u);
        EXPECT_TRUE(playErrors.shown.empty());
    }
}

TEST_F(PlaybackControlTest, DivisionBelowOneSaysSoAndPlaysNothing) {
    KeepOneNote();
    // The division is read from the list's header when playing starts, not from the kept records,
    // so changing it after the song was taken still counts.
    songs.header.division = 0;
    playback.PlayMidi(songs, 120.0f);
    EXPECT_EQ(playErrors.shown, (std::vector<std::string>{"Midi Error: Unable to Initialise DLL"}));
    EXPECT_TRUE(timer.starts.empty());
    EXPECT_EQ(timePeriodRequests(), periodsBefore);
}

TEST_F(PlaybackControlTest, StopWaitsForTheCleanUpThenSilencesBothPorts) {
    KeepOneNote();
    // A value that differs from the initial table, so that the comparison after the stop proves a
    // reset and not just an untouched table.
    core.State().ctrlTestValues[3][0] = 99;
    playback.PlayMidi(songs, 120.0f);
    timer.Tick(timer.Last(), 40);
    // Drops the lines logged so far, so that the redraw expected below can only come from the
    // stop.
    hooks.lines.clear();

    playback.StopMidi();
    // The test ticks nothing between StopMidi and these checks: when the call returns, the timer
    // is already gone and its period request given back.
    EXPECT_TRUE(ManualPlaybackTimer::Gone(timer.Last()));
    EXPECT_EQ(timePeriodRequests(), periodsBefore);
    std::vector<Bytes> onA = {B({0x90, 0x3C, 0x64})};
    for (const Bytes& m : Silencing()) onA.push_back(m);
    EXPECT_EQ(SentOn(OutPort::A), onA);
    EXPECT_EQ(SentOn(OutPort::B), Silencing());
    // Index 0 is the note-on, so A's silencing fills 1 to 48 and B's 49 to 96, 97 messages in all.
    EXPECT_EQ(Sent()[1].port, OutPort::A); // A's 48 first, then B's
    EXPECT_EQ(Sent()[49].port, OutPort::B);
    EXPECT_EQ(core.State().ctrlTestValues, InitialCtrlTestValues());
    EXPECT_EQ(hooks.lines, (std::vector<std::string>{"redraw 310"}));

    timer.Tick(timer.Last(), 200); // a stopped timer makes no more calls
    EXPECT_EQ(Sent().Size(), 97u);
}

TEST_F(PlaybackControlTest, EveryStopAfterTheFirstPlaySilencesAgain) {
    KeepOneNote();
    playback.PlayMidi(songs, 120.0f);
    // Call 141 already ends this song; 200 leaves a margin.
    timer.Tick(timer.Last(), 200); // the song ends by itself
    ASSERT_FALSE(playback.Playing());
    ClearSent();
    playback.StopMidi();
    playback.StopMidi();
    // Two stops of 48 messages each. A stop silences even when nothing is playing any more, as
    // long as there was a playback before.
    EXPECT_EQ(SentOn(OutPort::A).size(), 96u);
    EXPECT_EQ(SentOn(OutPort::B).size(), 96u);
}

TEST_F(PlaybackControlTest, PlayTwiceInARowEndsTheFirstPlaybackBeforeArmingAgain) {
    KeepOneNote();
    playback.PlayMidi(songs, 120.0f);
    timer.Tick(timer.Last(), 45);
    const unsigned int first = timer.Last();

    playback.PlayMidi(songs, 120.0f);
    ASSERT_EQ(timer.starts.size(), 2u);
    EXPECT_TRUE(timer.starts[1].othersGone); // one timer at a time
    EXPECT_TRUE(ManualPlaybackTimer::Gone(first));
    // The second PlayMidi runs a full stop first, so the 96 silencing messages are sent before the
    // new timer starts. They take indices 1 to 96, which puts the second playback's note-on at 97.
    EXPECT_EQ(Sent().Size(), 1u + 96u); // the first note, then the silencing

    timer.Tick(timer.Last(), 40); // the second plays from the song's start
    EXPECT_EQ(Sent().Size(), 98u);
    EXPECT_EQ(SentBytes(97), B({0x90, 0x3C, 0x64}));
    EXPECT_TRUE(playErrors.shown.empty());
}

TEST_F(PlaybackControlTest, PortAClosedUnderARunningPlaybackIsNotSentTo) {
    KeepOneNote();
    playback.PlayMidi(songs, 120.0f);
    // One call before the note-on, so both of the song's messages are still to come when the port
    // closes. The 200 calls that follow pass the moments of both.
    timer.Tick(timer.Last(), 39);
    ports.a.SetOpen(false);
    const int callsBefore = ports.a.SendCalls();
    timer.Tick(timer.Last(), 200);
    EXPECT_EQ(ports.a.SendCalls(), callsBefore);
}

TEST_F(PlaybackControlTest, TimerThatStoppedCallingIsKilledAndTheLibraryCleanedUp) {
    KeepOneNote();
    playback.PlayMidi(songs, 120.0f);
    timer.Tick(timer.Last(), 40);
    // A frozen timer makes no more calls, so the clean-up a stop waits for cannot come from one.
    // The stop has to kill the timer itself and still give the period request back.
    timer.frozen = true;
    playback.StopMidi();
    EXPECT_EQ(timer.kills, 1);
    EXPECT_TRUE(ManualPlaybackTimer::Gone(timer.Last()));
    EXPECT_EQ(timePeriodRequests(), periodsBefore);

    timer.frozen = false;
    ClearSent();
    playback.PlayMidi(songs, 120.0f); // the library is free to arm again
    timer.Tick(timer.Last(), 40);
    EXPECT_EQ(SentOn(OutPort::A).back(), B({0x90, 0x3C, 0x64}));
    EXPECT_TRUE(playErrors.shown.empty());
}

TEST_F(PlaybackControlTest, TimerThatCannotStartSaysSoAndLeavesTheLibraryFree) {
    KeepOneNote();
    timer.refuseStart = true;
    playback.PlayMidi(songs, 120.0f);
    EXPECT_EQ(playErrors.shown, (std::vector<std::string>{"Midi Error: Unable to Initialise DLL"}));
    // The failed start must undo what arming had done: no period request stays open and the timer
    // id stays 0. The second PlayMidi shows that the library can be armed again.
    EXPECT_EQ(timePeriodRequests(), periodsBefore);
    EXPECT_EQ(playback.TimerId(), 0u);

    timer.refuseStart = false;
    playback.PlayMidi(songs, 120.0f);
    timer.Tick(timer.Last(), 40);
    EXPECT_EQ(SentOn(OutPort::A), (std::vector<Bytes>{B({0x90, 0x3C, 0x64})}));
}

TEST_F(PlaybackControlTest, DestroyingTheControlEndsItsPlaybackWithoutSilencing) {
    KeepOneNote();
    // A control of its own, so that the test can destroy it while the core and the timer live on.
    // The fixture's control stays idle.
    auto control = std::make_unique<PlaybackControl>(core, timer, playErrors);
    control->PlayMidi(songs, 120.0f);
    timer.Tick(timer.Last(), 40);
    control.reset();
    EXPECT_TRUE(ManualPlaybackTimer::Gone(timer.Last()));
    EXPECT_EQ(timePeriodRequests(), periodsBefore);
    // The one message is the note-on from call 40. Unlike StopMidi, the destructor adds no
    // silencing.
    EXPECT_EQ(Sent().Size(), 1u);
}

// A port that holds messages until their moment, as a JACK port does: what
// it is handed and with which due time (0: handed plainly).
class HoldingPort final : public MidiOutPort {
  public:
    // A due time of 0 marks a message that came through the plain calls, which pass 0 on to the
    // timed ones. Both ways end up in one list, in the order of handing over.
    struct Handed {
        Bytes bytes;
        uint64_t due;
        friend bool operator==(const Handed&, const Handed&) = default;
    };
    bool IsOpen() const override { return true; }
    bool TakesDueTimes() const override { return true; }
    int SendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        return SendShortAt(status, data1, data2, 0);
    }
    int SendShortAt(uint8_t status, uint8_t data1, uint8_t data2, uint64_t due) override {
        handed.push_back({B({status, data1, data2}), due});
        return kMidiOk;
    }
    int SendLong(std::span<const uint8_t> message) override { return SendLongAt(message, 0); }
    int SendLongAt(std::span<const uint8_t> message, uint64_t due) override {
        handed.push_back({Bytes(message.begin(), message.end()), due});
        return kMidiOk;
    }
    std::vector<Handed> handed;
};

TEST_F(PlaybackControlTest, APortThatHoldsMessagesGetsTheWholeSongAheadWithItsMoments) {
    // A System Exclusive message between two notes of the same moment: on a
    // port that holds messages it goes ahead with its due time like the
    // notes, so it holds none of them back.
    const Bytes xgOn = B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    songs.AddChannelEvent(0, 0, 0x90, 0x3C, 0x64, 0);
    // The list takes the bytes after F0, so the first one is left out. The port is still expected
    // to get the full message with F0 in front.
    songs.AddSysExEvent(0, 0, Bytes(xgOn.begin() + 1, xgOn.end()), 0);
    songs.AddChannelEvent(0, 0, 0x90, 0x40, 0x64, 0);
    songs.AddChannelEvent(480, 0, 0x80, 0x3C, 0x40, 0);
    songs.keptSong = songs.TakeList();
    HoldingPort holding;
    core.SetOutPort(OutPort::A, &holding);
    playback.PlayMidi(songs, 120.0f);

    timer.Tick(timer.Last(), 38); // two calls before the first moment (call 40)
    ASSERT_EQ(holding.handed.size(), 3u);
    EXPECT_EQ(holding.handed[0].bytes, B({0x90, 0x3C, 0x64}));
    EXPECT_EQ(holding.handed[1].bytes, xgOn);
    EXPECT_EQ(holding.handed[2].bytes, B({0x90, 0x40, 0x64}));
    EXPECT_NE(holding.handed[0].due, 0u);
    EXPECT_EQ(holding.handed[1].due, holding.handed[0].due);
    EXPECT_EQ(holding.handed[2].due, holding.handed[0].due);
    // The note-off belongs to call 140 and is handed over two calls early, at 138: 690000 us plus
    // two periods reaches its moment at 699680 us, while 137 calls would fall short of it.
    timer.Tick(timer.Last(), 100); // the note-off, 480 x 1041 us later, two calls ahead
    ASSERT_EQ(holding.handed.size(), 4u);
    EXPECT_EQ(holding.handed[3].bytes, B({0x80, 0x3C, 0x40}));
    EXPECT_NE(holding.handed[3].due, 0u);
    EXPECT_TRUE(playErrors.shown.empty());
}

TEST_F(PlaybackControlTest, PlaysOnTheMultimediaTimer) {
    songs.AddChannelEvent(0, 0, 0x90, 0x3C, 0x64, 0);
    songs.AddSysExEvent(2, 0, std::vector<uint8_t>{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7},
                        0);
    songs.AddChannelEvent(4, 0, 0x80, 0x3C, 0x40, 0);
    songs.keptSong = songs.TakeList();
    MmPlaybackTimer mmTimer;
    // Declared after the timer, so it is destroyed first and can still end its playback on a
    // living timer.
    PlaybackControl control(core, mmTimer, playErrors);

    control.PlayMidi(songs, 120.0f);
    ASSERT_NE(control.TimerId(), 0u);
    // Waits for the playback to end before anything is compared, since the calls come from the
    // timer here and not from the test. 200 ms of lead and 4 x 1041 us of song make up the time;
    // the large limit only matters when the end does not come.
    ASSERT_TRUE(mmTimer.WaitEnd(control.TimerId(), 20'000)); // about 0.2 s
    EXPECT_FALSE(control.Playing());
    EXPECT_EQ(SentOn(OutPort::A),
              (std::vector<Bytes>{B({0x90, 0x3C, 0x64}),
                                  B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}),
                                  B({0x80, 0x3C, 0x40})}));
    control.StopMidi();
    EXPECT_EQ(Sent().Size(), 3u + 96u);
}

} // namespace
} // namespace ondrix::test
