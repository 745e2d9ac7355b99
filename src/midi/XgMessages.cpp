// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/XgMessages.h"

namespace ondrix {
namespace {

// Builds XG messages in three steps that share no state. PlanBlock lists the pieces of an area as
// addresses and image offsets, StageBlockItem copies one piece from the image, and FrameXgMessage
// wraps the staged bytes for the wire. The image is read only at staging, so a plan holds no
// parameter values. Image bytes are cut to 7 bits at framing, not before.
constexpr uint8_t Byte(std::size_t v) {
    return static_cast<uint8_t>(v);
}

// Offset and count are narrowed to 16 bits, so both must stay below 65536.
constexpr BlockItem Dump(uint8_t high, uint8_t mid, uint8_t low, std::size_t offset,
                         std::size_t count, uint8_t model = kModelXg) {
    return {
        model, true, {high, mid, low}, static_cast<uint16_t>(offset), static_cast<uint16_t>(count)};
}

// A parameter change carries a single data byte, hence the fixed count of 1.
constexpr BlockItem Change(uint8_t model, uint8_t high, uint8_t mid, uint8_t low,
                           std::size_t offset) {
    return {model, false, {high, mid, low}, static_cast<uint16_t>(offset), 1};
}

constexpr std::array<BlockItem, 8> kEffectDumps{{
    Dump(0x02, 0x01, 0x00, img::kReverb, img::kReverbSize),
    Dump(0x02, 0x01, 0x10, img::kReverbExt, img::kEffectExtSize),
    Dump(0x02, 0x01, 0x20, img::kChorus, img::kChorusSize),
    Dump(0x02, 0x01, 0x30, img::kChorusExt, img::kEffectExtSize),
    Dump(0x02, 0x01, 0x40, img::kVariation, img::kVariationSize),
    Dump(0x02, 0x01, 0x70, img::kVariationExt, img::kEffectExtSize),
    Dump(0x03, 0x00, 0x00, img::kInsertion, img::kInsertionSize),
    Dump(0x03, 0x00, 0x20, img::kInsertionExt, img::kEffectExtSize),
}};

void Add(BlockPlan& plan, const BlockItem& item) {
    // No bound is checked: the array must hold the longest plan, the 79 keys of a drum setup.
    plan.items[static_cast<std::size_t>(plan.count++)] = item;
}

} // namespace

uint8_t BulkChecksum(std::span<const uint8_t> staged) {
    unsigned sum = 0;
    // Masked just as FrameXgMessage masks the bytes it sends, so the sum fits what goes on the
    // wire.
    for (uint8_t b : staged) sum += b & 0x7Fu;
    // A sum of 130 leaves 2 and gives 126. The outer modulo turns 128 into 0 when the sum is a
    // multiple of 128, keeping the result a valid data byte.
    return static_cast<uint8_t>((128u - sum % 128u) % 128u);
}

bool FrameXgMessage(std::span<const uint8_t> staged, bool bulk, uint8_t model, int deviceNumber,
                    XgMessage& out) {
    // Cleared first, so a refused call does not leave the previous message in the buffer.
    out.length = 0;
    // Framing adds up to six bytes to the staged ones: four in front, the checksum and F7.
    if (staged.size() > kMaxStaging) return false;
    auto& b = out.bytes;
    std::size_t n = 0;
    b[n++] = 0xF0;
    b[n++] = 0x43;
    // The high half tells the two forms apart: with a device nibble of 5, a dump gets 05 and a
    // change 15.
    b[n++] = static_cast<uint8_t>((bulk ? 0x00 : 0x10) | DeviceNibble(deviceNumber));
    b[n++] = model;
    for (uint8_t s : staged) b[n++] = s & 0x7F;
    // Covers count, address and data, but not the four header bytes.
    if (bulk) b[n++] = BulkChecksum(staged);
    b[n++] = 0xF7;
    out.length = n;
    return true;
}

BlockPlan PlanBlock(int kind, int index) {
    BlockPlan plan;
    switch (kind) {
    case BLOCK_SYSTEM:
        Add(plan, Dump(0x00, 0x00, 0x00, img::kSystem, img::kSystemSize));
        break;
    case BLOCK_EFFECTS:
        for (const auto& d : kEffectDumps) Add(plan, d);
        break;
    case BLOCK_EQ:
        Add(plan, Dump(0x02, 0x40, 0x00, img::kEq, img::kEqSize));
        break;
    case BLOCK_PART:
        // Leaves the plan empty, which SendBlock takes as nothing to send.
        if (index < 0 || index >= 32) break;
        Add(plan, Dump(0x08, Byte(index), 0x00, img::Part(index), img::kPartRun1Size));
        Add(plan,
            Dump(0x08, Byte(index), 0x30, img::Part(index) + img::kPartRun2, img::kPartRun2Size));
        break;
    case BLOCK_DRUM:
        if (index < 0 || index >= 4) break;
        plan.waitAfterEach = true;
        // Keys 13 to 91 make 79 dumps; index 1 with key 36 is addressed 31 24 00.
        for (int key = 13; key <= 91; ++key)
            Add(plan, Dump(Byte(0x30 + index), Byte(key), 0x00, img::DrumKey(index, key),
                           img::kDrumKeySize));
        break;
    case BLOCK_AD_PARTS:
        for (int a = 0; a < 2; ++a) {
            Add(plan, Dump(0x10, Byte(a), 0x00, img::AdPart(a), img::kAdRun1Size));
            Add(plan, Dump(0x10, Byte(a), 0x30, img::AdPart(a) + img::kAdRun2, img::kAdRun2Size));
        }
        break;
    case BLOCK_AD_SOUND:
        Add(plan, Change(kModelXg, 0x11, 0x00, 0x00, img::kAdSystem));
        Add(plan, Dump(0x00, 0x00, 0x00, img::kMixer, img::kMixerSize, kModelMixer));
        Add(plan, Change(kModelSoundCard, 0x01, 0x00, 0x01, img::kSoundCard + 1));
        break;
    case BLOCK_SOUND_CARD:
        Add(plan, Change(kModelSoundCard, 0x01, 0x00, 0x00, img::kSoundCard));
        break;
    default:
        break;
    }
    return plan;
}

std::size_t StageBlockItem(const BlockItem& item, const ParamImage& image,
                           std::span<uint8_t, kMaxStaging> staging) {
    std::size_t n = 0;
    if (item.bulk) {
        // The count goes out as two 7-bit halves, high first: 200 becomes 01 48.
        staging[n++] = static_cast<uint8_t>((item.count >> 7) & 0x7F);
        staging[n++] = static_cast<uint8_t>(item.count & 0x7F);
    }
    for (uint8_t a : item.address) staging[n++] = a;
    // A parameter change ends up as four staged bytes, three of address and one value.
    for (std::size_t i = 0; i < item.count; ++i) staging[n++] = image[item.imageOffset + i];
    return n;
}

} // namespace ondrix
