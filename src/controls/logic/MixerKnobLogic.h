// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SW mixer's knob (NewKnob) without its window: a value 0..127 of its own,
// dragged one step per pixel, reported to the mixer dialog on every change.

#include "controls/logic/ControlHost.h"
#include "controls/logic/DragMath.h"

namespace ondrix {

inline constexpr int kMixerKnobMax = 127;

class MixerKnobLogic {
  public:
    MixerKnobLogic(MixerHost& host, int id) : host_(host), id_(id) {}

    int Id() const { return id_; }
    // Set and read by the dialog; setting reports nothing.
    int Value() const { return value_; }
    void SetValue(int v) { value_ = ClampToRange(v, 0, kMixerKnobMax); }

    // Each returns true when the knob must be repainted.
    bool LeftDown(Point p) {
        dragging_ = true;
        anchor_ = DragAnchor{value_, p, kCoarseScale};
        return false;
    }
    bool Move(Point p, bool leftHeld) {
        if (!leftHeld || !dragging_) return false;
        const int previous = value_;
        value_ = anchor_.startValue + (p.x - anchor_.start.x) + (p.y - anchor_.start.y);
        return Apply(previous);
    }
    void LeftUp() { dragging_ = false; }
    bool Char(int ch) {
        const auto step = KeyStep(ch);
        if (!step) return false;
        const int previous = value_;
        value_ += *step;
        return Apply(previous);
    }
    // A key or the accessibility bus: to `v` (clamped), reported as a drag is.
    bool MoveTo(int v) {
        const int previous = value_;
        value_ = v;
        return Apply(previous);
    }
    bool Dragging() const { return dragging_; }

  private:
    bool Apply(int previous) {
        value_ = ClampToRange(value_, 0, kMixerKnobMax);
        if (value_ == previous) return false;
        host_.KnobChanged(id_);
        return true;
    }

    MixerHost& host_;
    int id_;
    int value_ = 0;
    DragAnchor anchor_{};
    bool dragging_ = false;
};

} // namespace ondrix
