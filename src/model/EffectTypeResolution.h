// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Effect types read from and written into the parameter image: which type
// entry each block holds, the type list a block offers, and the loading of a
// type's default parameters. Nothing here sends.

#include "model/EditState.h"
#include "model/ParamImage.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ondrix {

// The type number an effect block holds in an image: MSB x 256 + LSB; 0 for
// a block outside 0..3.
int EffectTypeValue(const ParamImage& image, int block);

// The type entry of every block, as the editor reads them at set-up, after a
// reset and after a file was loaded or merged (the wider start-up filter:
// XG Level 1 matches any type of its family, PITCH CHANGE on SW60XG and
// XG Level 1).
std::array<int, kEffectBlocks> FindCurrentEffectTypes(const ParamImage& image, int synthFamily,
                                                      int synthModel);

// Copies the defaults of the entry that type number `typeValue` stands for in
// the model's type list (entry 0 when none matches) into the block's sixteen
// parameter bytes. A block outside 0..3 changes nothing.
void LoadTypeDefaults(ParamImage& image, int block, int typeValue, int synthFamily, int synthModel);

// The same copy for a known entry of the block's type table.
void LoadEntryDefaults(ParamImage& image, int block, int entry, int synthFamily);

// The type list of a block for a model: the offered entries in table order,
// each row's item data the entry plus ITEM_NOT_DEFAULT unless it is the
// block's default type, and the row and entry that `typeValue` selects (the
// last offered entry with its MSB and an LSB at most its LSB; row 0 and entry
// 0 when none).
struct EffectTypeListRow {
    std::string_view name;
    uint32_t itemData;
};
struct EffectTypeList {
    std::vector<EffectTypeListRow> rows;
    int selectedRow = 0;
    int selectedEntry = 0;
};
EffectTypeList BuildEffectTypeList(int block, int typeValue, int synthFamily, int synthModel);

} // namespace ondrix
