// Playback timing: a generated song of about 60 s (several thousand events,
// dense passages, a tempo change, some System Exclusive) played by the
// playback library on the real 5 ms timer into a port that timestamps every
// message with the monotonic clock.
//
// Reported against the ideal time of each message, 200 ms + the sum of
// (delta x tick length) up to it: the mean, largest and smallest lateness,
// the lateness of the last message (drift), and the CPU time of the timer
// thread, which does all the playing. The 5 ms step makes 0-5 ms lateness
// inherent. Takes a minute of real time:
//     build/release/bench/ondrix_bench --benchmark_filter=PlaybackTiming

#include "files/MidiFileErrors.h"
#include "files/SongList.h"
#include "platform/MidiOutHandle.h"
#include "platform/timer/MmTimer.h"
#include "seqplay/SeqPlay.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kDivision = 480;
constexpr uint32_t kQuarter = kDivision;
constexpr uint32_t kBar = 4 * kQuarter;
constexpr uint32_t kSlowTempo = 500000; // 120 BPM: 1041 us per tick
constexpr uint32_t kFastTempo = 400000; // 150 BPM: 833 us per tick
constexpr int kSlowBars = 15;           // 30 s
constexpr int kFastBars = 19;           // 30.4 s

class NoErrors final : public ondrix::MidiFileErrorSink {
  public:
    void ShowMidiFileError(std::string_view message) override {
        std::cerr << "song: " << message << "\n";
    }
};

void AddNote(ondrix::SongList& song, uint32_t time, uint32_t length, uint8_t channel, uint8_t key,
             uint8_t velocity) {
    song.AddChannelEvent(time, 0, static_cast<uint8_t>(0x90 | channel), key, velocity, 0);
    song.AddChannelEvent(time + length, 0, static_cast<uint8_t>(0x80 | channel), key, 0x40, 0);
}

void AddTempo(ondrix::SongList& song, uint32_t time, uint32_t tempo) {
    const std::vector<uint8_t> bytes = {static_cast<uint8_t>(tempo >> 16),
                                        static_cast<uint8_t>(tempo >> 8),
                                        static_cast<uint8_t>(tempo)};
    song.AddMetaEvent(time, 0, 0x51, bytes, 0);
}

// One bar: bass in eighths, melody and a controller sweep in sixteenths, two
// drums in sixteenths; a dense bar adds a sixteen-note chord and runs of
// thirty-seconds on four channels.
void AddBar(ondrix::SongList& song, uint32_t start, int bar, bool dense) {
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

void AddSysEx(ondrix::SongList& song, uint32_t time, uint8_t part) {
    // XG parameter change: part volume.
    const std::vector<uint8_t> bytes = {0x43, 0x10, 0x4C, 0x08, part, 0x0B, 0x64, 0xF7};
    song.AddSysExEvent(time, 0, bytes, 0);
}

void BuildSong(ondrix::SongList& song) {
    song.StartList(ondrix::ExportPoolLimits());
    AddTempo(song, 0, kSlowTempo);
    for (int bar = 0; bar < kSlowBars + kFastBars; ++bar) {
        const uint32_t start = static_cast<uint32_t>(bar) * kBar;
        if (bar == kSlowBars) AddTempo(song, start, kFastTempo);
        if (bar % 4 == 0) AddSysEx(song, start, static_cast<uint8_t>(bar % 16));
        AddBar(song, start, bar, bar % 4 == 3);
    }
}

// The ideal time of every message the port will be sent, in microseconds
// after arming, worked out from the song on its own.
std::vector<uint64_t> IdealTimes(const ondrix::SongList& song) {
    std::vector<uint64_t> ideal;
    uint64_t due = 200000;
    uint64_t tick = kSlowTempo / kDivision;
    for (const SongEvent* e = song.Head(); e != nullptr; e = e->nextEvent) {
        if (e->eventKind == SONG_KIND_META && e->eventStatus == 0x51) {
            tick = SongWordValue(e->eventWord) / kDivision;
        } else if (e->eventKind != SONG_KIND_META) {
            ideal.push_back(due);
        }
        if (e->nextEvent != nullptr) due += (e->nextEvent->eventTime - e->eventTime) * tick;
    }
    return ideal;
}

// Timestamps every message as it arrives, into room reserved beforehand.
class RecordingPort {
  public:
    explicit RecordingPort(std::size_t messages) : stamps_(messages) {}
    const MidiOutHandle* Port() const { return &port_; }
    std::size_t Count() const { return count_.load(std::memory_order_acquire); }
    Clock::time_point Stamp(std::size_t i) const { return stamps_[i]; }

  private:
    static int SendShort(void* context, uint32_t) {
        static_cast<RecordingPort*>(context)->Record();
        return MIDI_RESULT_OK;
    }
    static int SendLong(void* context, MidiLongMessage* message) {
        static_cast<RecordingPort*>(context)->Record();
        message->flags.fetch_or(MIDI_LONG_DONE, std::memory_order_release);
        return MIDI_RESULT_OK;
    }
    void Record() {
        const std::size_t i = count_.load(std::memory_order_relaxed);
        if (i < stamps_.size()) stamps_[i] = Clock::now();
        count_.store(i + 1, std::memory_order_release);
    }

    std::vector<Clock::time_point> stamps_;
    std::atomic<std::size_t> count_{0};
    MidiOutHandle port_{this, &RecordingPort::SendShort, &RecordingPort::SendLong};
};

// The timer thread's CPU time so far, updated by every call.
std::atomic<int64_t> playerCpuNanos{0};

void TimedPlayEvent(unsigned int id, unsigned int message, uintptr_t user, uintptr_t p1,
                    uintptr_t p2) {
    PLAYEVENT(id, message, user, p1, p2);
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    playerCpuNanos.store(int64_t{cpu.tv_sec} * 1'000'000'000 + cpu.tv_nsec,
                         std::memory_order_relaxed);
}

void BM_PlaybackTiming(benchmark::State& state) {
    NoErrors errors;
    ondrix::SongList song(errors);
    BuildSong(song);
    const std::vector<uint64_t> ideal = IdealTimes(song);

    for (auto _ : state) {
        RecordingPort recorder(ideal.size());
        MidiOutHandleVar handle{recorder.Port()};
        SeqTickLength tickLength{kSlowTempo / kDivision};
        const uint32_t division = kDivision;
        if (_InitSeqPlay(&handle, &tickLength, &division, song.Head()) != SEQPLAY_OK) {
            state.SkipWithError("arming failed");
            return;
        }
        const Clock::time_point armed = Clock::now();
        const unsigned int id = timeSetEvent(5, 1, &TimedPlayEvent, 0, TIME_PERIODIC);
        if (id == 0 || timeWaitEventEnd(id, 180'000) != TIMERR_NOERROR) {
            state.SkipWithError("the timer did not end");
            return;
        }
        if (recorder.Count() != ideal.size()) {
            state.SkipWithError("messages missing");
            return;
        }

        double sum = 0;
        double late = -1e9;
        double early = 1e9;
        for (std::size_t i = 0; i < ideal.size(); ++i) {
            const double at =
                std::chrono::duration<double, std::milli>(recorder.Stamp(i) - armed).count();
            const double lateness = at - static_cast<double>(ideal[i]) / 1000.0;
            sum += lateness;
            late = std::max(late, lateness);
            early = std::min(early, lateness);
        }
        const double last =
            std::chrono::duration<double, std::milli>(recorder.Stamp(ideal.size() - 1) - armed)
                .count() -
            static_cast<double>(ideal.back()) / 1000.0;
        state.counters["messages"] = static_cast<double>(ideal.size());
        state.counters["song_s"] = static_cast<double>(ideal.back()) / 1e6;
        state.counters["mean_late_ms"] = sum / static_cast<double>(ideal.size());
        state.counters["max_late_ms"] = late;
        state.counters["min_late_ms"] = early;
        state.counters["drift_ms"] = last;
        state.counters["player_cpu_ms"] = static_cast<double>(playerCpuNanos.load()) / 1e6;
    }
}

BENCHMARK(BM_PlaybackTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
