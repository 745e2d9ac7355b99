// SPDX-License-Identifier: GPL-3.0-or-later
// The editor core's hot paths: one knob edit through to the port, and the
// message build of a whole-device refresh (with a fake clock, so the pacing
// waits cost nothing and only the work of building and sending is measured).

#include "CoreRig.h"

#include <benchmark/benchmark.h>

namespace ondrix {
namespace {

struct Rig : CoreRig {
    Rig() { core.SetOutPort(OutPort::B, &ports.b); }
};

void BM_SetParamKnob(benchmark::State& state) {
    Rig rig;
    const ParamBinding volume = LookupBinding(kRowVolume);
    rig.ports.log.Reserve(4096);
    int value = 0;
    for (auto _ : state) {
        rig.core.SetParam(value, volume, 3);
        value = (value + 1) & 0x7F;
        if (rig.ports.log.Size() == 4096) rig.ports.log.Clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetParamKnob);

void BM_SetParamControllerForm(benchmark::State& state) {
    Rig rig;
    rig.core.State().ctrlMessages = 1;
    const ParamBinding vibrato = LookupBinding(kRowVibratoRate); // NRPN: three messages
    int value = 0;
    for (auto _ : state) {
        rig.core.SetParam(value, vibrato, 3);
        value = (value + 1) & 0x7F;
        if (rig.ports.log.Size() >= 4095) rig.ports.log.Clear();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetParamControllerForm);

void BM_RefreshSynth(benchmark::State& state) {
    Rig rig;
    rig.ports.log.Reserve(400);
    for (auto _ : state) {
        rig.core.RefreshSynth();
        benchmark::DoNotOptimize(rig.ports.log.Size());
        rig.ClearSent();
    }
    state.SetItemsProcessed(state.iterations() * 398); // messages per refresh
}
BENCHMARK(BM_RefreshSynth);

} // namespace
} // namespace ondrix
