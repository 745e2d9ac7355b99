// SPDX-License-Identifier: GPL-3.0-or-later
// The player over Play Midi: where the song is on an injected clock, pause
// and resume, stop, back to the start, and the end of the song, with the
// real playback library and a timer whose calls the test makes.

#include "files/SongTransport.h"

#include "ManualPlaybackTimer.h"
#include "files/SongTestSupport.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;

class NoPlaybackErrors final : public PlaybackErrorSink {
  public:
    void ShowPlaybackError(std::string_view, std::string_view) override { ++shown; }
    int shown = 0;
};

class SongTransportTest : public CoreFixture, public MidiFileState {
  protected:
    SongTransportTest() {
        list.header.division = 480;
        list.StartList(ExportPoolLimits());
        // Four notes, a half note apart (960 ticks, about a second at 120).
        for (uint8_t k = 0; k < 4; ++k) {
            list.AddChannelEvent(960u * k, 0, 0x90, static_cast<uint8_t>(60 + k), 100, 0);
            list.AddChannelEvent(960u * k + 480, 0, 0x80, static_cast<uint8_t>(60 + k), 0, 0);
        }
        list.keptSong = list.TakeList();
        settings.tempo = 120.0; // 1041 us a tick
    }

    // The notes on sent to port A since the last call.
    std::vector<int> NotesOn() {
        std::vector<int> out;
        const auto& m = Sent().Messages();
        for (std::size_t i = seen_; i < m.size(); ++i)
            if (m[i].port == OutPort::A && m[i].bytes.size() == 3 && m[i].bytes[0] == 0x90)
                out.push_back(m[i].bytes[1]);
        seen_ = m.size();
        return out;
    }
    std::string Shown() {
        const TransportView v = transport.View();
        return TransportText(v.position) + " / " + TransportText(v.length);
    }

    ManualPlaybackTimer timer;
    NoPlaybackErrors errors;
    PlaybackControl playback{core, timer, errors};
    SongTransport transport{playback, Files(), [this] { return clock.Now(); }};
    std::size_t seen_ = 0;
};

TEST_F(SongTransportTest, ThePositionFollowsThePlayedTimeInBarsBeatsAndSeconds) {
    EXPECT_EQ(Shown(), "1:1 0:00 / 2:4 0:03");
    transport.Play();
    EXPECT_EQ(transport.View().state, TransportState::Playing);
    clock.Advance(kPlaybackLead + 1100ms); // past the second note (960 ticks = 0.999 s)
    EXPECT_EQ(Shown(), "1:3 0:01 / 2:4 0:03");
    clock.Advance(1000ms);
    EXPECT_EQ(transport.View().position.bar, 2u);
    EXPECT_EQ(transport.View().position.beat, 1u);
    EXPECT_EQ(errors.shown, 0);
}

TEST_F(SongTransportTest, PauseSilencesAndKeepsThePlaceThatPlayResumesFrom) {
    transport.Play();
    timer.Tick(timer.Last(), 40 + 200); // the lead, then a second: two notes on
    EXPECT_EQ(NotesOn(), (std::vector<int>{60, 61}));
    clock.Advance(kPlaybackLead + 1200ms);
    transport.Pause();
    EXPECT_EQ(transport.View().state, TransportState::Paused);
    EXPECT_FALSE(playback.Playing());
    EXPECT_EQ(transport.View().position.tick, 1152u); // 1.2 s of 1041 us ticks
    clock.Advance(5s);                                // paused: the place stays
    EXPECT_EQ(transport.View().position.tick, 1152u);

    // Resumed at the next event, the second note's end (tick 1440): the
    // third note follows half a second later.
    transport.PlayPause();
    EXPECT_EQ(transport.View().state, TransportState::Playing);
    timer.Tick(timer.Last(), 40 + 99);
    EXPECT_TRUE(NotesOn().empty());
    timer.Tick(timer.Last(), 2);
    EXPECT_EQ(NotesOn(), (std::vector<int>{62}));
    clock.Advance(kPlaybackLead);
    EXPECT_EQ(transport.View().position.tick, 1440u);
}

TEST_F(SongTransportTest, StopAndBackToStartAndTheEndOfTheSong) {
    transport.Play();
    clock.Advance(kPlaybackLead + 1500ms);
    transport.ToStart(); // playing: plays on from the start
    timer.Tick(timer.Last(), 40);
    EXPECT_EQ(NotesOn(), (std::vector<int>{60}));
    EXPECT_EQ(timer.starts.size(), 2u);

    transport.Stop();
    EXPECT_EQ(transport.View().state, TransportState::Stopped);
    EXPECT_EQ(transport.View().position.tick, 0u);
    EXPECT_FALSE(transport.Update());

    transport.Play();
    timer.Tick(timer.Last(), 2000); // to the end
    EXPECT_FALSE(transport.Update());
    EXPECT_EQ(transport.View().state, TransportState::Stopped);
    EXPECT_EQ(transport.View().position.tick, 0u);

    list.keptSong = KeptSong{}; // Clear Midi: nothing to play
    transport.Play();
    EXPECT_FALSE(transport.View().hasSong);
    EXPECT_EQ(transport.View().state, TransportState::Stopped);
}

} // namespace
} // namespace ondrix::test
