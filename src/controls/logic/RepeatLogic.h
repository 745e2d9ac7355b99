// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The auto-repeat of the bank buttons (TimeButton) without a window: a step
// on every tick of a 125 ms timer while the button is held, and one more for
// the click when it is released over the button. The timer is injected, so the
// pacing can be driven without real time passing.

#include <chrono>
#include <functional>

namespace ondrix {

inline constexpr std::chrono::milliseconds kRepeatPeriod{125};

// A periodic timer. The program uses a window-system timer; tests advance a
// manual one.
class RepeatTimer {
  public:
    virtual ~RepeatTimer() = default;
    // (Re)starts the timer; `tick` runs once per period until Stop.
    virtual void Start(std::chrono::milliseconds period, std::function<void()> tick) = 0;
    virtual void Stop() = 0;
    virtual bool Running() const = 0;
};

// Steps a hold of `held` makes: one per whole period, and one for the click
// when released over the button.
constexpr int RepeatSteps(std::chrono::milliseconds held, bool releasedOver) {
    return static_cast<int>(held / kRepeatPeriod) + (releasedOver ? 1 : 0);
}

// A timer driven by Advance: each period that elapses runs one tick.
class ManualRepeatTimer final : public RepeatTimer {
  public:
    void Start(std::chrono::milliseconds period, std::function<void()> tick) override {
        period_ = period;
        tick_ = std::move(tick);
        sinceTick_ = std::chrono::milliseconds{0};
        running_ = true;
    }
    void Stop() override { running_ = false; }
    bool Running() const override { return running_; }

    void Advance(std::chrono::milliseconds span) {
        while (running_ && period_.count() > 0 && sinceTick_ + span >= period_) {
            span -= period_ - sinceTick_;
            sinceTick_ = std::chrono::milliseconds{0};
            tick_();
        }
        if (running_) sinceTick_ += span;
    }

  private:
    std::chrono::milliseconds period_{0};
    std::chrono::milliseconds sinceTick_{0};
    std::function<void()> tick_;
    bool running_ = false;
};

class RepeatLogic {
  public:
    RepeatLogic(RepeatTimer& timer, std::function<void()> step)
        : timer_(timer), step_(std::move(step)) {}

    void Press() { timer_.Start(kRepeatPeriod, step_); }
    void Release() { timer_.Stop(); }
    // The button's own click (released over it, or the keyboard).
    void Clicked() { step_(); }

  private:
    RepeatTimer& timer_;
    std::function<void()> step_;
};

} // namespace ondrix
