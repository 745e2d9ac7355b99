// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo: one knob step (one parameter change back) and a whole-file
// load (every byte of the setup changed, sent back as block dumps), with a
// fake clock so that the pacing waits cost nothing; and the memory a step
// keeps, reported as a counter.

#include "CoreRig.h"
#include "app/EditHistory.h"
#include "model/ParamNames.h"

#include <benchmark/benchmark.h>

namespace ondrix {
namespace {

struct Rig : CoreRig {
    Rig() { history.Clear(); }
    EditHistory history{core};
};

void BM_UndoRedoKnobStep(benchmark::State& state) {
    Rig rig;
    rig.history.BeginGesture();
    rig.core.SetParam(77, kRowVolume, 2);
    rig.history.EndGesture();
    const std::size_t perStep = rig.history.MemoryBytes();
    for (auto _ : state) {
        rig.history.Undo();
        rig.history.Redo();
        rig.ClearSent();
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["bytes_per_step"] = static_cast<double>(perStep);
}
BENCHMARK(BM_UndoRedoKnobStep);

// A loaded file that differs from the working image in every parameter byte.
void BM_UndoRedoWholeFileLoad(benchmark::State& state) {
    Rig rig;
    rig.history.BeginGesture("Load ALL.XGS");
    ParamImage& work = rig.core.WorkImage();
    for (std::size_t o = 0; o < img::kSoundCard; ++o)
        work[o] = static_cast<uint8_t>((work[o] + 1) & 0x7F);
    rig.history.EndGesture();
    const std::size_t perStep = rig.history.MemoryBytes();
    std::size_t sent = 0;
    for (auto _ : state) {
        rig.history.Undo();
        rig.history.Redo();
        sent = rig.ports.log.Size();
        rig.ClearSent();
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["bytes_per_step"] = static_cast<double>(perStep);
    state.counters["messages_per_undo_redo"] = static_cast<double>(sent);
}
BENCHMARK(BM_UndoRedoWholeFileLoad);

// A thousand knob steps: the memory the whole bounded history keeps.
void BM_ThousandKnobSteps(benchmark::State& state) {
    std::size_t memory = 0;
    for (auto _ : state) {
        Rig rig;
        for (int i = 0; i < 1000; ++i) {
            rig.history.BeginGesture();
            rig.core.SetParam(i % 128, kRowVolume, i % kParts);
            rig.history.EndGesture();
            if (rig.ports.log.Size() > 4000) rig.ClearSent();
        }
        memory = rig.history.MemoryBytes();
    }
    state.counters["history_bytes"] = static_cast<double>(memory);
}
BENCHMARK(BM_ThousandKnobSteps)->Unit(benchmark::kMillisecond);

void BM_DiffImagesNamed(benchmark::State& state) {
    const ParamImage& a = DefaultImage();
    ParamImage b = a;
    for (std::size_t o = 0; o < img::kSoundCard; o += 7)
        b[o] = static_cast<uint8_t>((b[o] + 1) & 0x7F);
    for (auto _ : state) benchmark::DoNotOptimize(DiffImages(a, b, 0, MODEL_MU).size());
}
BENCHMARK(BM_DiffImagesNamed)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ondrix
