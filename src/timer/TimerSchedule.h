// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calling schedule of one timer, apart from its thread so that it can run
// against a test clock: deadline k is start + k x period, whatever happened to
// the calls before it.

#include <cstdint>

namespace ondrix::platform {

// Waits for each deadline in turn and calls `fire` once per deadline.
// `waitUntil(deadline)` returns at once for a deadline already past, and
// false when the timer was killed meanwhile; `fire()` returns false when the
// timer was killed during the call. A one-shot schedule ends after one call.
template <class TimePoint, class Duration, class WaitUntil, class Fire>
void RunSchedule(TimePoint start, Duration period, bool periodic, WaitUntil&& waitUntil,
                 Fire&& fire) {
    using Rep = typename Duration::rep;
    for (std::uint64_t k = 1;; ++k) {
        if (!waitUntil(start + period * static_cast<Rep>(k))) return;
        if (!fire() || !periodic) return;
    }
}

} // namespace ondrix::platform
