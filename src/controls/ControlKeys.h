// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys that move a focused value control (knob, value box, bar): '+' and
// '-' or the arrow keys one step, Page Up and Page Down ten steps, Home and
// End to the ends of the range. F2 or a digit opens the typed entry instead
// (ValueEntryBox.h).

#include "controls/logic/DragMath.h"

#include <QKeyEvent>
#include <optional>

namespace ondrix {

inline constexpr int kPageSteps = 10;

struct KeyMove {
    int steps = 0; // up (positive) or down by this many values
    int toEnd = 0; // -1: to the minimum, +1: to the maximum (then steps is 0)
};

inline std::optional<KeyMove> KeyMoveFor(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        return KeyMove{1, 0};
    case Qt::Key_Down:
    case Qt::Key_Left:
        return KeyMove{-1, 0};
    case Qt::Key_PageUp:
        return KeyMove{kPageSteps, 0};
    case Qt::Key_PageDown:
        return KeyMove{-kPageSteps, 0};
    case Qt::Key_Home:
        return KeyMove{0, -1};
    case Qt::Key_End:
        return KeyMove{0, 1};
    default:
        break;
    }
    const QString t = e->text();
    if (t.size() == 1)
        if (const auto step = KeyStep(t.at(0).toLatin1())) return KeyMove{*step, 0};
    return std::nullopt;
}

// Where a move takes `value`, within minValue..maxValue.
constexpr int MovedValue(KeyMove m, int value, int minValue, int maxValue) {
    if (m.toEnd < 0) return minValue;
    if (m.toEnd > 0) return maxValue;
    return ClampToRange(value + m.steps, minValue, maxValue);
}

} // namespace ondrix
