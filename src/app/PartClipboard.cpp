// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PartClipboard.h"

#include "app/EditorCore.h"
#include "model/ParamNames.h"

#include <algorithm>

namespace ondrix {

// Moves a part between images as a plain block of bytes, with the copy independent of the image it
// came from. CopyPart answers an out-of-range part with zeroed bytes that still carry the
// requested number. PastePart overwrites the target's block in the working image, then has the
// core adopt the image before the differences go out.
PartCopy CopyPart(const ParamImage& image, int part) {
    PartCopy copy;
    copy.sourcePart = part;
    if (part < 0 || part >= kParts) return copy;
    const auto from = image.begin() + static_cast<std::ptrdiff_t>(img::Part(part));
    std::copy_n(from, img::kPartSize, copy.bytes.begin());
    return copy;
}

std::string PartCopyText(const ParamImage& image, int part, int synthFamily, int synthModel) {
    std::string text;
    // Area names count parts from one, so part 0 collects the parameters whose area is "Part 1".
    const std::string area = "Part " + std::to_string(part + 1);
    for (const NamedParam& p : NamedParams(image, synthFamily, synthModel))
        if (p.area == area) text += p.name + ": " + p.text + "\n";
    return text;
}

bool PastePart(EditorCore& core, EditHistory& history, const PartCopy& copy, int target,
               PasteOptions options) {
    if (target < 0 || target >= kParts) return false;
    history.Record("Paste Part " + std::to_string(target + 1), [&] {
        ParamImage& work = core.WorkImage();
        const ParamImage before = work;
        const std::size_t base = img::Part(target);
        for (std::size_t k = 0; k < img::kPartSize; ++k) {
            if (k == part::kRcvChannel && !options.receiveChannel) continue;
            work[base + k] = copy.bytes[k];
        }
        // Pasting identical bytes ends here, before the unsaved flag is set or anything is sent.
        if (work == before) return;
        core.SetUnsavedEdits(true);
        // The whole panel follows, FREE included (the reserve may differ).
        core.AdoptImage(ImageCause::Paste);
        SendImageChanges(core, before);
    });
    return true;
}

} // namespace ondrix
