// SPDX-License-Identifier: GPL-3.0-or-later
// The playback library on a real 5 ms timer, as the editor runs it: the song
// comes out in order, and the timer is gone once the song has ended or the
// playback was stopped.

#include "FakePort.h"
#include "files/SongList.h"
#include "files/SongTestSupport.h"
#include "playiface/MmTimer.h"
#include "seqplay/SeqPlay.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace ondrix::test {
namespace {

// Generous: the song lasts about 0.3 s; this only keeps a broken build from hanging.
constexpr unsigned int kEndWaitMs = 20'000;

class PlaybackTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        periodsBefore_ = timePeriodRequests();
        song_.StartList(ExportPoolLimits());
        // Twenty notes 10 ticks apart, an XG System On among them, and a tempo
        // change half-way that halves the tick length.
        for (uint8_t i = 0; i < 20; ++i) {
            const uint32_t time = 10u * i;
            if (i == 10)
                song_.AddMetaEvent(time, 0, 0x51, std::vector<uint8_t>{0x00, 0x75, 0x30}, 0);
            if (i == 5) song_.AddSysExEvent(time, 0, xgOn_, 0);
            song_.AddChannelEvent(time, 0, 0x90, static_cast<uint8_t>(0x30 + i), 0x40, 0);
        }
    }

    unsigned int Play() {
        EXPECT_EQ(SEQPLAY_OK, _InitSeqPlay(&handle_, &tickLength_, &division_, song_.Head()));
        const unsigned int id = timeSetEvent(5, 1, &PLAYEVENT, 0, TIME_PERIODIC);
        EXPECT_NE(0u, id);
        return id;
    }

    std::vector<SentMessage> WholeSong() const {
        std::vector<SentMessage> song;
        for (uint32_t i = 0; i < 20; ++i) {
            if (i == 5)
                song.push_back(Long(0, {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
            song.push_back(Short(0, 0x400090u | (0x30u + i) << 8));
        }
        return song;
    }

    const std::vector<uint8_t> xgOn_ = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    RecordingSink sink_;
    SongList song_{sink_};
    FakePort fake_;
    MidiOutHandleVar handle_{fake_.Port()};
    SeqTickLength tickLength_{1000}; // 10 ms per 10 ticks, 5 ms after the tempo change
    uint32_t division_ = 60;         // 30000 us per quarter / 60 = 500 us per tick
    unsigned int periodsBefore_ = 0;
};

TEST_F(PlaybackTimerTest, PlaysTheSongInOrderAndTheTimerEndsWithIt) {
    const unsigned int id = Play();
    ASSERT_EQ(timeWaitEventEnd(id, kEndWaitMs), TIMERR_NOERROR);

    EXPECT_EQ(fake_.Sent(), WholeSong());
    EXPECT_EQ(tickLength_.load(), 500u);
    EXPECT_EQ(timeKillEvent(id), static_cast<unsigned int>(TIMERR_NOCANDO)); // nothing left to kill
    EXPECT_EQ(timePeriodRequests(), periodsBefore_);
    // Clean-up is complete: the library can be armed again at once.
    const unsigned int again = Play();
    ASSERT_EQ(timeWaitEventEnd(again, kEndWaitMs), TIMERR_NOERROR);
    EXPECT_EQ(fake_.Sent().size(), 2 * WholeSong().size());
}

TEST_F(PlaybackTimerTest, StoppedPlaybackEndsItsTimerAndSendsNothingMore) {
    const unsigned int id = Play();
    // Until the first note is out (or the timer has ended, which fails below).
    while (fake_.Sent().empty() && timeWaitEventEnd(id, 1) != TIMERR_NOERROR) {
    }
    _StopSeqPlay();
    ASSERT_EQ(timeWaitEventEnd(id, kEndWaitMs), TIMERR_NOERROR);

    const std::vector<SentMessage> sent = fake_.Sent();
    const std::vector<SentMessage> whole = WholeSong();
    ASSERT_LE(sent.size(), whole.size());
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), whole.begin())); // a prefix, in order
    EXPECT_EQ(timePeriodRequests(), periodsBefore_);
    EXPECT_EQ(fake_.Sent().size(), sent.size()); // nothing after the timer ended
}

} // namespace
} // namespace ondrix::test
