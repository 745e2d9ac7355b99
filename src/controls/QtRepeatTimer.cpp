// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/QtRepeatTimer.h"

namespace ondrix {

// Passes each timeout of a Qt timer to the stored callback; Start replaces both callback and
// period.
QtRepeatTimer::QtRepeatTimer() {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (tick_) tick_();
    });
}

void QtRepeatTimer::Start(std::chrono::milliseconds period, std::function<void()> tick) {
    tick_ = std::move(tick);
    timer_.start(period);
}

} // namespace ondrix
