// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/DumpRequests.h"

#include <algorithm>

namespace ondrix {
namespace {

// Plans which bulk dumps make up a model's whole setup, names them for display and builds the
// requests that ask for them. PlanPull walks the block plans in a fixed order, and AddUnits copies
// their XG bulk items into units tagged with area and index. A unit's address is then the link
// between the parts: it can go into DumpRequest, and FindPullUnit leads from an address back to
// its unit.
constexpr int kPullFirstDrumKey = 13;
constexpr std::size_t kInsertionItems = 2; // insertion and its extension
constexpr int kFourEffectBlocks = 4;

constexpr uint8_t kRequestYamaha = 0x43;
constexpr uint8_t kDumpRequestStatus = 0x20;
constexpr uint8_t kParameterRequestStatus = 0x30;

// The effect plan's bulk dumps in order: reverb, chorus, variation, each with
// its extension, then insertion with its extension.
constexpr std::array<PullArea, 8> kEffectAreas{
    PullArea::Reverb,    PullArea::Reverb,    PullArea::Chorus,    PullArea::Chorus,
    PullArea::Variation, PullArea::Variation, PullArea::Insertion, PullArea::Insertion};

void AddUnits(std::vector<PullUnit>& units, PullArea area, int index,
              std::span<const BlockItem> items) {
    // Items without a bulk dump, or of another model id, are skipped, so a call may add nothing.
    for (const BlockItem& item : items)
        if (item.bulk && item.model == kModelXg) units.push_back({area, index, 0, item});
}

std::string Hex(uint8_t v) {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    // The braces build a string of two characters: 0x4C gives "4" from the high nibble and "C"
    // from the low one.
    return {kDigits[v >> 4], kDigits[v & 0x0F]};
}

XgRequest Request(uint8_t status, const std::array<uint8_t, 3>& address, int deviceNumber) {
    return {0xF0,
            kRequestYamaha,
            static_cast<uint8_t>(status | DeviceNibble(deviceNumber)),
            kModelXg,
            address[0],
            address[1],
            address[2],
            0xF7};
}

} // namespace

std::vector<PullUnit> PlanPull(const SynthModelInfo& synth) {
    std::vector<PullUnit> units;
    const BlockPlan system = PlanBlock(BLOCK_SYSTEM, 0);
    AddUnits(units, PullArea::System, 0, system.Items());
    const BlockPlan effects = PlanBlock(BLOCK_EFFECTS, 0);
    const auto items = effects.Items();
    // Insertion and its extension come last in the effects plan, so a model with fewer than four
    // effect blocks just stops two items early: six of eight.
    const std::size_t effectItems =
        synth.effectBlocks >= kFourEffectBlocks ? items.size() : items.size() - kInsertionItems;
    // Item i takes its area from kEffectAreas[i], so that table must follow the plan's order. The
    // second bound keeps the index inside the table.
    for (std::size_t i = 0; i < effectItems && i < kEffectAreas.size(); ++i)
        AddUnits(units, kEffectAreas[i], 0, items.subspan(i, 1));
    const BlockPlan eq = PlanBlock(BLOCK_EQ, 0);
    if (synth.multiEq) AddUnits(units, PullArea::Eq, 0, eq.Items());
    for (int p = 0; p < synth.parts; ++p) {
        const BlockPlan part = PlanBlock(BLOCK_PART, p);
        AddUnits(units, PullArea::Part, p, part.Items());
    }
    if (synth.adParts) {
        const BlockPlan ad = PlanBlock(BLOCK_AD_PARTS, 0);
        // The A/D part number is not counted here but taken from the middle address byte of the
        // item.
        for (const BlockItem& item : ad.Items())
            AddUnits(units, PullArea::AdPart, item.address[1], std::span(&item, 1));
    }
    for (int k = 0; k < synth.drumSetups; ++k) {
        const BlockPlan drum = PlanBlock(BLOCK_DRUM, k);
        int key = kPullFirstDrumKey;
        for (const BlockItem& item : drum.Items()) {
            AddUnits(units, PullArea::DrumKey, k, std::span(&item, 1));
            // The key counts up from 13 item by item, so the third item is key 15. This expects
            // each drum item to pass the filter in AddUnits, because back() has to be the unit
            // just added.
            units.back().key = key++;
        }
    }
    return units;
}

std::string PullAreaName(const PullUnit& unit) {
    // Indexes start at 0 and shown numbers at 1, while a drum key is shown as it is.
    const std::string number = std::to_string(unit.index + 1);
    switch (unit.area) {
    case PullArea::System:
        return "System";
    case PullArea::Reverb:
        return "Reverb";
    case PullArea::Chorus:
        return "Chorus";
    case PullArea::Variation:
        return "Variation";
    case PullArea::Insertion:
        return "Insertion";
    case PullArea::Eq:
        return "EQ";
    case PullArea::Part:
        return "Part " + number;
    case PullArea::AdPart:
        return "A/D Part " + number;
    case PullArea::DrumKey:
        return "Drum Setup " + number + " Key " + std::to_string(unit.key);
    }
    return {};
}

std::string PullUnitName(const PullUnit& unit) {
    const auto& a = unit.Address();
    return PullAreaName(unit) + " (" + Hex(a[0]) + " " + Hex(a[1]) + " " + Hex(a[2]) + ")";
}

// The result points into the caller's units and is good only as long as they stay in place. It is
// null when no address matches.
const PullUnit* FindPullUnit(std::span<const PullUnit> units,
                             const std::array<uint8_t, 3>& address) {
    const auto it = std::find_if(units.begin(), units.end(),
                                 [&](const PullUnit& u) { return u.Address() == address; });
    return it == units.end() ? nullptr : &*it;
}

XgRequest DumpRequest(const std::array<uint8_t, 3>& address, int deviceNumber) {
    return Request(kDumpRequestStatus, address, deviceNumber);
}

XgRequest ParameterRequest(const std::array<uint8_t, 3>& address, int deviceNumber) {
    return Request(kParameterRequestStatus, address, deviceNumber);
}

} // namespace ondrix
