// SPDX-License-Identifier: GPL-3.0-or-later
// Latency through real MIDI ports on JACK: from SetParam to the device, and
// from a message into the input port to its thru copy at the device. Run it
// inside the JACK harness, once per period size:
//
//   scripts/with-jack --period 256 build/release/bench/ondrix_bench --benchmark_filter=Jack
//   scripts/with-jack --period 64 build/release/bench/ondrix_bench --benchmark_filter=Jack
//
// Each run sends 1000 messages, one at a time, and reports the median and the
// 99th percentile in milliseconds beside the period. An edit leaves one JACK
// period after it was sent, at the same place in its period (that keeps the
// gaps between messages), so one period is the floor: for an edit made right
// after the previous one arrived (phase 0), and at random moments of the
// cycle as a user makes them (phase 1). At a random moment the floor is half
// a period: phase 1 also measures a bare JACK client sending to the same
// device in the same run (bare_median_ms) and prints ours beside it.
// Thru is measured from the keyboard's send at a random moment: ours in the
// process callback (median_ms, p99_ms), the same left to the owner's loop
// as before thru moved into the callback (owner_*), and a bare client that
// copies its input to its output inside its process callback, between a
// keyboard and a device of its own (bare_*), all in the same run.

#include "app/EditorCore.h"
#include "platform/RtMidiPorts.h"
#include "support/MidiTestClients.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstring>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace ondrix {
namespace {

using namespace std::chrono_literals;
using test::CaptureClient;
using test::Clock;
using test::SourceClient;
using Ms = std::chrono::duration<double, std::milli>;

constexpr int kMessages = 1000;

class IgnoreErrors final : public MidiErrorReporter {
  public:
    void ReportMidiError(int code) override { last = code; }
    int last = kMidiOk;
};

double PeriodMs() {
    const char* period = std::getenv("ONDRIX_JACK_PERIOD");
    const char* rate = std::getenv("ONDRIX_JACK_RATE");
    if (!period || !rate) return 0.0;
    return 1000.0 * std::atof(period) / std::atof(rate);
}

// The editor with output A on a capture client and the input on a source.
struct JackRig {
    JackRig()
        : synth("Bench Synth"), keyboard("Bench Keyboard"), ports(platform::MidiApi::Jack, errors) {
        ports.FillDeviceLists();
        ok = ports.SelectPort(platform::PortList::OutA,
                              platform::FindDeviceEntry(ports.OutputList(), synth.DeviceName())) !=
                 0 &&
             ports.SelectPort(
                 platform::PortList::In,
                 platform::FindDeviceEntry(ports.InputList(), keyboard.DeviceName())) != 0;
        core.SetOutPort(OutPort::A, &ports.Output(OutPort::A));
        core.SetInPort(&ports.Input());
        core.SetErrorReporter(&errors);
        core.State().currentChannel = 3;
    }

    // A pause of up to one period, so that the next message starts at a
    // random moment of the JACK cycle rather than just after one.
    void RandomPhase() {
        std::uniform_real_distribution<double> phase(0.0, PeriodMs());
        std::this_thread::sleep_for(Ms(phase(random)));
    }

    CaptureClient synth;
    SourceClient keyboard;
    IgnoreErrors errors;
    platform::RtMidiPorts ports;
    EditorCore core;
    std::mt19937 random{12345};
    bool ok = false;
};

struct Spread {
    double median = 0;
    double p99 = 0;
};

Spread SpreadOf(std::vector<double> latencies) {
    std::sort(latencies.begin(), latencies.end());
    return {latencies[latencies.size() / 2], latencies[(latencies.size() * 99) / 100]};
}

void Report(benchmark::State& state, std::vector<double> latencies) {
    const double period = PeriodMs();
    const Spread ours = SpreadOf(std::move(latencies));
    state.counters["period_ms"] = period;
    state.counters["median_ms"] = ours.median;
    state.counters["p99_ms"] = ours.p99;
    state.counters["median_over_period_ms"] = ours.median - period;
    state.counters["p99_over_period_ms"] = ours.p99 - period;
    state.counters["messages"] = static_cast<double>(kMessages);
}

// The anchor of an edit at a random moment, measured in the same run: a bare
// JACK client of its own (no editor, no stamps) sending the same message to
// the same device, which puts it at the start of its next period: half a
// period on average. Our stamped sends keep their gaps and so leave one
// period later; the figures beside each other say what that costs.
std::optional<Spread> BareSenderSpread(CaptureClient& synth, std::mt19937& random) {
    SourceClient bare("Bench Bare");
    const std::string connect = "jack_connect 'Bench Bare:out' 'Bench Synth:in' >/dev/null 2>&1";
    if (std::system(connect.c_str()) != 0) return std::nullopt;
    std::this_thread::sleep_for(50ms);
    std::uniform_real_distribution<double> phase(0.0, PeriodMs());
    std::vector<double> latencies;
    for (int i = 0; i < kMessages; ++i) {
        synth.Clear();
        std::this_thread::sleep_for(Ms(phase(random)));
        const auto sent = Clock::now();
        bare.Send({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, static_cast<uint8_t>(i % 128), 0xF7});
        const auto got = synth.WaitFor(1, 1s);
        if (got.empty()) return std::nullopt;
        latencies.push_back(Ms(got.front().at - sent).count());
    }
    return SpreadOf(std::move(latencies));
}

bool InsideHarness(benchmark::State& state) {
    if (std::getenv("JACK_DEFAULT_SERVER") != nullptr) return true;
    state.SkipWithError("needs the JACK harness: run through scripts/with-jack");
    return false;
}

bool Ready(benchmark::State& state, const JackRig& rig) {
    if (!rig.ok) {
        state.SkipWithError("could not open the ports");
        return false;
    }
    return true;
}

void BM_JackEditLatency(benchmark::State& state) {
    const bool randomPhase = state.range(0) == 1;
    if (!InsideHarness(state)) return;
    JackRig rig;
    if (!Ready(state, rig)) return;
    std::vector<double> latencies;
    latencies.reserve(kMessages);
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) {
            rig.synth.Clear();
            if (randomPhase) rig.RandomPhase();
            const auto sent = Clock::now();
            rig.core.SetParam(i % 128, kRowMasterVolume, 0);
            const auto got = rig.synth.WaitFor(1, 1s);
            if (got.empty()) {
                state.SkipWithError("an edit did not arrive");
                return;
            }
            latencies.push_back(Ms(got.front().at - sent).count());
        }
    }
    Report(state, latencies);
    if (!randomPhase) return;
    // At a random moment the floor is half a period, where a bare client's
    // median lies; ours is that plus the one period of the stamped sends.
    const Spread ours = SpreadOf(latencies);
    state.counters["median_over_half_period_ms"] = ours.median - PeriodMs() / 2;
    if (const auto bare = BareSenderSpread(rig.synth, rig.random)) {
        state.counters["bare_median_ms"] = bare->median;
        state.counters["bare_p99_ms"] = bare->p99;
        state.counters["median_over_bare_ms"] = ours.median - bare->median;
        state.counters["p99_over_bare_ms"] = ours.p99 - bare->p99;
    } else {
        state.counters["bare_median_ms"] = -1; // the bare client could not be measured
    }
}
BENCHMARK(BM_JackEditLatency)
    ->ArgName("phase")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A bare thru client: whatever reaches its input leaves its output in the
// same process cycle at the same frame, and the moment it saw the input is
// kept (the steady clock, as our input's arrival stamp).
class BareThru {
  public:
    explicit BareThru(const std::string& name) {
        jack_status_t status{};
        client_ = jack_client_open(name.c_str(), JackNoStartServer, &status);
        if (client_ == nullptr) return;
        in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        out_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client_, &BareThru::Process, this);
        ok_ = in_ != nullptr && out_ != nullptr && jack_activate(client_) == 0;
    }
    ~BareThru() {
        if (client_ == nullptr) return;
        jack_deactivate(client_);
        jack_client_close(client_);
    }
    BareThru(const BareThru&) = delete;
    BareThru& operator=(const BareThru&) = delete;

    bool Connect(const std::string& from, const std::string& to) {
        return ok_ && jack_connect(client_, from.c_str(), jack_port_name(in_)) == 0 &&
               jack_connect(client_, jack_port_name(out_), to.c_str()) == 0;
    }
    // When the last input was seen, in steady clock ticks (0: none yet).
    Clock::time_point Seen() const { return Clock::time_point(Clock::duration(seen_.load())); }
    void Forget() { seen_.store(0); }

  private:
    static int Process(jack_nframes_t frames, void* arg) {
        auto& self = *static_cast<BareThru*>(arg);
        void* in = jack_port_get_buffer(self.in_, frames);
        void* out = jack_port_get_buffer(self.out_, frames);
        jack_midi_clear_buffer(out);
        const jack_nframes_t count = jack_midi_get_event_count(in);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, in, i) != 0) continue;
            if (auto* bytes = jack_midi_event_reserve(out, event.time, event.size))
                std::memcpy(bytes, event.buffer, event.size);
        }
        if (count > 0) self.seen_.store(Clock::now().time_since_epoch().count());
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* in_ = nullptr;
    jack_port_t* out_ = nullptr;
    std::atomic<Clock::rep> seen_{0};
    bool ok_ = false;
};

// The bare thru client's figures: from its input to the device (as ours
// from our input), and from the keyboard's send to the device.
struct BareThruFigures {
    Spread fromInput;
    Spread fromSend;
};

std::optional<BareThruFigures> BareThruSpread(std::mt19937& random) {
    CaptureClient synth("Bench Bare Synth");
    SourceClient keyboard("Bench Bare Keyboard");
    BareThru thru("Bench Bare Thru");
    if (!thru.Connect("Bench Bare Keyboard:out", "Bench Bare Synth:in")) return std::nullopt;
    std::this_thread::sleep_for(50ms);
    std::uniform_real_distribution<double> phase(0.0, PeriodMs());
    std::vector<double> fromInput, fromSend;
    for (int i = 0; i < kMessages; ++i) {
        synth.Clear();
        thru.Forget();
        std::this_thread::sleep_for(Ms(phase(random)));
        const auto sent = Clock::now();
        keyboard.Send({0x90, static_cast<uint8_t>(i % 128), 0x40});
        const auto got = synth.WaitFor(1, 1s);
        if (got.empty()) return std::nullopt;
        fromInput.push_back(Ms(got.front().at - thru.Seen()).count());
        fromSend.push_back(Ms(got.front().at - sent).count());
    }
    return BareThruFigures{SpreadOf(std::move(fromInput)), SpreadOf(std::move(fromSend))};
}

// Our thru of one note after another, from the keyboard's send to the
// device: passed on in the process callback, as the program runs it, or
// left to the owner, which passes it on once it has read the input (thru
// before it moved into the callback). The owner's loop runs in both.
std::optional<std::vector<double>> OurThruFromSend(JackRig& rig, bool inCallback) {
    rig.core.SetInPort(inCallback ? &rig.ports.Input() : nullptr);
    std::this_thread::sleep_for(50ms);
    std::vector<double> fromSend;
    fromSend.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) {
        rig.synth.Clear();
        rig.RandomPhase();
        const auto sent = Clock::now();
        rig.keyboard.Send({0x90, static_cast<uint8_t>(i % 128), 0x40});
        const auto deadline = Clock::now() + 1s;
        bool received = false;
        while (!received && Clock::now() < deadline) {
            rig.ports.WaitForInput(10ms);
            for (const auto& in : rig.ports.TakeInput()) {
                rig.core.ReceiveMidi(in.Bytes(), in.from, in.passedOn);
                received = true;
            }
        }
        const auto got = rig.synth.WaitFor(1, 1s);
        if (!received || got.empty()) return std::nullopt;
        fromSend.push_back(Ms(got.front().at - sent).count());
    }
    return fromSend;
}

void BM_JackThruLatency(benchmark::State& state) {
    if (!InsideHarness(state)) return;
    JackRig rig;
    if (!Ready(state, rig)) return;
    rig.core.SyncThru();
    std::optional<std::vector<double>> ours, owner;
    for (auto _ : state) {
        ours = OurThruFromSend(rig, true);
        owner = OurThruFromSend(rig, false);
    }
    if (!ours || !owner) {
        state.SkipWithError("a thru copy did not arrive");
        return;
    }
    // From the keyboard's send, for us and the bare client of the same run
    // alike (where each side would stamp the input's arrival differs): a
    // random moment of the cycle, so half a period is the floor of all.
    const Spread mine = SpreadOf(std::move(*ours));
    state.counters["period_ms"] = PeriodMs();
    state.counters["median_ms"] = mine.median;
    state.counters["p99_ms"] = mine.p99;
    state.counters["messages"] = static_cast<double>(kMessages);
    const Spread byOwner = SpreadOf(std::move(*owner));
    state.counters["owner_median_ms"] = byOwner.median;
    state.counters["owner_p99_ms"] = byOwner.p99;
    if (const auto bare = BareThruSpread(rig.random)) {
        state.counters["bare_median_ms"] = bare->fromSend.median;
        state.counters["bare_p99_ms"] = bare->fromSend.p99;
        state.counters["p99_over_bare_ms"] = mine.p99 - bare->fromSend.p99;
        state.counters["owner_p99_over_bare_ms"] = byOwner.p99 - bare->fromSend.p99;
    } else {
        state.counters["bare_median_ms"] = -1; // the bare client could not be measured
    }
}
BENCHMARK(BM_JackThruLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace ondrix
