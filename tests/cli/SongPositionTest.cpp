// SPDX-License-Identifier: GPL-3.0-or-later
// The play command's position line: time since arming to song tick, bar and
// beat, through the song's tempo and time signature events.

#include "SongPosition.h"

#include "files/SongList.h"
#include "files/SongPools.h"
#include "files/SongTestSupport.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

using Bytes = std::vector<uint8_t>;
using cli::Meter;
using cli::SongPosition;
using std::chrono::microseconds;

class SongPositionTest : public ::testing::Test {
  protected:
    // Division 96, 120 beats per minute at the start (5208 us per tick):
    // a note at tick 96, 60 beats per minute from tick 192 (10416 us per
    // tick), 3/4 from tick 288, the last event at tick 480.
    void SetUp() override {
        songs.StartList(MergePoolLimits(4096));
        songs.AddChannelEvent(96, 0, 0x90, 60, 100, 0);
        songs.AddMetaEvent(192, 0, 0x51, Bytes{0x0F, 0x42, 0x40}, 0);
        songs.AddMetaEvent(288, 0, 0x58, Bytes{3, 2, 24, 8}, 0);
        songs.AddChannelEvent(480, 0, 0x80, 60, 0, 0);
    }

    test::RecordingSink sink;
    SongList songs{sink};
};

TEST_F(SongPositionTest, FollowsTheTempoAndTheMeterOfTheSong) {
    const SongPosition position(songs.Head(), 96, 5208, Meter{4, 2});
    struct Case {
        int64_t elapsed;
        uint32_t tick, bar, beat;
        int64_t songTime;
    };
    const Case cases[] = {
        {0, 96, 1, 2, 0},                   // before the first event is due
        {200000, 96, 1, 2, 0},              // the first event
        {449984, 144, 1, 2, 249984},        // 48 ticks of 5208
        {699968, 192, 1, 3, 499968},        // the tempo event
        {1699904, 288, 2, 1, 1499904},      // 96 ticks of 10416: 3/4 starts a bar
        {2741504, 388, 2, 2, 2541504},      // 100 ticks further
        {10'000'000, 480, 2, 3, 9'800'000}, // after the end: the last event
    };
    for (const Case& c : cases) {
        const auto p = position.At(microseconds(c.elapsed));
        EXPECT_EQ(p.tick, c.tick) << c.elapsed;
        EXPECT_EQ(p.bar, c.bar) << c.elapsed;
        EXPECT_EQ(p.beat, c.beat) << c.elapsed;
        EXPECT_EQ(p.songTime, microseconds(c.songTime)) << c.elapsed;
    }
    // Beyond the song, bars go on in 3/4.
    EXPECT_EQ(position.AtTick(576).bar, 3u);
    EXPECT_EQ(position.AtTick(576).beat, 1u);
}

TEST_F(SongPositionTest, StartingMetersAndTheirLimits) {
    struct Case {
        Meter meter;
        uint32_t tick, bar, beat;
    };
    const Case cases[] = {
        {{6, 3}, 300, 2, 1},                      // 6/8: eighths of 48 ticks, bars of 288
        {{6, 3}, 200, 1, 5}, {{0, 2}, 200, 3, 1}, // a numerator of 0 counts as 1
        {{5, 9}, 31, 2, 1},  // beats shorter than a 64th count as 64ths (6 ticks)
        {{2, 1}, 580, 2, 2}, // 2/2: halves of 192, bars of 384
    };
    for (const Case& c : cases) {
        // A song without time signature events of its own.
        test::RecordingSink s;
        SongList plain(s);
        plain.StartList(MergePoolLimits(1024));
        plain.AddChannelEvent(0, 0, 0x90, 60, 100, 0);
        plain.AddChannelEvent(960, 0, 0x80, 60, 0, 0);
        const auto p = SongPosition(plain.Head(), 96, 5208, c.meter).AtTick(c.tick);
        EXPECT_EQ(p.bar, c.bar) << int{c.meter.numerator} << "/" << int{c.meter.denominatorPower};
        EXPECT_EQ(p.beat, c.beat) << int{c.meter.numerator} << "/" << int{c.meter.denominatorPower};
    }
}

TEST_F(SongPositionTest, ATickLengthOfZeroPlaysTheRestAtOnce) {
    // 50 us per quarter at division 96: the player's tick length is 0.
    test::RecordingSink s;
    SongList fast(s);
    fast.StartList(MergePoolLimits(1024));
    fast.AddChannelEvent(0, 0, 0x90, 60, 100, 0);
    fast.AddMetaEvent(96, 0, 0x51, Bytes{0x00, 0x00, 0x32}, 0);
    fast.AddChannelEvent(960, 0, 0x80, 60, 0, 0);
    const SongPosition position(fast.Head(), 96, 5208, Meter{});
    EXPECT_EQ(position.At(microseconds(200000 + 95 * 5208)).tick, 95u);
    EXPECT_EQ(position.At(microseconds(200000 + 96 * 5208 + 1)).tick, 960u);
}

TEST(SongPositionText, BarBeatTickAndMinutes) {
    cli::PlayPosition p;
    p.tick = 4320;
    p.bar = 3;
    p.beat = 2;
    p.songTime = microseconds(64'900'000);
    EXPECT_EQ(cli::PositionText(p), "bar 3 beat 2  tick 4320  1:04");
}

} // namespace
} // namespace ondrix
