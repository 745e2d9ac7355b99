// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in synth: how fast a song renders offline (as a multiple of real
// time, and against `fluidsynth -F` on the same song and SoundFont in the
// same run), how soon an edit is heard, and what the idle synth costs.
//
// The song is generated here (two minutes, eight parts and drums, an XG
// setup, controllers and pitch bend); ONDRIX_BENCH_SONG=FILE.MID renders a
// song of your own instead. ONDRIX_BENCH_SOUNDFONT picks the SoundFont.

#include "app/EditorCore.h"
#include "app/SongRender.h"
#include "files/FileIo.h"
#include "files/MidiMerge.h"
#include "midi/Clock.h"
#include "synth/AudioFile.h"
#include "synth/SoundFontChoice.h"
#include "synth/XgSynth.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace ondrix;
using Clock = std::chrono::steady_clock;

// The rate for both renderers under comparison. RenderFluidsynth passes it as the literal text
// "44100", so a change here has to be made there too.
constexpr double kRate = 44100.0;
// Frames per Render call in the two synth benchmarks; at 44100 Hz a block lasts about 1.45 ms,
// which is the finest step in which an edit can be heard.
constexpr int kBlock = 64;

std::string SoundFont() {
    const char* env = std::getenv("ONDRIX_BENCH_SOUNDFONT");
    return env ? env : synth::DefaultSoundFont();
}

// --- A generated song ---------------------------------------------------------

struct Event {
    // Absolute time from the start of the song; FormatZero turns it into deltas.
    uint32_t tick;
    std::vector<uint8_t> bytes; // a channel message, or F0 .. F7
};

// Writes a MIDI variable-length number: 7-bit groups are collected lowest first, then written
// highest first with the top bit set on all but the last. 480 (0x1E0) gives groups 0x60 and 0x03
// and is written as 83 60. The do-while makes 0 come out as one byte, and five groups are enough
// for 32 bits.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0);
    while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    out.push_back(groups[0]);
}

std::vector<uint8_t> FormatZero(std::vector<Event> events, uint16_t division) {
    // Events are added part by part, not in time order, and a delta cannot be negative. The sort
    // must be stable: on channel 2, key 55 ends bar 3 and starts bar 4 on the same tick, and its
    // note off, added first, has to stay ahead of the new note on.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    std::vector<uint8_t> body;
    uint32_t last = 0;
    for (const Event& e : events) {
        PutVarLen(body, e.tick - last);
        last = e.tick;
        // In a file the length follows F0 and counts the bytes after it, the closing F7 included:
        // a 9-byte message is stored as F0, 08 and its remaining 8 bytes. Channel messages go in
        // whole, without running status.
        if (e.bytes[0] == 0xF0) {
            body.push_back(0xF0);
            PutVarLen(body, static_cast<uint32_t>(e.bytes.size() - 1));
            body.insert(body.end(), e.bytes.begin() + 1, e.bytes.end());
        } else {
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
    }
    body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
    out.push_back(static_cast<uint8_t>(division >> 8));
    out.push_back(static_cast<uint8_t>(division));
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // The track is built before its header because this length, which includes the end-of-track
    // event, must come first, high byte first.
    const auto length = static_cast<uint32_t>(body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(length >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// No tempo event is written, so the length rests on the MIDI default of 120 beats per minute: 60
// bars of 4 beats at half a second each.
std::vector<uint8_t> GeneratedSong() {
    constexpr uint16_t kDivision = 480;
    constexpr int kBars = 60; // two minutes at 120 beats per minute
    std::vector<Event> ev;
    auto add = [&](uint32_t t, std::vector<uint8_t> b) { ev.push_back({t, std::move(b)}); };
    auto note = [&](uint32_t t, uint32_t len, int ch, int key, int vel) {
        add(t, {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(key),
                static_cast<uint8_t>(vel)});
        add(t + len, {static_cast<uint8_t>(0x80 | ch), static_cast<uint8_t>(key), 0});
    };
    add(0, {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7});
    const int programs[] = {0, 33, 48, 73, 25, 61, 11, 52};
    for (int ch = 0; ch < 8; ++ch) {
        add(10, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(programs[ch])});
        add(10, {0xF0, 0x43, 0x10, 0x4C, 0x08, static_cast<uint8_t>(ch), 0x13, 60, 0xF7});
    }
    add(20, {0xF0, 0x43, 0x10, 0x4C, 0x08, 0x03, 0x18, 50, 0xF7}); // the flute darker
    const int roots[] = {48, 45, 41, 43};
    for (int bar = 0; bar < kBars; ++bar) {
        // The first bar starts one beat in, at tick 480, after the setup messages at ticks 0 to
        // 20; the next starts at 2400.
        const uint32_t t0 = 480 + static_cast<uint32_t>(bar) * 4 * kDivision;
        const int root = roots[bar % 4];
        for (int beat = 0; beat < 4; ++beat) {
            const uint32_t tb = t0 + static_cast<uint32_t>(beat) * kDivision;
            note(tb, 400, 9, beat % 2 == 0 ? 36 : 38, 100);
            note(tb, 200, 9, 42, 80);
            note(tb + 240, 200, 9, 42, 60);
            note(tb, 440, 1, root - 12, 90);
            add(tb, {0xB2, 11, static_cast<uint8_t>(70 + beat * 15)});
        }
        for (int k : {0, 4, 7}) note(t0, 4 * kDivision - 20, 0, root + 12 + k, 70);
        for (int k : {0, 7, 12, 16}) note(t0, 4 * kDivision, 2, root + k, 60);
        for (int i = 0; i < 8; ++i) {
            const int step[] = {0, 2, 4, 7, 9, 7, 4, 2};
            // The figure is rotated by the bar number, so bar 1 starts on the second step; channel
            // 4 plays it unrotated.
            note(t0 + static_cast<uint32_t>(i) * 240, 220, 3, root + 24 + step[(i + bar) % 8], 85);
            note(t0 + static_cast<uint32_t>(i) * 240, 200, 4, root + 12 + step[i] % 12, 65);
        }
        // Every fourth bar bends channel 3 up from the centre, 64, to 96 in nine messages over one
        // beat. The bend is centred again 10 ticks before the bar ends, or the following bars
        // would play out of tune.
        if (bar % 4 == 3) {
            for (int i = 0; i <= 8; ++i)
                add(t0 + static_cast<uint32_t>(i) * 60,
                    {0xE3, 0, static_cast<uint8_t>(64 + i * 4)});
            add(t0 + 4 * kDivision - 10, {0xE3, 0, 64});
            note(t0, 4 * kDivision, 5, root + 12, 70);
            note(t0, 4 * kDivision, 7, root + 24, 60);
        }
        if (bar % 8 == 0) note(t0, 960, 6, root + 36, 70);
    }
    return FormatZero(std::move(ev), kDivision);
}

std::vector<uint8_t> BenchSong() {
    if (const char* path = std::getenv("ONDRIX_BENCH_SONG")) {
        // A named song that cannot be read ends the program instead of falling back to the
        // generated one, whose figures would pass for the wrong song.
        if (auto bytes = ReadWholeFile(path)) return *bytes;
        std::fprintf(stderr, "cannot read %s\n", path);
        std::exit(1);
    }
    return GeneratedSong();
}

// Passes rendered blocks to the WAV writer. It holds only a reference, so the writer must outlive
// it.
class FileSink final : public AudioBlockSink {
  public:
    explicit FileSink(synth::AudioFileWriter& w) : w_(w) {}
    bool WriteBlock(const float* l, const float* r, std::size_t n) override {
        return w_.Write(l, r, n);
    }

  private:
    synth::AudioFileWriter& w_;
};

class QuietFileErrors final : public MidiFileErrorSink {
  public:
    void ShowMidiFileError(std::string_view) override {}
};

// Merge and render into a WAV file, as `ondrix-cli render` does; the audio's
// length in seconds.
double RenderOurs(const std::vector<uint8_t>& song, const std::string& wav) {
    std::string error;
    synth::SynthOptions o;
    o.soundFont = SoundFont();
    o.sampleRate = kRate;
    auto s = synth::XgSynth::Create(o, error);
    if (!s) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    EditorCore core;
    synth::SynthOutPort a(*s, OutPort::A), b(*s, OutPort::B);
    FakeClock noWaits;
    core.SetClock(&noWaits);
    core.SetOutPort(OutPort::A, &a);
    core.SetOutPort(OutPort::B, &b);
    QuietFileErrors errors;
    SongList list(errors);
    MidiFileSettings settings;
    KeptSongHeaders kept;
    // Has to come before the render, which takes the kept song, division and tempo from the
    // objects handed over here.
    MergeMidiFile(core, {list, settings, kept}, song, "bench.mid");
    auto writer = synth::AudioFileWriter::Open(wav, static_cast<int>(kRate), error);
    FileSink sink(*writer);
    const auto r = RenderKeptSong(*s, list.keptSong, list.header.division, settings.tempo, sink);
    // Closing here keeps the end of the file's writing inside the time the caller measures.
    writer->Close(error);
    return r.totalSeconds;
}

// `fluidsynth -F` on the same song and SoundFont; false when it cannot run.
bool RenderFluidsynth(const std::string& mid, const std::string& wav) {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string sf = SoundFont();
        execlp("fluidsynth", "fluidsynth", "-n", "-i", "-q", "-r", "44100", "-F", wav.c_str(),
               sf.c_str(), mid.c_str(), static_cast<char*>(nullptr));
        // Reached only if execlp fails. _exit leaves the child without running the exit handlers
        // or flushing the output buffers it inherited from the benchmark.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_RenderSong(benchmark::State& state) {
    const auto song = BenchSong();
    // The process id keeps runs at the same time out of each other's files.
    const std::string dir = "/tmp/ondrix-bench-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string mid = dir + "/song.mid";
    WriteFileAtomic(mid, song);
    double audio = 0, ours = 0, theirs = 0;
    int runs = 0;
    bool fluidsynthRan = true;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        audio = RenderOurs(song, dir + "/ours.wav");
        const auto t1 = Clock::now();
        // The call stands left of && so that it runs in every iteration, even after a failure; one
        // failed run keeps the flag false.
        fluidsynthRan = RenderFluidsynth(mid, dir + "/fluidsynth.wav") && fluidsynthRan;
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
        ++runs;
    }
    std::filesystem::remove_all(dir);
    state.counters["audio_s"] = audio;
    // Audio seconds per run times runs, over the total time: 120 s rendered three times in 6 s
    // would give 60.
    state.counters["x_realtime"] = audio * runs / ours;
    if (fluidsynthRan) {
        state.counters["fluidsynth_x_realtime"] = audio * runs / theirs;
        // Below 1 means the built-in synth took less time.
        state.counters["time_vs_fluidsynth"] = ours / theirs;
    } else {
        state.SetLabel("fluidsynth -F did not run");
    }
}
BENCHMARK(BM_RenderSong)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From a parameter change during a held note to the first output block that
// differs from the same notes without it: 0 is the block rendered next.
void BM_EditToChangedBlock(benchmark::State& state) {
    std::string error;
    synth::SynthOptions o;
    o.soundFont = SoundFont();
    o.sampleRate = kRate;
    const std::vector<uint8_t> on{0x90, 60, 100};
    const std::vector<uint8_t> volume{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 20, 0xF7};
    int latency = -1;
    double callSeconds = 0;
    long calls = 0;
    for (auto _ : state) {
        // A fresh pair for each iteration; both get the same note, so the volume message is the
        // only difference in their input.
        auto plain = synth::XgSynth::Create(o, error);
        auto edited = synth::XgSynth::Create(o, error);
        std::vector<float> la(kBlock), ra(kBlock), lb(kBlock), rb(kBlock);
        plain->Send(OutPort::A, on);
        edited->Send(OutPort::A, on);
        constexpr int kEditAt = 40;
        latency = -1;
        for (int block = 0; block < 200 && latency < 0; ++block) {
            // Sent before this block is rendered, so a change heard at once counts as 0.
            if (block == kEditAt) edited->Send(OutPort::A, volume);
            plain->Render(la.data(), ra.data(), kBlock);
            const auto t0 = Clock::now();
            edited->Render(lb.data(), rb.data(), kBlock);
            if (block == kEditAt) {
                callSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
                ++calls;
            }
            // Exact comparison of the left channel. If no block differs within the 200, latency
            // stays -1.
            if (block >= kEditAt && la != lb) latency = block - kEditAt;
        }
    }
    state.counters["blocks_late"] = latency;
    state.counters["period_ms"] = kBlock * 1000.0 / kRate;
    // Adds one block for an edit that just misses the start of a block: a latency of 0 still gives
    // 1.45 ms.
    state.counters["worst_ms"] = (latency + 1) * kBlock * 1000.0 / kRate;
    state.counters["edit_block_us"] = calls ? callSeconds / static_cast<double>(calls) * 1e6 : 0;
}
BENCHMARK(BM_EditToChangedBlock)->Unit(benchmark::kMillisecond)->Iterations(5);

// The synth with no notes: the CPU time of one block against the block's
// length in real time.
void BM_IdleSynth(benchmark::State& state) {
    std::string error;
    synth::SynthOptions o;
    o.soundFont = SoundFont();
    o.sampleRate = kRate;
    auto s = synth::XgSynth::Create(o, error);
    std::vector<float> l(kBlock), r(kBlock);
    for (auto _ : state) s->Render(l.data(), r.data(), kBlock);
    state.SetItemsProcessed(state.iterations());
    // The inverted rate is CPU time per block divided by this value, a hundredth of the block's
    // length, and so a percentage: 14.5 us of CPU for a 1.45 ms block shows as 1.
    state.counters["cpu_percent_of_realtime"] =
        benchmark::Counter(kBlock / (100.0 * kRate), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
// Counts the CPU time of all the process's threads, not just the one calling Render.
BENCHMARK(BM_IdleSynth)->MeasureProcessCPUTime();

} // namespace
