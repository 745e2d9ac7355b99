// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The arithmetic shared by the controls that are dragged or stepped with keys:
// drag anchors and scales, clamping, and the '+' / '-' keys.

#include <optional>

namespace ondrix {

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
};

// A rectangle in the Windows sense: left and top inside, right and bottom
// just outside.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool Contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Pixels of combined movement for a full-range sweep.
inline constexpr float kCoarseScale = 127.0f;
inline constexpr float kFineScale = 1270.0f; // with the right button held

// Where a drag was anchored: the model value and the pointer at that moment.
struct DragAnchor {
    int startValue = 0;
    Point start{};
    float scale = kCoarseScale;
};

// Minimum first, then maximum, so an inverted range gives the maximum.
constexpr int ClampToRange(int v, int minValue, int maxValue) {
    if (v < minValue) v = minValue;
    if (v > maxValue) v = maxValue;
    return v;
}

// A knob: right and down raise the value. The whole sum is truncated toward
// zero; the result is not clamped.
int KnobDragValue(const DragAnchor& a, Point p, int minValue, int maxValue);

// A bar: up raises the value. Only the movement's share is truncated toward
// zero before the start value is added; not clamped.
int BarDragValue(const DragAnchor& a, int y, int minValue, int maxValue);

// '+' and '=' step up, '-' steps down; any other character is not a step.
constexpr std::optional<int> KeyStep(int ch) {
    if (ch == '+' || ch == '=') return 1;
    if (ch == '-') return -1;
    return std::nullopt;
}

} // namespace ondrix
