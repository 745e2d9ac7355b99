// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/WheelLogic.h"

namespace ondrix {

int WheelLogic::Paint() {
    value_ = ModelValue();
    return WheelMarkerTop(value_);
}

void WheelLogic::Write(int v) {
    value_ = v;
    host_.SetParam(value_, binding_, host_.CurrentPart());
}

bool WheelLogic::WriteIfChanged() {
    // The wheel keeps to 0..127 whatever its binding's range says.
    value_ = ClampToRange(value_, 0, kWheelMax);
    if (value_ == current_) return false;
    Write(value_);
    return true;
}

bool WheelLogic::LeftDown(int y) {
    dragging_ = true;
    anchor_ = DragAnchor{ModelValue(), Point{0, y}, kCoarseScale};
    return false;
}

bool WheelLogic::Move(int y, bool leftHeld) {
    if (!leftHeld || !dragging_) return false;
    current_ = ModelValue();
    value_ = anchor_.startValue + (anchor_.start.y - y); // one step per pixel, up raises
    return WriteIfChanged();
}

bool WheelLogic::LeftUp() {
    dragging_ = false;
    if (host_.State().ctrlSource != SRC_BEND) return false;
    Write(kWheelCentre);
    return true;
}

bool WheelLogic::RightDown() {
    // Sent even when the wheel already rests there.
    Write(WheelRestValue(host_.State().ctrlSource));
    return true;
}

bool WheelLogic::Char(int ch) {
    const auto step = KeyStep(ch);
    if (!step) return false;
    current_ = ModelValue();
    value_ += *step;
    return WriteIfChanged();
}

} // namespace ondrix
