// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The auto-repeat timer of the program: a Qt timer on the user-interface
// thread.

#include "controls/logic/RepeatLogic.h"

#include <QTimer>

namespace ondrix {

class QtRepeatTimer final : public RepeatTimer {
  public:
    QtRepeatTimer();
    void Start(std::chrono::milliseconds period, std::function<void()> tick) override;
    void Stop() override { timer_.stop(); }
    bool Running() const override { return timer_.isActive(); }

  private:
    QTimer timer_;
    std::function<void()> tick_;
};

} // namespace ondrix
