// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/EffectTypeResolution.h"

#include "model/EffectTypes.h"
#include "model/ListItemData.h"

#include <algorithm>

namespace ondrix {
namespace {

// Where a block's type number and its sixteen parameters live in the image.
// Parameters 1-10 of the variation block are two bytes each (value / 128,
// value mod 128); parameters 11-16 follow in the block's further range.
struct EffectPlace {
    // Index of the MSB; the LSB is the byte after it, which is why parameter 1 starts two bytes
    // further on.
    std::size_t type;
    std::size_t first; // parameters 1-10
    std::size_t ext;   // parameters 11-16
    bool pairs;
};

// Indexed by block number, so the rows must keep the order of the FX_ constants.
constexpr std::array<EffectPlace, kEffectBlocks> kPlaces{{
    {img::kReverb, img::kReverb + 2, img::kReverbExt, false},
    {img::kChorus, img::kChorus + 2, img::kChorusExt, false},
    {img::kVariation, img::kVariation + 2, img::kVariationExt, true},
    {img::kInsertion, img::kInsertion + 2, img::kInsertionExt, false},
}};

constexpr int kPairParams = 10;
// 127 * 128 + 127, the most that two seven-bit halves can hold.
constexpr int kMaxPairValue = 16383;

bool ValidBlock(int block) {
    return block >= 0 && block < kEffectBlocks;
}

// Splits a type number as EffectTypeValue joins it: 0x4108 gives 0x41 here and 0x08 from LowOf.
// Negative numbers count as 0 in both.
uint8_t HighOf(int typeValue) {
    return static_cast<uint8_t>((std::max(typeValue, 0) / 256) & 0xFF);
}
uint8_t LowOf(int typeValue) {
    return static_cast<uint8_t>(std::max(typeValue, 0) % 256);
}

} // namespace

int EffectTypeValue(const ParamImage& image, int block) {
    if (!ValidBlock(block)) return 0;
    const std::size_t at = kPlaces[static_cast<std::size_t>(block)].type;
    return image[at] * 256 + image[at + 1];
}

std::array<int, kEffectBlocks> FindCurrentEffectTypes(const ParamImage& image, int synthFamily,
                                                      int synthModel) {
    std::array<int, kEffectBlocks> types{};
    for (int b = 0; b < kEffectBlocks; ++b) {
        const int v = EffectTypeValue(image, b);
        types[static_cast<std::size_t>(b)] =
            MatchTypeEntryAtStartup(b, HighOf(v), LowOf(v), synthFamily, synthModel);
    }
    return types;
}

void LoadEntryDefaults(ParamImage& image, int block, int entry, int synthFamily) {
    // Must come first, since EffectBlock turns a bad block number into block 0 while kPlaces would
    // be read out of bounds.
    if (!ValidBlock(block)) return;
    const auto types = EffectBlock(block).types;
    if (entry < 0 || static_cast<std::size_t>(entry) >= types.size()) return;
    const EffectTypeEntry& type = types[static_cast<std::size_t>(entry)];
    const EffectPlace& place = kPlaces[static_cast<std::size_t>(block)];
    for (int p = 0; p < kPairParams; ++p) {
        const int value = TypeDefault(type, synthFamily, p);
        const auto k = static_cast<std::size_t>(p);
        if (place.pairs) {
            const int v = std::clamp(value, 0, kMaxPairValue);
            // A delay of 7150 is stored as 55 and 110, since 55 * 128 + 110 = 7150.
            image[place.first + 2 * k] = static_cast<uint8_t>(v / 128);
            image[place.first + 2 * k + 1] = static_cast<uint8_t>(v % 128);
        } else {
            image[place.first + k] = static_cast<uint8_t>(value & 0xFF);
        }
    }
    // Parameters 11-16 take one byte each in every block, the variation block included, so
    // parameter 11 lands at ext itself.
    for (int p = kPairParams; p < kEffectParams; ++p)
        image[place.ext + static_cast<std::size_t>(p - kPairParams)] =
            static_cast<uint8_t>(TypeDefault(type, synthFamily, p) & 0xFF);
}

void LoadTypeDefaults(ParamImage& image, int block, int typeValue, int synthFamily,
                      int synthModel) {
    if (!ValidBlock(block)) return;
    const int entry =
        MatchTypeEntry(block, HighOf(typeValue), LowOf(typeValue), synthFamily, synthModel);
    // Only parameter bytes are written; the type number in the image stays as it was.
    LoadEntryDefaults(image, block, entry, synthFamily);
}

EffectTypeList BuildEffectTypeList(int block, int typeValue, int synthFamily, int synthModel) {
    EffectTypeList list;
    if (!ValidBlock(block)) return list;
    const EffectBlockRow& row = EffectBlock(block);
    const uint8_t msb = HighOf(typeValue);
    const uint8_t lsb = LowOf(typeValue);
    for (std::size_t i = 0; i < row.types.size(); ++i) {
        const int entry = static_cast<int>(i);
        // Skipped entries make row and entry numbers drift apart: without CHORUS 4, CELESTE 1 is
        // row 4 but entry 5. Both are therefore recorded.
        if (!TypeOffered(block, entry, synthFamily, synthModel)) continue;
        const uint32_t flags = entry == row.defaultType ? 0 : ITEM_NOT_DEFAULT;
        // The same rule as in MatchTypeEntry, so list and loaded defaults agree. Later matches
        // overwrite earlier ones, and rows.size() is the index of the row about to be added.
        if (row.types[i].msb == msb && row.types[i].lsb <= lsb) {
            list.selectedRow = static_cast<int>(list.rows.size());
            list.selectedEntry = entry;
        }
        list.rows.push_back({row.types[i].name, ItemData(flags, static_cast<uint32_t>(entry))});
    }
    return list;
}

} // namespace ondrix
