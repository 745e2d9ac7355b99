// SPDX-License-Identifier: GPL-3.0-or-later
// Playback timing through a real JACK port: the generated song (see
// PlaybackBenchSupport.h; ONDRIX_BENCH_PLAYBACK_S=60 for the minute) played
// with Play Midi on the editor core's output A, a port of the editor's JACK
// client, into a capture client. Same figures as PlaybackTiming, taken twice:
// at the capture client's arrival (its process callback's clock, which its
// own scheduling blurs) and on each message's frame (frame_*: where the
// sending client placed it, on JACK's clock). The player sends each message
// ahead with its due time and it leaves one JACK period after that, at its
// frame, so one period more lateness is inherent and the jitter
// (max_minus_mean_ms) is measured against period_ms.
//
// The anchor, in the same run and at the same time: a bare JACK client that
// knows the whole song beforehand and writes each message at the frame of its
// due time, into a capture client of its own (bare_*). Its jitter is what the
// server's clock allows anyone. Run it inside the harness, beside the timer
// alone (PlaybackTiming) in the same run; --realtime runs the server as a
// user's server runs:
//     scripts/with-jack --realtime --period 64 build/release/bench/ondrix_bench
//         --benchmark_filter='Playback(Timing|Jack)'

#include "PlaybackBenchSupport.h"
#include "app/EditorCore.h"
#include "files/PlaybackControl.h"
#include "platform/RtMidiPorts.h"
#include "support/MidiTestClients.h"

#include <cstdlib>
#include <cstring>
#include <jack/jack.h>
#include <jack/midiport.h>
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

double PeriodMs() {
    const char* period = std::getenv("ONDRIX_JACK_PERIOD");
    const char* rate = std::getenv("ONDRIX_JACK_RATE");
    if (period == nullptr || rate == nullptr) return 0.0;
    return 1000.0 * std::atof(period) / std::atof(rate);
}

// The bytes of every message the song sends, in its order (the messages
// IdealTimes times): channel messages and System Exclusive; meta events send
// nothing.
std::vector<std::vector<uint8_t>> SongMessages(const SongEvent* head) {
    std::vector<std::vector<uint8_t>> messages;
    for (const SongEvent* e = head; e != nullptr; e = e->nextEvent) {
        const uint32_t value = SongWordValue(e->eventWord);
        if (e->eventKind == SONG_KIND_CHANNEL) {
            const auto status = static_cast<uint8_t>(value);
            const bool twoBytes = (status & 0xE0) == 0xC0; // program change, pressure
            std::vector<uint8_t> m{status, static_cast<uint8_t>(value >> 8),
                                   static_cast<uint8_t>(value >> 16)};
            if (twoBytes) m.pop_back();
            messages.push_back(std::move(m));
        } else if (e->eventKind == SONG_KIND_SYSEX) {
            std::vector<uint8_t> m{0xF0};
            m.insert(m.end(), e->eventData, e->eventData + value);
            messages.push_back(std::move(m));
        }
    }
    return messages;
}

// A bare JACK client playing the song by itself: every message, with its due
// time on JACK's clock, is known before the start; each cycle writes those
// due before the next cycle begins at the frame of their time (the frames of
// a cycle spread evenly from its start to the next one's, as
// jack_get_cycle_times tells them), one already past at the cycle's first
// frame, none before the one ahead.
class BarePlayer {
  public:
    BarePlayer(const std::string& name, std::vector<std::vector<uint8_t>> messages)
        : messages_(std::move(messages)), due_(messages_.size()) {
        jack_status_t status{};
        client_ = jack_client_open(name.c_str(), JackNoStartServer, &status);
        if (client_ == nullptr) return;
        port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client_, &BarePlayer::Process, this);
        ok_ = port_ != nullptr && jack_activate(client_) == 0;
    }
    ~BarePlayer() {
        if (client_ == nullptr) return;
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    BarePlayer(const BarePlayer&) = delete;
    BarePlayer& operator=(const BarePlayer&) = delete;

    bool Connect(const std::string& to) {
        return ok_ && jack_connect(client_, jack_port_name(port_), to.c_str()) == 0;
    }
    // Starts the song: message i is due at `origin` + ideal[i] (JACK's clock).
    void Start(jack_time_t origin, const std::vector<uint64_t>& ideal) {
        for (std::size_t i = 0; i < due_.size(); ++i) due_[i] = origin + ideal[i];
        started_.store(true, std::memory_order_release);
    }

  private:
    static int Process(jack_nframes_t frames, void* arg) {
        auto& self = *static_cast<BarePlayer*>(arg);
        void* buffer = jack_port_get_buffer(self.port_, frames);
        jack_midi_clear_buffer(buffer);
        if (!self.started_.load(std::memory_order_acquire)) return 0;
        jack_nframes_t start = 0;
        jack_time_t now = 0, next = 0;
        float periodUsecs = 0;
        if (jack_get_cycle_times(self.client_, &start, &now, &next, &periodUsecs) != 0 ||
            next <= now)
            return 0;
        jack_nframes_t last = 0;
        while (self.next_ < self.messages_.size() && self.due_[self.next_] < next) {
            const jack_time_t due = self.due_[self.next_];
            jack_nframes_t offset = 0;
            if (due > now) {
                const double exact =
                    static_cast<double>(due - now) * frames / static_cast<double>(next - now);
                offset = std::min(static_cast<jack_nframes_t>(exact + 0.5), frames - 1);
            }
            offset = std::max(offset, last);
            const auto& m = self.messages_[self.next_];
            auto* bytes = jack_midi_event_reserve(buffer, offset, m.size());
            if (bytes == nullptr) break; // the buffer is full: the next cycle
            std::memcpy(bytes, m.data(), m.size());
            last = offset;
            ++self.next_;
        }
        return 0;
    }

    std::vector<std::vector<uint8_t>> messages_;
    std::vector<jack_time_t> due_;
    std::size_t next_ = 0; // the process thread's
    std::atomic<bool> started_{false};
    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    bool ok_ = false;
};

// Arrivals and frames of what a capture client got, as moments after `armed`
// (the frames through JACK's clock, read at `jackArmed`).
struct Moments {
    std::vector<Clock::time_point> arrived;
    std::vector<Clock::time_point> placed;
};

Moments MomentsOf(const std::vector<test::CapturedMessage>& got, Clock::time_point armed,
                  jack_time_t jackArmed) {
    Moments m;
    for (const auto& message : got) {
        m.arrived.push_back(message.at);
        m.placed.push_back(armed +
                           std::chrono::microseconds(static_cast<int64_t>(message.jackUsecs) -
                                                     static_cast<int64_t>(jackArmed)));
    }
    return m;
}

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
    test::CaptureClient bareSynth("Bare Synth");
    BarePlayer bare("Bare Player", SongMessages(songs.keptSong.head));
    if (!bare.Connect("Bare Synth:in")) {
        state.SkipWithError("could not connect the bare client");
        return;
    }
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
        bare.Start(jackArmed, ideal);
        if (playback.TimerId() == 0 || !timer.WaitEnd(playback.TimerId(), 180'000)) {
            state.SkipWithError("the playback did not end");
            return;
        }
        const auto got = synth.WaitFor(ideal.size(), 5s);
        const auto bareGot = bareSynth.WaitFor(ideal.size(), 5s);
        if (got.size() != ideal.size() || bareGot.size() != ideal.size()) {
            state.SkipWithError("messages missing");
            return;
        }
        const Moments ours = MomentsOf(got, armed, jackArmed);
        const Moments anchor = MomentsOf(bareGot, armed, jackArmed);
        ReportLateness(state, ideal, ours.arrived, armed, CpuTimedTimer::CpuMs());
        ReportLateness(state, ideal, ours.placed, armed, 0, "frame_");
        ReportLateness(state, ideal, anchor.arrived, armed, 0, "bare_");
        ReportLateness(state, ideal, anchor.placed, armed, 0, "bare_frame_");
        state.counters["period_ms"] = PeriodMs();
        // The goal: the jitter on the frames within one period, beside what
        // the bare client's shows of the server's own clock.
        state.counters["frame_jitter_over_bare_ms"] =
            state.counters["frame_max_minus_mean_ms"] -
            state.counters["bare_frame_max_minus_mean_ms"];
    }
}
BENCHMARK(BM_PlaybackJack)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
} // namespace ondrix::bench
