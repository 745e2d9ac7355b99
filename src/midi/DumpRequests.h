// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asking a tone generator for its data: the dump requests of a whole setup, in
// the order the refresh sends the blocks, and what answers each of them.

#include "midi/XgMessages.h"
#include "model/SynthModels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ondrix {

// The areas a pulled block belongs to.
enum class PullArea : uint8_t { System, Effects, Insertion, Eq, Part, AdPart, DrumKey };

// Most bulk dumps that answer one request (reverb, chorus and variation with
// their extensions).
inline constexpr int kMaxPullDumps = 6;

// One block of a setup: the dump request points at its first address; the
// device answers with the bulk dumps listed.
struct PullBlock {
    PullArea area = PullArea::System;
    int index = 0; // part, A/D part or drum setup (0-based)
    int key = 0;   // drum key 13-91
    std::array<uint8_t, 3> address{};
    std::array<BlockItem, kMaxPullDumps> dumps{};
    int dumpCount = 0;

    std::span<const BlockItem> Dumps() const& {
        return {dumps.data(), static_cast<std::size_t>(dumpCount)};
    }
    std::span<const BlockItem> Dumps() const&& = delete;
};

// The blocks of the whole setup a model holds, in the refresh's order: system,
// effects, insertion (four effect blocks), multi EQ, the model's parts, A/D
// parts, then each key 13-91 of the drum setups the model has.
std::vector<PullBlock> PlanPull(const SynthModelInfo& synth);

// "System", "Effects", "Insertion", "EQ", "Part 3", "A/D Part 1",
// "Drum Setup 2 Key 36": 1-based, as the panel numbers them.
std::string PullBlockName(const PullBlock& block);

// The block of `blocks` whose request points at `address`.
const PullBlock* FindPullBlock(std::span<const PullBlock> blocks,
                               const std::array<uint8_t, 3>& address);

inline constexpr std::size_t kRequestSize = 8;
using XgRequest = std::array<uint8_t, kRequestSize>;

// F0 43 2n 4C hh mm ll F7.
XgRequest DumpRequest(const std::array<uint8_t, 3>& address, int deviceNumber);
// F0 43 3n 4C hh mm ll F7.
XgRequest ParameterRequest(const std::array<uint8_t, 3>& address, int deviceNumber);

} // namespace ondrix
