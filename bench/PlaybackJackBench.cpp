// SPDX-License-Identifier: GPL-3.0-or-later
// Playback timing through a real JACK port: the generated song of about 60 s
// played with Play Midi on the editor core's output A, a port of the editor's
// JACK client, into a capture client that timestamps each message on arrival.
// Same figures as PlaybackTiming; the player sends each note ahead with its
// due time and it leaves one JACK period after that, at its frame, so one
// period more lateness is inherent and the jitter (max_minus_mean_ms) is
// measured against period_ms. Run it inside the harness, beside the timer
// alone (PlaybackTiming, the anchor) in the same run:
//     scripts/with-jack --period 64 build/release/bench/ondrix_bench
//         --benchmark_filter='Playback(Timing|Jack)'

#include "PlaybackBenchSupport.h"
#include "app/EditorCore.h"
#include "files/PlaybackControl.h"
#include "platform/RtMidiPorts.h"
#include "support/MidiTestClients.h"

#include <cstdlib>
#include <jack/jack.h>
#include <string>
#include <string_view>

namespace ondrix::bench {
namespace {

using namespace std::chrono_literals;

class KeepCodes final : public MidiErrorReporter, public PlaybackErrorSink {
  public:
    void ReportMidiError(int code) override { last = code; }
    void ShowPlaybackError(std::string_view text, std::string_view) override {
        shown = std::string(text);
    }
    int last = kMidiOk;
    std::string shown;
};

void BM_PlaybackJack(benchmark::State& state) {
    if (std::getenv("JACK_DEFAULT_SERVER") == nullptr) {
        state.SkipWithError("needs the JACK harness: run through scripts/with-jack");
        return;
    }
    PrintErrors songErrors;
    SongList songs(songErrors);
    BuildSong(songs);
    songs.keptSong = songs.TakeList();
    const std::vector<uint64_t> ideal = IdealTimes(songs.keptSong.head);

    test::CaptureClient synth("Playback Synth");
    KeepCodes codes;
    platform::RtMidiPorts ports(platform::MidiApi::Jack, codes);
    ports.FillDeviceLists();
    if (ports.SelectPort(platform::PortList::OutA,
                         platform::FindDeviceEntry(ports.OutputList(), synth.DeviceName())) == 0) {
        state.SkipWithError("could not open port A");
        return;
    }
    EditorCore core;
    core.SetOutPort(OutPort::A, &ports.Output(OutPort::A));
    core.SetErrorReporter(&codes);
    CpuTimedTimer timer;

    for (auto _ : state) {
        PlaybackControl playback(core, timer, codes);
        const jack_time_t jackArmed = jack_get_time();
        const Clock::time_point armed = Clock::now();
        playback.PlayMidi(songs, 120.0f);
        if (playback.TimerId() == 0 || !timer.WaitEnd(playback.TimerId(), 180'000)) {
            state.SkipWithError("the playback did not end");
            return;
        }
        const auto got = synth.WaitFor(ideal.size(), 5s);
        if (got.size() != ideal.size()) {
            state.SkipWithError("messages missing");
            return;
        }
        std::vector<Clock::time_point> arrived;
        for (const auto& m : got) arrived.push_back(m.at);
        ReportLateness(state, ideal, arrived, armed, CpuTimedTimer::CpuMs());
        // The same on each message's frame (where our client placed it, free
        // of the capture client's and the dummy driver's scheduling).
        std::vector<Clock::time_point> placed;
        for (const auto& m : got)
            placed.push_back(armed + std::chrono::microseconds(static_cast<int64_t>(m.jackUsecs) -
                                                               static_cast<int64_t>(jackArmed)));
        ReportLateness(state, ideal, placed, armed, 0, "frame_");
        state.counters["period_ms"] =
            1000.0 *
            std::atof(std::getenv("ONDRIX_JACK_PERIOD") ? std::getenv("ONDRIX_JACK_PERIOD") : "0") /
            std::atof(std::getenv("ONDRIX_JACK_RATE") ? std::getenv("ONDRIX_JACK_RATE") : "1");
    }
}
BENCHMARK(BM_PlaybackJack)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace ondrix::bench
