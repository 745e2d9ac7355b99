// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/DumpRequests.h"

#include <algorithm>

namespace ondrix {
namespace {

constexpr int kPullFirstDrumKey = 13;
constexpr int kEffectDumps = 6;    // reverb, chorus, variation with their extensions
constexpr int kInsertionDumps = 2; // insertion and its extension
constexpr int kFourEffectBlocks = 4;

constexpr uint8_t kRequestYamaha = 0x43;
constexpr uint8_t kDumpRequestStatus = 0x20;
constexpr uint8_t kParameterRequestStatus = 0x30;
constexpr uint8_t kKindMask = 0xF0;

PullBlock FromPlan(PullArea area, int index, std::span<const BlockItem> items, int key = 0) {
    PullBlock b;
    b.area = area;
    b.index = index;
    b.key = key;
    for (const BlockItem& item : items) {
        if (!item.bulk || item.model != kModelXg || b.dumpCount == kMaxPullDumps) continue;
        b.dumps[static_cast<std::size_t>(b.dumpCount++)] = item;
    }
    b.address = b.dumps[0].address;
    return b;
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

std::vector<PullBlock> PlanPull(const SynthModelInfo& synth) {
    std::vector<PullBlock> blocks;
    const BlockPlan system = PlanBlock(BLOCK_SYSTEM, 0);
    blocks.push_back(FromPlan(PullArea::System, 0, system.Items()));
    const BlockPlan effects = PlanBlock(BLOCK_EFFECTS, 0);
    const auto items = effects.Items();
    blocks.push_back(FromPlan(PullArea::Effects, 0, items.first(kEffectDumps)));
    if (synth.effectBlocks >= kFourEffectBlocks)
        blocks.push_back(
            FromPlan(PullArea::Insertion, 0, items.subspan(kEffectDumps, kInsertionDumps)));
    const BlockPlan eq = PlanBlock(BLOCK_EQ, 0);
    if (synth.multiEq) blocks.push_back(FromPlan(PullArea::Eq, 0, eq.Items()));
    for (int p = 0; p < synth.parts; ++p) {
        const BlockPlan part = PlanBlock(BLOCK_PART, p);
        blocks.push_back(FromPlan(PullArea::Part, p, part.Items()));
    }
    if (synth.adParts) {
        const BlockPlan ad = PlanBlock(BLOCK_AD_PARTS, 0);
        const auto adItems = ad.Items();
        const std::size_t perPart = adItems.size() / 2;
        for (std::size_t a = 0; a < 2; ++a)
            blocks.push_back(FromPlan(PullArea::AdPart, static_cast<int>(a),
                                      adItems.subspan(a * perPart, perPart)));
    }
    for (int k = 0; k < synth.drumSetups; ++k) {
        const BlockPlan drum = PlanBlock(BLOCK_DRUM, k);
        int key = kPullFirstDrumKey;
        for (const BlockItem& item : drum.Items())
            blocks.push_back(FromPlan(PullArea::DrumKey, k, std::span(&item, 1), key++));
    }
    return blocks;
}

std::string PullBlockName(const PullBlock& block) {
    const std::string number = std::to_string(block.index + 1);
    switch (block.area) {
    case PullArea::System:
        return "System";
    case PullArea::Effects:
        return "Effects";
    case PullArea::Insertion:
        return "Insertion";
    case PullArea::Eq:
        return "EQ";
    case PullArea::Part:
        return "Part " + number;
    case PullArea::AdPart:
        return "A/D Part " + number;
    case PullArea::DrumKey:
        return "Drum Setup " + number + " Key " + std::to_string(block.key);
    }
    return {};
}

const PullBlock* FindPullBlock(std::span<const PullBlock> blocks,
                               const std::array<uint8_t, 3>& address) {
    const auto it = std::find_if(blocks.begin(), blocks.end(),
                                 [&](const PullBlock& b) { return b.address == address; });
    return it == blocks.end() ? nullptr : &*it;
}

XgRequest DumpRequest(const std::array<uint8_t, 3>& address, int deviceNumber) {
    return Request(kDumpRequestStatus, address, deviceNumber);
}

XgRequest ParameterRequest(const std::array<uint8_t, 3>& address, int deviceNumber) {
    return Request(kParameterRequestStatus, address, deviceNumber);
}

} // namespace ondrix
