// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controller wheel (TWheel) without its window: it sends the selected
// controller source's test value for the current part, and over pitch bend it
// springs back to the centre when released.

#include "controls/logic/ControlHost.h"
#include "controls/logic/DragMath.h"

namespace ondrix {

inline constexpr int kWheelCentre = 64;
inline constexpr int kWheelMax = 127;

// Top of the 8 x 4 marker: at 127 one pixel above the face, at 0 just below
// its 61 pixels.
constexpr int WheelMarkerTop(int value) {
    return 62 - value / 2;
}

// Where a right click puts the wheel: the centre for pitch bend, else 0.
constexpr int WheelRestValue(int ctrlSource) {
    return ctrlSource == SRC_BEND ? kWheelCentre : 0;
}

class WheelLogic {
  public:
    WheelLogic(ControlHost& host, const ParamBinding& binding)
        : host_(host), binding_(binding), value_(binding.defValue) {}

    const ParamBinding& Binding() const { return binding_; }

    // Reads the model; returns the marker's top.
    int Paint();

    // Each returns true when the wheel must be repainted.
    bool LeftDown(int y);
    bool Move(int y, bool leftHeld);
    bool LeftUp();
    bool RightDown();
    bool Char(int ch);

    bool Dragging() const { return dragging_; }

  private:
    int ModelValue() const { return host_.GetParam(binding_, host_.CurrentPart()); }
    void Write(int v);
    bool WriteIfChanged();

    ControlHost& host_;
    ParamBinding binding_;
    int value_;
    int current_ = 0;
    DragAnchor anchor_{};
    bool dragging_ = false;
};

} // namespace ondrix
