// SPDX-License-Identifier: GPL-3.0-or-later
// Reading, merging and writing Standard MIDI Files of the same size with
// 4, 16, 64 and 256 tracks (10 MB), and of 5, 10, 20 and 40 MB (16 tracks):
// nanoseconds per event, so that the cost per event can be compared across
// track counts and sizes. The files are written here byte by byte, without
// the writer under test: each track plays its own channel with running
// status, 0 to 15 ticks between events, now and then a system exclusive
// message and a tempo change.

#include "SmfBenchSupport.h"
#include "app/EditorCore.h"
#include "files/KeptSongHeaders.h"
#include "files/MidiFileErrors.h"
#include "files/MidiFileReader.h"
#include "files/MidiFileSettings.h"
#include "files/MidiFileWriter.h"
#include "files/MidiMerge.h"
#include "files/SmfOutput.h"
#include "files/SongList.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace ondrix;

constexpr uint16_t kDivision = 480;
constexpr std::size_t kBytesPerMb = 1'000'000;

using bench::AbortingSink;

struct GeneratedFile {
    std::vector<uint8_t> bytes;
    std::size_t events = 0;
};

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// One track of about `bytes` bytes on `channel`.
std::size_t PutTrack(std::vector<uint8_t>& out, std::size_t bytes, uint8_t channel, uint32_t& rng) {
    auto next = [&rng] {
        rng = rng * 1664525u + 1013904223u;
        return rng >> 8;
    };
    out.insert(out.end(), {'M', 'T', 'r', 'k', 0, 0, 0, 0});
    const std::size_t start = out.size();
    std::size_t events = 0;
    int status = -1;
    auto message = [&](uint8_t s, uint8_t a, uint8_t b, bool two) {
        if (s != status) out.push_back(s);
        status = s;
        out.push_back(a);
        if (two) out.push_back(b);
    };
    while (out.size() - start < bytes) {
        out.push_back(static_cast<uint8_t>(next() % 16)); // delta
        const auto a = static_cast<uint8_t>(next() & 0x7F);
        switch (events % 16) {
        case 5:
            message(static_cast<uint8_t>(0xB0 | channel), 7, a, true);
            break;
        case 9:
            message(static_cast<uint8_t>(0xE0 | channel), 0, a, true);
            break;
        case 13:
            message(static_cast<uint8_t>(0xD0 | channel), a, 0, false);
            break;
        case 15:
            if (events % 1024 == 15) {
                out.insert(out.end(), {0xFF, 0x51, 0x03, 0x06, 0x50, static_cast<uint8_t>(a)});
                status = -1;
            } else if (events % 64 == 15) {
                out.insert(out.end(), {0xF0, 0x08, 0x43, 0x10, 0x4C, 0x08, channel, 0x0B, a, 0xF7});
                status = -1;
            } else {
                message(static_cast<uint8_t>(0x90 | channel), a, 0, true);
            }
            break;
        default:
            message(static_cast<uint8_t>(0x90 | channel), a, (events & 1) ? 0 : 100, true);
        }
        ++events;
    }
    out.insert(out.end(), {0x00, 0xFF, 0x2F, 0x00});
    const auto length = static_cast<uint32_t>(out.size() - start);
    for (int i = 0; i < 4; ++i) out[start - 4 + i] = static_cast<uint8_t>(length >> (24 - 8 * i));
    return events;
}

GeneratedFile Generate(int tracks, int megabytes) {
    GeneratedFile file;
    const std::size_t total = static_cast<std::size_t>(megabytes) * kBytesPerMb;
    file.bytes.reserve(total + 4096);
    file.bytes.insert(file.bytes.end(), {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1});
    PutBigEndian(file.bytes, static_cast<uint32_t>(tracks), 2);
    PutBigEndian(file.bytes, kDivision, 2);
    uint32_t rng = 2024;
    for (int t = 0; t < tracks; ++t)
        file.events += PutTrack(file.bytes, total / static_cast<std::size_t>(tracks),
                                static_cast<uint8_t>(t % 16), rng);
    return file;
}

const GeneratedFile& FileOf(int tracks, int megabytes) {
    static std::map<std::pair<int, int>, GeneratedFile> cache;
    auto [it, added] = cache.try_emplace({tracks, megabytes});
    if (added) it->second = Generate(tracks, megabytes);
    return it->second;
}

void SetCounters(benchmark::State& state, const GeneratedFile& file) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
    state.counters["events"] = static_cast<double>(file.events);
    // Seconds per event, shown with its SI prefix ("85n" is 85 ns).
    state.counters["s/event"] = benchmark::Counter(static_cast<double>(file.events),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The merge's pools, then the whole file read.
void BM_SmfRead(benchmark::State& state) {
    const GeneratedFile& file =
        FileOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    MidiFileSettings settings;
    for (auto _ : state) {
        AbortingSink sink;
        SongList list(sink);
        list.StartList(MergePoolLimits(file.bytes.size()));
        if (!ReadMidiFile(list, file.bytes, settings.tempo)) std::abort();
        benchmark::DoNotOptimize(list.Tail());
    }
    SetCounters(state, file);
}

// Merge Midi into a core without ports: read, setup walk, song kept.
void BM_SmfMerge(benchmark::State& state) {
    const GeneratedFile& file =
        FileOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    EditorCore core;
    for (auto _ : state) {
        AbortingSink sink;
        SongList list(sink);
        MidiFileSettings settings;
        KeptSongHeaders kept;
        const MergeResult result = MergeMidiFile(core, {list, settings, kept}, file.bytes, "b.mid");
        if (!result.read) std::abort();
        benchmark::DoNotOptimize(list.keptSong.tail);
    }
    SetCounters(state, file);
}

// The read song written back into memory.
void BM_SmfWrite(benchmark::State& state) {
    const GeneratedFile& file =
        FileOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    AbortingSink sink;
    SongList list(sink);
    list.StartList(MergePoolLimits(file.bytes.size()));
    MidiFileSettings settings;
    if (!ReadMidiFile(list, file.bytes, settings.tempo)) std::abort();
    for (auto _ : state) {
        MemoryOutput out;
        if (!WriteMidiFile(list, out)) std::abort();
        benchmark::DoNotOptimize(out.Bytes().data());
    }
    SetCounters(state, file);
}

// {tracks, MB}: the track counts at 10 MB, then the sizes at 16 tracks.
void Shapes(benchmark::internal::Benchmark* b) {
    for (int tracks : {4, 16, 64, 256}) b->Args({tracks, 10});
    for (int mb : {5, 20, 40}) b->Args({16, mb});
    b->ArgNames({"tracks", "MB"})->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

BENCHMARK(BM_SmfRead)->Apply(Shapes);
BENCHMARK(BM_SmfMerge)->Apply(Shapes);
BENCHMARK(BM_SmfWrite)->Apply(Shapes);

} // namespace
