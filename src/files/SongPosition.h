// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a playing song is, worked out from the time since playback started:
// the song's tick, its bar and beat, and the time since the first event. It
// follows the song's tempo events as the playback library does (tick length =
// the tempo's microseconds / division, from the event on) and counts bars in
// the time signature of the song's start and those of later time signature
// events.

#include "playiface/SongEvent.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace ondrix {

// The playback library plays the first event this long after it is armed.
inline constexpr std::chrono::microseconds kPlaybackLead{200000};

struct PlayPosition {
    uint32_t tick = 0;                     // song ticks, counted from the file's start
    uint32_t bar = 1;                      // from 1
    uint32_t beat = 1;                     // from 1, in the time signature's beat unit
    std::chrono::microseconds songTime{0}; // since the first event was due
};

struct Meter {
    uint8_t numerator = 4;
    uint8_t denominatorPower = 2; // the beat is a 1 / 2^power note
};

class SongPosition {
  public:
    // `first` is the song's first event (null: an empty song), `division`
    // its ticks per quarter note (at least 1), `tickLength` the microseconds
    // per tick it starts with, `meter` the time signature in force at tick 0.
    SongPosition(const SongEvent* first, uint32_t division, uint32_t tickLength, Meter meter);

    // The position `elapsed` after arming; it stays at the first event until
    // that is due and at the last one once the song is over.
    PlayPosition At(std::chrono::microseconds elapsed) const;

    // Bar and beat of a song tick (songTime left at 0).
    PlayPosition AtTick(uint32_t tick) const;

    // When `tick` is due, counted from arming as At counts (the lead
    // included); a tick before the first event is due with it.
    std::chrono::microseconds ElapsedAt(uint32_t tick) const;
    // The microseconds per tick in force at `tick`.
    uint32_t TickLengthAt(uint32_t tick) const;
    // The tick of the song's first and last events.
    uint32_t FirstTick() const { return tempo_.front().tick; }
    uint32_t LastTick() const { return lastTick_; }

  private:
    struct TempoSpan {
        uint32_t tick;
        uint64_t startMicros; // since arming
        uint32_t tickLength;
    };
    struct MeterSpan {
        uint32_t tick;
        uint32_t firstBar; // bars before it, from 0
        uint32_t barTicks;
        uint32_t beatTicks;
    };
    void AddMeter(uint32_t tick, Meter meter);

    uint32_t division_;
    uint32_t lastTick_ = 0;
    std::vector<TempoSpan> tempo_;
    std::vector<MeterSpan> meters_;
};

// One line of the play command: "bar 3 beat 2  tick 4320  0:04".
std::string PositionText(const PlayPosition& position);

} // namespace ondrix
