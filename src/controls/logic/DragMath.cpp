// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/DragMath.h"

namespace ondrix {

// Turns pointer movement since the anchor into a value, as movement times range over scale: on a
// 0..127 range 10 pixels add 10 at scale 127, but 1 at scale 1270.
int KnobDragValue(const DragAnchor& a, Point p, int minValue, int maxValue) {
    const double moved = (p.x - a.start.x) + (p.y - a.start.y);
    const double range = maxValue - minValue;
    return static_cast<int>(a.startValue + moved * range / static_cast<double>(a.scale));
}

int BarDragValue(const DragAnchor& a, int y, int minValue, int maxValue) {
    const double moved = a.start.y - y;
    const double range = maxValue - minValue;
    // From a start of 10, a movement worth -0.5 leaves a bar at 10, while the knob's sum of 9.5
    // becomes 9.
    return static_cast<int>(moved * range / static_cast<double>(a.scale)) + a.startValue;
}

} // namespace ondrix
