// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/KnobLogic.h"

#include "controls/logic/ValueEntry.h"

#include <cmath>

namespace ondrix {
namespace {

// The dot orbits the knob centre at 10 pixels; the angle is measured so that
// 0 points left of the centre.
constexpr double kDotRadius = 10.0;
// The negative angle puts the dot of a minimum value 9 pixels left of the centre and 4 below it.
constexpr double kStartAngle = -0.42;

Point DotAround(double theta, int cx, int cy) {
    return {cx - static_cast<int>(kDotRadius * std::cos(theta)),
            cy - static_cast<int>(kDotRadius * std::sin(theta))};
}

} // namespace

Point KnobDotPosition(int value, int minValue, int maxValue) {
    // A range of one value would divide by zero; its dot rests at the start.
    const int range = maxValue - minValue;
    // The full sweep is 127 / 32, about 3.97 radians, whatever the range, so a value halfway along
    // turns the dot by about 1.98.
    const double turned = range != 0 ? (value - minValue) * 127.0 / (32.0 * range) : 0.0;
    return DotAround(turned + kStartAngle, 14, 27);
}

Point MixerKnobDotPosition(int value) {
    // Same angle as a bound knob with a range of 0..127, where the range cancels out.
    return DotAround(value / 32.0 + kStartAngle, 14, 14);
}

Rect KnobTextRect(int style, int width) {
    const int height = style == kStyleSmallBox ? 10 : 12;
    return {0, 1, width, 1 + height};
}

KnobLogic::KnobLogic(ControlHost& host, const ParamBinding& binding)
    : host_(host), binding_(binding), value_(binding.defValue) {}

int KnobLogic::ModelValue() const {
    return host_.GetParam(binding_, host_.CurrentPart());
}

KnobLogic::Look KnobLogic::Paint(bool enabled, int width) {
    const int part = host_.CurrentPart();
    // Also renews the base of the next key step, since Char adds to value_.
    value_ = host_.GetParam(binding_, part);
    const int def = host_.GetDefault(binding_, part);
    Look look;
    look.face = KnobFaceFor(enabled, focused_, value_ == def);
    look.showDot = binding_.style == kStyleRotary;
    look.dot = focused_ ? kKnobDotFocused : kKnobDot;
    look.dotAt = KnobDotPosition(value_, binding_.minValue, binding_.maxValue);
    look.text = FormatValue(binding_.index, value_, host_.DisplayContext());
    look.textRect = KnobTextRect(binding_.style, width);
    return look;
}

// The start value comes from the model, so a change of scale in mid-drag continues from what is
// stored.
void KnobLogic::Anchor(Point p, float scale) {
    anchor_ = DragAnchor{ModelValue(), p, scale};
}

bool KnobLogic::LeftDown(Point p) {
    dragging_ = true;
    Anchor(p, kCoarseScale);
    return false;
}

bool KnobLogic::Move(Point p, bool leftHeld) {
    if (!leftHeld || !dragging_) return false;
    // Apply compares against current_, so it has to be refreshed before each call; a stale one
    // could suppress a needed write.
    current_ = ModelValue();
    // Computed from the anchor each time, so truncation does not build up over small moves.
    // Overshoot counts too: from 120 with a maximum of 127, 20 units up and 10 back still gives
    // 130, clamped to 127.
    value_ = KnobDragValue(anchor_, p, binding_.minValue, binding_.maxValue);
    return Apply();
}

void KnobLogic::LeftUp() {
    dragging_ = false;
    host_.Commit(binding_);
}

bool KnobLogic::RightDown(Point p, bool leftHeld) {
    if (leftHeld) {
        // Finer steps from where the value is now: nothing jumps.
        if (dragging_) Anchor(p, kFineScale);
        return false;
    }
    current_ = ModelValue();
    value_ = host_.GetDefault(binding_, host_.CurrentPart());
    return Apply();
}

void KnobLogic::RightUp(Point p, bool leftHeld) {
    if (leftHeld) {
        if (dragging_) Anchor(p, kCoarseScale);
        return;
    }
    // Ends the gesture that RightDown began by writing the default.
    host_.Commit(binding_);
}

bool KnobLogic::Char(int ch) {
    const auto step = KeyStep(ch);
    if (!step) return false;
    current_ = ModelValue();
    value_ += *step;
    return Apply();
}

std::string KnobLogic::ShownText() const {
    return TrimmedText(FormatValue(binding_.index, ModelValue(), host_.DisplayContext()));
}

std::string KnobLogic::Type(std::string_view typed) {
    const ValueEntryResult r = ParseValueEntry(typed, binding_.index, binding_.minValue,
                                               binding_.maxValue, host_.DisplayContext());
    // An entry that gives no value returns here with neither a write nor a commit.
    if (!r.value) return r.error;
    MoveTo(*r.value);
    return {};
}

bool KnobLogic::MoveTo(int target) {
    current_ = ModelValue();
    value_ = target;
    const bool changed = Apply();
    // Commits even when the target equals the current value and nothing was written.
    host_.Commit(binding_);
    return changed;
}

bool KnobLogic::Apply() {
    // Clamping before the comparison makes a push past an end already reached count as no change,
    // so nothing is sent.
    value_ = ClampToRange(value_, binding_.minValue, binding_.maxValue);
    if (value_ == current_) return false;
    host_.SetParam(value_, binding_, host_.CurrentPart());
    return true;
}

} // namespace ondrix
