// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A setup send that Ctrl-C can cut short. The send of a whole image paces its
// bulk dumps over about ten seconds; once interrupted, the pauses end and the
// remaining messages are dropped, so the send returns at once without ever
// sending faster than its pacing allows.

#include "midi/Clock.h"
#include "midi/MidiPorts.h"

#include <chrono>
#include <functional>

namespace ondrix::cli {

using InterruptedFn = std::function<bool()>;

// The pauses of `inner`, in slices, ending early once interrupted.
class InterruptibleClock final : public Clock {
  public:
    static constexpr std::chrono::milliseconds kSlice{10};

    InterruptibleClock(Clock& inner, InterruptedFn interrupted)
        : inner_(inner), interrupted_(std::move(interrupted)) {}
    std::chrono::microseconds Now() const override { return inner_.Now(); }
    void Wait(std::chrono::milliseconds span) override;

  private:
    Clock& inner_;
    InterruptedFn interrupted_;
};

// Passes every message to `inner` until interrupted; then drops them (the
// send is over, as far as the sender can tell).
class InterruptiblePort final : public MidiOutPort {
  public:
    InterruptiblePort(MidiOutPort& inner, InterruptedFn interrupted)
        : inner_(inner), interrupted_(std::move(interrupted)) {}
    bool IsOpen() const override { return inner_.IsOpen(); }
    bool Paced() const override { return inner_.Paced(); }
    int SendShort(uint8_t status, uint8_t data1, uint8_t data2) override;
    int SendLong(std::span<const uint8_t> message) override;

  private:
    MidiOutPort& inner_;
    InterruptedFn interrupted_;
};

} // namespace ondrix::cli
