// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asking a tone generator for its data: the dump units of a whole setup, in
// the order the refresh sends them, and the requests that ask for them.

#include "midi/XgMessages.h"
#include "model/SynthModels.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ondrix {

// The areas a pulled unit belongs to.
enum class PullArea : uint8_t {
    System,
    Reverb,
    Chorus,
    Variation,
    Insertion,
    Eq,
    Part,
    AdPart,
    DrumKey
};

// One dump unit of the XG tables (a run of addresses closed by a "Total
// Size"): the dump request names its top address, and the device answers with
// the one bulk dump of the unit.
struct PullUnit {
    PullArea area = PullArea::System;
    int index = 0; // part, A/D part or drum setup (0-based)
    int key = 0;   // drum key 13-91
    BlockItem dump{};

    const std::array<uint8_t, 3>& Address() const { return dump.address; }
};

// The units of the whole setup a model holds, as the refresh and the SYX
// export send them: system, the effect blocks with their extensions,
// insertion, multi EQ, each half of the model's parts and A/D parts, then
// each key 13-91 of the drum setups the model has.
std::vector<PullUnit> PlanPull(const SynthModelInfo& synth);

// The area a unit belongs to, as the panel numbers it: "System", "Reverb",
// "Part 3", "A/D Part 1", "Drum Setup 2 Key 36".
std::string PullAreaName(const PullUnit& unit);
// The unit itself: its area and top address, "Part 3 (08 02 30)".
std::string PullUnitName(const PullUnit& unit);

// The unit of `units` whose top address is `address`.
const PullUnit* FindPullUnit(std::span<const PullUnit> units,
                             const std::array<uint8_t, 3>& address);

inline constexpr std::size_t kRequestSize = 8;
using XgRequest = std::array<uint8_t, kRequestSize>;

// F0 43 2n 4C hh mm ll F7.
XgRequest DumpRequest(const std::array<uint8_t, 3>& address, int deviceNumber);
// F0 43 3n 4C hh mm ll F7.
XgRequest ParameterRequest(const std::array<uint8_t, 3>& address, int deviceNumber);

} // namespace ondrix
