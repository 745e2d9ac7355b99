// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Time for the send path: the pacing waits between bulk dumps and the
// timestamps of recorded messages. The program uses the monotonic clock; tests
// use FakeClock, which advances only when the core waits and remembers every
// wait, so pacing is checked without real time passing.

#include <chrono>
#include <vector>

namespace ondrix {

class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary origin.
    virtual std::chrono::microseconds Now() const = 0;
    // Blocks the caller for at least `span`.
    virtual void Wait(std::chrono::milliseconds span) = 0;
};

// The monotonic system clock; waits sleep the thread rather than spin.
class SteadyClock final : public Clock {
  public:
    std::chrono::microseconds Now() const override;
    void Wait(std::chrono::milliseconds span) override;
};

class FakeClock final : public Clock {
  public:
    std::chrono::microseconds Now() const override { return now_; }
    void Wait(std::chrono::milliseconds span) override;

    // Moves the time on without counting it as a wait of the core.
    void Advance(std::chrono::microseconds span) { now_ += span; }
    const std::vector<std::chrono::milliseconds>& Waits() const { return waits_; }
    std::chrono::milliseconds TotalWaited() const;
    void ClearWaits() { waits_.clear(); }

  private:
    std::chrono::microseconds now_{0};
    std::vector<std::chrono::milliseconds> waits_;
};

} // namespace ondrix
