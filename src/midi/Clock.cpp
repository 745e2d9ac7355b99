// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/Clock.h"

#include <thread>

namespace ondrix {

std::chrono::microseconds SteadyClock::Now() const {
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyClock::Wait(std::chrono::milliseconds span) {
    // sleep_until on the steady clock: a wake-up that comes early is resumed,
    // so the wait is never shorter than asked.
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_until(until);
}

void FakeClock::Wait(std::chrono::milliseconds span) {
    waits_.push_back(span);
    now_ += span;
}

std::chrono::milliseconds FakeClock::TotalWaited() const {
    std::chrono::milliseconds total{0};
    for (auto w : waits_) total += w;
    return total;
}

} // namespace ondrix
