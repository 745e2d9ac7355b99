// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a whole-setup dump (the 394 bulk dumps of the SYX export) into an
// image: the work of a SYX import or of Get Setup From Synth once the bytes
// are in.

#include "app/EditorCore.h"
#include "files/SyxExport.h"
#include "midi/XgReceive.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace ondrix {
namespace {

std::vector<std::span<const uint8_t>> SplitMessages(const std::vector<uint8_t>& file) {
    std::vector<std::span<const uint8_t>> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (file[i] == 0xF0) start = i;
        if (file[i] == 0xF7) out.emplace_back(file.data() + start, i + 1 - start);
    }
    return out;
}

void BM_DecodeWholeSetupDump(benchmark::State& state) {
    EditorCore core(0, MODEL_MU);
    const std::vector<uint8_t> syx = BuildSyxFile(core, EXPORT_SETUP);
    const auto messages = SplitMessages(syx);
    ParamImage image = DefaultImage();
    for (auto _ : state) {
        XgReceiveCounts counts;
        for (const auto m : messages) ReceiveXg(image, m, {}, 0, MODEL_MU, counts);
        benchmark::DoNotOptimize(image.data());
        if (counts.Applied() != static_cast<int>(messages.size()))
            state.SkipWithError("a message of the export failed a check");
    }
    state.counters["messages"] = static_cast<double>(messages.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * syx.size()));
}
BENCHMARK(BM_DecodeWholeSetupDump);

} // namespace
} // namespace ondrix
