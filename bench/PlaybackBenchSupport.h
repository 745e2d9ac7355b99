// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the playback timing benchmarks share: the generated song (several
// thousand events a minute, dense passages, a tempo change, some System
// Exclusive), the ideal time of each message it sends, a timer that also
// measures the CPU time of its thread, and the lateness figures.
//
// The song lasts about 15 s; ONDRIX_BENCH_PLAYBACK_S=60 makes it a minute
// (any length from 5 s), for the drift and the rare late message.

#include "files/MidiFileErrors.h"
#include "files/PlaybackTimer.h"
#include "files/SongList.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

namespace ondrix::bench {

using Clock = std::chrono::steady_clock;

inline constexpr uint32_t kDivision = 480;
inline constexpr uint32_t kQuarter = kDivision;
inline constexpr uint32_t kBar = 4 * kQuarter;
inline constexpr uint32_t kSlowTempo = 500000; // 120 BPM: 1041 us per tick
inline constexpr uint32_t kFastTempo = 400000; // 150 BPM: 833 us per tick
// The bars of a minute's song: 15 slow ones (30 s), then 19 fast (30.4 s).
inline constexpr int kSlowBarsPerMinute = 15;
inline constexpr int kFastBarsPerMinute = 19;
inline constexpr double kMinuteSongS = 60.4;
inline constexpr double kDefaultSongS = 15.0;
inline constexpr double kShortestSongS = 5.0;

class PrintErrors final : public MidiFileErrorSink {
  public:
    void ShowMidiFileError(std::string_view message) override {
        std::cerr << "song: " << message << "\n";
    }
};

inline void AddNote(SongList& song, uint32_t time, uint32_t length, uint8_t channel, uint8_t key,
                    uint8_t velocity) {
    song.AddChannelEvent(time, 0, static_cast<uint8_t>(0x90 | channel), key, velocity, 0);
    song.AddChannelEvent(time + length, 0, static_cast<uint8_t>(0x80 | channel), key, 0x40, 0);
}

inline void AddTempo(SongList& song, uint32_t time, uint32_t tempo) {
    const std::vector<uint8_t> bytes = {static_cast<uint8_t>(tempo >> 16),
                                        static_cast<uint8_t>(tempo >> 8),
                                        static_cast<uint8_t>(tempo)};
    song.AddMetaEvent(time, 0, 0x51, bytes, 0);
}

// One bar: bass in eighths, melody and a controller sweep in sixteenths, two
// drums in sixteenths; a dense bar adds a sixteen-note chord and runs of
// thirty-seconds on four channels.
inline void AddBar(SongList& song, uint32_t start, int bar, bool dense) {
    const auto b = static_cast<uint8_t>(bar);
    for (uint8_t i = 0; i < 8; ++i) {
        AddNote(song, start + i * kQuarter / 2, kQuarter / 2 - 10, 1,
                static_cast<uint8_t>(36 + (b + i) % 12), 100);
    }
    for (uint8_t i = 0; i < 16; ++i) {
        const uint32_t t = start + i * kQuarter / 4;
        AddNote(song, t, kQuarter / 4 - 5, 0, static_cast<uint8_t>(60 + (b * 3 + i * 5) % 24), 90);
        AddNote(song, t, 30, 9, 42, 80);
        AddNote(song, t, 30, 9, (i % 4 == 0) ? 36 : 38, 100);
        song.AddChannelEvent(t, 0, 0xB0, 1, static_cast<uint8_t>(i * 8), 0);
    }
    if (!dense) return;
    for (uint8_t k = 0; k < 16; ++k) {
        AddNote(song, start, kQuarter, static_cast<uint8_t>(2 + k % 4),
                static_cast<uint8_t>(48 + k * 2), 70);
    }
    for (uint8_t c = 0; c < 4; ++c) {
        for (uint8_t i = 0; i < 32; ++i) {
            AddNote(song, start + i * kQuarter / 8, kQuarter / 8 - 5, static_cast<uint8_t>(4 + c),
                    static_cast<uint8_t>(72 + (i + c * 3) % 16), 85);
        }
    }
}

// An XG parameter change: part volume.
inline void AddSysEx(SongList& song, uint32_t time, uint8_t part) {
    const std::vector<uint8_t> bytes = {0x43, 0x10, 0x4C, 0x08, part, 0x0B, 0x64, 0xF7};
    song.AddSysExEvent(time, 0, bytes, 0);
}

// The song's length asked for, in seconds.
inline double SongSeconds() {
    const char* asked = std::getenv("ONDRIX_BENCH_PLAYBACK_S");
    const double seconds = asked != nullptr ? std::atof(asked) : kDefaultSongS;
    return std::max(seconds, kShortestSongS);
}

// Slow bars, then fast ones, in the proportions of the minute's song.
inline void BuildSong(SongList& song, double seconds = SongSeconds()) {
    const double share = seconds / kMinuteSongS;
    const int slowBars = std::max(1, static_cast<int>(std::lround(kSlowBarsPerMinute * share)));
    const int fastBars = std::max(1, static_cast<int>(std::lround(kFastBarsPerMinute * share)));
    song.StartList(ExportPoolLimits());
    song.header.division = static_cast<uint16_t>(kDivision);
    AddTempo(song, 0, kSlowTempo);
    for (int bar = 0; bar < slowBars + fastBars; ++bar) {
        const uint32_t start = static_cast<uint32_t>(bar) * kBar;
        if (bar == slowBars) AddTempo(song, start, kFastTempo);
        if (bar % 4 == 0) AddSysEx(song, start, static_cast<uint8_t>(bar % 16));
        AddBar(song, start, bar, bar % 4 == 3);
    }
}

// The ideal time of every message the port will be sent, in microseconds
// after arming: 200 ms + the sum of (delta x tick length), worked out from
// the song on its own.
inline std::vector<uint64_t> IdealTimes(const SongEvent* head) {
    std::vector<uint64_t> ideal;
    uint64_t due = 200000;
    uint64_t tick = kSlowTempo / kDivision;
    for (const SongEvent* e = head; e != nullptr; e = e->nextEvent) {
        if (e->eventKind == SONG_KIND_META && e->eventStatus == 0x51) {
            tick = SongWordValue(e->eventWord) / kDivision;
        } else if (e->eventKind != SONG_KIND_META) {
            ideal.push_back(due);
        }
        if (e->nextEvent != nullptr) due += (e->nextEvent->eventTime - e->eventTime) * tick;
    }
    return ideal;
}

// The multimedia timer, with the CPU time of the timer thread (which does all
// the playing) noted after every call. One timer at a time.
class CpuTimedTimer final : public PlaybackTimer {
  public:
    unsigned int Start(unsigned int periodMs, unsigned int resolutionMs,
                       MmTimerCallback callback) override {
        callback_ = callback;
        return timer_.Start(periodMs, resolutionMs, &CpuTimedTimer::Call);
    }
    bool WaitEnd(unsigned int id, unsigned int timeoutMs) override {
        return timer_.WaitEnd(id, timeoutMs);
    }
    void Kill(unsigned int id) override { timer_.Kill(id); }
    static double CpuMs() { return static_cast<double>(cpuNanos_.load()) / 1e6; }

  private:
    static void Call(unsigned int id, unsigned int message, uintptr_t user, uintptr_t p1,
                     uintptr_t p2) {
        callback_.load()(id, message, user, p1, p2);
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        cpuNanos_.store(int64_t{cpu.tv_sec} * 1'000'000'000 + cpu.tv_nsec);
    }

    MmPlaybackTimer timer_;
    static inline std::atomic<MmTimerCallback> callback_{nullptr};
    static inline std::atomic<int64_t> cpuNanos_{0};
};

// Lateness of each message (its arrival against `armed` + its ideal time).
inline void ReportLateness(benchmark::State& state, const std::vector<uint64_t>& ideal,
                           const std::vector<Clock::time_point>& arrived, Clock::time_point armed,
                           double cpuMs, const std::string& prefix = "") {
    using Ms = std::chrono::duration<double, std::milli>;
    double sum = 0;
    double latest = -1e9;
    double earliest = 1e9;
    double last = 0;
    int over6 = 0;
    for (std::size_t i = 0; i < ideal.size(); ++i) {
        last = Ms(arrived[i] - armed).count() - static_cast<double>(ideal[i]) / 1000.0;
        if (last > 6.0) ++over6;
        sum += last;
        latest = std::max(latest, last);
        earliest = std::min(earliest, last);
    }
    if (prefix.empty()) {
        state.counters["messages"] = static_cast<double>(ideal.size());
        state.counters["song_s"] = static_cast<double>(ideal.back()) / 1e6;
        state.counters["player_cpu_ms"] = cpuMs;
    }
    state.counters[prefix + "mean_late_ms"] = sum / static_cast<double>(ideal.size());
    state.counters[prefix + "max_late_ms"] = latest;
    state.counters[prefix + "min_late_ms"] = earliest;
    // The jitter: the goal on JACK is within one period.
    state.counters[prefix + "max_minus_mean_ms"] = latest - sum / static_cast<double>(ideal.size());
    state.counters[prefix + "drift_ms"] = last;
    state.counters[prefix + "over_6ms"] = over6;
}

} // namespace ondrix::bench
