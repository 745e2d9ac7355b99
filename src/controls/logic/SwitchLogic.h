// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's bound two-state switch (TStateb) without its window, and the
// image choice it shares with the SW mixer's switch (NewStateb) and the
// picture radios.

#include "controls/logic/ControlHost.h"

namespace ondrix {

// Positions in a switch's image set (SwitchImageSet).
enum SwitchImage : int {
    kSwitchOff = 0,
    kSwitchOn = 1,
    kSwitchOffDisabled = 2,
    kSwitchOnDisabled = 3,
};

constexpr int SwitchImageFor(bool on, bool enabled) {
    if (on) return enabled ? kSwitchOn : kSwitchOnDisabled;
    return enabled ? kSwitchOff : kSwitchOffDisabled;
}

class SwitchLogic {
  public:
    SwitchLogic(ControlHost& host, const ParamBinding& binding)
        : host_(host), binding_(binding), value_(binding.defValue) {}

    const ParamBinding& Binding() const { return binding_; }
    void Rebind(const ParamBinding& binding) { binding_ = binding; }

    // Reads the model; any non-zero value is "on".
    int Paint(bool enabled) {
        value_ = host_.GetParam(binding_, host_.CurrentPart());
        return SwitchImageFor(value_ != 0, enabled);
    }

    // A click writes the opposite of what the last paint showed. No
    // follow-up: what the panel's own switches change elsewhere happens in the
    // value access and the panel update.
    void Click() {
        value_ = value_ == 0 ? 1 : 0;
        host_.SetParam(value_, binding_, host_.CurrentPart());
    }

  private:
    ControlHost& host_;
    ParamBinding binding_;
    int value_;
};

} // namespace ondrix
