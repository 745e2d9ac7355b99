// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/BarLogic.h"

#include "controls/logic/ValueEntry.h"

#include <algorithm>

namespace ondrix {

// Turns the model's value into a fill rectangle and turns mouse, key and typed input into model
// writes. Drags, keys and moves set value_ and pass through WriteIfChanged, which clamps it and
// skips the write when it equals current_, the model value read just before. Commit is separate:
// it comes on button release or at the end of MoveTo.
Rect BarFillRect(int value, int minValue, int maxValue, BarMode mode, int width, int height) {
    const int range = maxValue - minValue;
    // For 0 to 127, value 64 gives 64 * 61 / 127 = 30; an empty range gives 0 instead of dividing
    // by zero.
    const int s = range != 0 ? value * kBarTravel / range : 0;
    Rect r{1, 0, width - 1, height};
    if (mode == BarMode::Bottom) {
        r.top = kBarTravel - s;
        return r;
    }
    const int centre = 30;
    // At height 61, value 127 fills rows 0 to 30, value 0 rows 30 to 61, and value 66 ends exactly
    // on the centre.
    const int end = height - s;
    if (centre == end) {
        // No extent: a one-pixel line just below the centre.
        r.top = centre;
        r.bottom = centre + 1;
        return r;
    }
    r.top = std::min(centre, end);
    r.bottom = std::max(centre, end);
    return r;
}

BarLogic::Look BarLogic::Paint(bool focused, int width, int height) {
    value_ = ModelValue();
    const int def = host_.GetDefault(binding_, part_);
    return {{1, 0, width - 1, height},
            BarFillRect(value_, binding_.minValue, binding_.maxValue, mode_, width, height),
            BarFillColour(value_ == def, focused)};
}

void BarLogic::Write() {
    host_.SetParam(value_, binding_, part_);
}

bool BarLogic::WriteIfChanged() {
    // Clamping comes first, so a step past the end equals current_ and writes nothing.
    value_ = ClampToRange(value_, binding_.minValue, binding_.maxValue);
    if (value_ == current_) return false;
    Write();
    return true;
}

bool BarLogic::LeftDown(int y) {
    dragging_ = true;
    Anchor(y, kCoarseScale);
    return false;
}

bool BarLogic::Move(int y, bool leftHeld) {
    if (!leftHeld || !dragging_) return false;
    current_ = ModelValue();
    value_ = BarDragValue(anchor_, y, binding_.minValue, binding_.maxValue);
    return WriteIfChanged();
}

bool BarLogic::RightDown(int y, bool leftHeld) {
    if (leftHeld) {
        // Anchoring again at the present value and y keeps the bar from jumping when the scale
        // changes.
        if (dragging_) Anchor(y, kFineScale);
        return false;
    }
    // Re-sent even when the bar already shows its default.
    value_ = host_.GetDefault(binding_, part_);
    Write();
    return true;
}

void BarLogic::LeftUp() {
    dragging_ = false;
    host_.Commit(binding_);
}

void BarLogic::RightUp(int y, bool leftHeld) {
    if (leftHeld) {
        if (dragging_) Anchor(y, kCoarseScale);
        // No commit here: the drag goes on, and LeftUp commits it.
        return;
    }
    host_.Commit(binding_);
}

bool BarLogic::Char(int ch) {
    const auto step = KeyStep(ch);
    if (!step) return false;
    current_ = ModelValue();
    // Steps from value_, as the last paint or edit left it.
    value_ += *step;
    return WriteIfChanged();
}

std::string BarLogic::ShownText() const {
    return TrimmedText(FormatValue(binding_.index, ModelValue(), host_.DisplayContext()));
}

std::string BarLogic::Type(std::string_view typed) {
    const ValueEntryResult r = ParseValueEntry(typed, binding_.index, binding_.minValue,
                                               binding_.maxValue, host_.DisplayContext());
    if (!r.value) return r.error;
    MoveTo(*r.value);
    return {};
}

bool BarLogic::MoveTo(int target) {
    current_ = ModelValue();
    value_ = target;
    const bool changed = WriteIfChanged();
    // Commits even when the target equals the present value.
    host_.Commit(binding_);
    return changed;
}

} // namespace ondrix
