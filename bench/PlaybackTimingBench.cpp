// SPDX-License-Identifier: GPL-3.0-or-later
// Playback timing: the generated song (about 15 s; ONDRIX_BENCH_PLAYBACK_S=60
// for the minute) played by the playback library on the real 5 ms timer into
// a port that timestamps every message with the monotonic clock as it is
// handed over: the timer alone, the anchor of PlaybackJack.
//
// Reported against the ideal time of each message, 200 ms + the sum of
// (delta x tick length) up to it: the mean, largest and smallest lateness,
// the lateness of the last message (drift), and the CPU time of the timer
// thread. The 5 ms step makes 0-5 ms lateness inherent:
//     build/release/bench/ondrix_bench --benchmark_filter=PlaybackTiming

#include "PlaybackBenchSupport.h"
#include "playiface/MidiOutHandle.h"
#include "seqplay/SeqPlay.h"

#include <atomic>

namespace ondrix::bench {
namespace {

// Timestamps every message as it arrives, into room reserved beforehand.
class StampingPort {
  public:
    explicit StampingPort(std::size_t messages) : stamps_(messages) {}
    const MidiOutHandle* Handle() const { return &handle_; }
    std::size_t Count() const { return count_.load(std::memory_order_acquire); }
    const std::vector<Clock::time_point>& Stamps() const { return stamps_; }

  private:
    static int SendShort(void* context, uint32_t) {
        static_cast<StampingPort*>(context)->Stamp();
        return MIDI_RESULT_OK;
    }
    static int SendLong(void* context, MidiLongMessage* message) {
        static_cast<StampingPort*>(context)->Stamp();
        message->flags.fetch_or(MIDI_LONG_DONE, std::memory_order_release);
        return MIDI_RESULT_OK;
    }
    void Stamp() {
        const std::size_t i = count_.load(std::memory_order_relaxed);
        if (i < stamps_.size()) stamps_[i] = Clock::now();
        count_.store(i + 1, std::memory_order_release);
    }

    std::vector<Clock::time_point> stamps_;
    std::atomic<std::size_t> count_{0};
    MidiOutHandle handle_{this, &StampingPort::SendShort, &StampingPort::SendLong, nullptr,
                          nullptr};
};

void BM_PlaybackTiming(benchmark::State& state) {
    PrintErrors errors;
    SongList song(errors);
    BuildSong(song);
    const std::vector<uint64_t> ideal = IdealTimes(song.Head());
    CpuTimedTimer timer;

    for (auto _ : state) {
        StampingPort port(ideal.size());
        MidiOutHandleVar handle{port.Handle()};
        SeqTickLength tickLength{kSlowTempo / kDivision};
        const uint32_t division = kDivision;
        if (_InitSeqPlay(&handle, &tickLength, &division, song.Head()) != SEQPLAY_OK) {
            state.SkipWithError("arming failed");
            return;
        }
        const Clock::time_point armed = Clock::now();
        const unsigned int id = timer.Start(5, 1, &PLAYEVENT);
        if (id == 0 || !timer.WaitEnd(id, 180'000)) {
            state.SkipWithError("the timer did not end");
            return;
        }
        if (port.Count() != ideal.size()) {
            state.SkipWithError("messages missing");
            return;
        }
        ReportLateness(state, ideal, port.Stamps(), armed, CpuTimedTimer::CpuMs());
    }
}
BENCHMARK(BM_PlaybackTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace ondrix::bench
