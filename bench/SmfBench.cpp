// SPDX-License-Identifier: GPL-3.0-or-later
// Standard MIDI File reader and writer on generated 16-track format 1 songs
// of 5, 10 and 20 MB: events per second, bytes per second, and (comparing the
// sizes) how the time grows with the file.

#include "SmfBenchSupport.h"
#include "files/MidiFileErrors.h"
#include "files/MidiFileReader.h"
#include "files/MidiFileWriter.h"
#include "files/SmfOutput.h"
#include "files/SongList.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace ondrix;

constexpr int kTracks = 16;
constexpr uint16_t kDivision = 480;

using bench::AbortingSink;

// A song of about `megabytes` MB once written: per track notes with their
// note offs, controller and pitch bend sweeps, now and then an XG parameter
// change; each track's events are 0 to 112 ticks apart.
struct Song {
    AbortingSink sink;
    SongList list{sink};
    std::vector<uint8_t> file;
    std::size_t events = 0;
};

std::unique_ptr<Song> MakeSong(int megabytes) {
    auto song = std::make_unique<Song>();
    SongList& list = song->list;
    list.StartList(ExportPoolLimits());
    list.header = SmfHeader{1, kTracks, kDivision};
    // About 4 bytes a written event: a one-byte delta and a 3-byte message.
    const std::size_t perTrack = static_cast<std::size_t>(megabytes) * 1'000'000 / 4 / kTracks;
    const uint8_t xgVolume[] = {0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 0x64, 0xF7};
    uint32_t rng = 12345;
    auto next = [&rng] {
        rng = rng * 1664525u + 1013904223u;
        return rng >> 8;
    };
    // One clock for all tracks, so that events are added in time order.
    uint32_t time = 0;
    for (std::size_t i = 0; i < perTrack; ++i) {
        for (int t = 0; t < kTracks; ++t) {
            auto channel = static_cast<uint8_t>(t);
            auto track = static_cast<uint8_t>(t);
            time += next() % 8;
            const auto a = static_cast<uint8_t>(next() & 0x7F);
            switch (i % 8) {
            case 0:
            case 2:
                list.AddChannelEvent(time, 0, static_cast<uint8_t>(0x90 | channel), a, 100, track);
                break;
            case 1:
            case 3:
                list.AddChannelEvent(time, 0, static_cast<uint8_t>(0x80 | channel), a, 0, track);
                break;
            case 4:
                list.AddChannelEvent(time, 0, static_cast<uint8_t>(0xB0 | channel), 11, a, track);
                break;
            case 5:
                list.AddChannelEvent(time, 0, static_cast<uint8_t>(0xE0 | channel), 0, a, track);
                break;
            case 6:
                list.AddChannelEvent(time, 0, static_cast<uint8_t>(0xD0 | channel), a, 0, track);
                break;
            default:
                if (i % 64 == 7) {
                    list.AddSysExEvent(time, 0, xgVolume, track);
                } else {
                    list.AddChannelEvent(time, 0, static_cast<uint8_t>(0xA0 | channel), a, 9,
                                         track);
                }
            }
            ++song->events;
        }
    }
    MemoryOutput out;
    if (!WriteMidiFile(list, out)) std::abort();
    song->file = out.Bytes();
    return song;
}

Song& SongOf(int megabytes) {
    static std::map<int, std::unique_ptr<Song>> cache;
    auto& slot = cache[megabytes];
    if (!slot) slot = MakeSong(megabytes);
    return *slot;
}

void SetCounters(benchmark::State& state, const Song& song) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * song.file.size()));
    state.counters["events/s"] = benchmark::Counter(static_cast<double>(song.events),
                                                    benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_MB"] = static_cast<double>(song.file.size()) / 1e6;
    state.counters["s/event"] = benchmark::Counter(static_cast<double>(song.events),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The merge's use: new pools sized for the file, then the whole file read.
void BM_ReadMidiFile(benchmark::State& state) {
    const Song& song = SongOf(static_cast<int>(state.range(0)));
    double tempo = 0;
    for (auto _ : state) {
        AbortingSink sink;
        SongList list(sink);
        list.StartList(MergePoolLimits(song.file.size()));
        if (!ReadMidiFile(list, song.file, tempo)) std::abort();
        benchmark::DoNotOptimize(list.Tail());
    }
    SetCounters(state, song);
}

void BM_WriteMidiFile(benchmark::State& state) {
    Song& song = SongOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        MemoryOutput out;
        if (!WriteMidiFile(song.list, out)) std::abort();
        benchmark::DoNotOptimize(out.Bytes().data());
    }
    SetCounters(state, song);
}

BENCHMARK(BM_ReadMidiFile)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteMidiFile)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

} // namespace
