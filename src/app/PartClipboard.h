// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copy and paste of a multi part: its 104 bytes, pasted onto another part as
// one undo step and sent. The paste keeps the target's receive channel unless
// asked to take it too (the part number is the target's by nature).

#include "app/EditHistory.h"
#include "model/ParamImage.h"

#include <array>
#include <cstdint>
#include <string>

namespace ondrix {

class EditorCore;

struct PartCopy {
    std::array<uint8_t, img::kPartSize> bytes{};
    int sourcePart = 0;
};

PartCopy CopyPart(const ParamImage& image, int part);

// The copied part as text, one "Part 1 Volume: 100" line per parameter, for
// the clipboard's text form.
std::string PartCopyText(const ParamImage& image, int part, int synthFamily, int synthModel);

struct PasteOptions {
    bool receiveChannel = false; // take the copied part's receive channel too
};

// Pastes onto `target` (0..31) as the step "Paste Part N": stores, refreshes
// the part list and sends what changed. False for a target out of range.
bool PastePart(EditorCore& core, EditHistory& history, const PartCopy& copy, int target,
               PasteOptions options = {});

} // namespace ondrix
