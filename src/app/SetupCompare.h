// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Compare: the working image swapped for the setup last saved or loaded and
// back, so that the user hears the edited sound against the original. Each
// switch sends only what differs. While comparing, the panel refuses edits
// (kCompareRefusal) and the menu commands leave the comparison first; the
// edited setup comes back untouched.

#include "app/EditHistory.h"
#include "model/ParamImage.h"

#include <string_view>

namespace ondrix {

class EditorCore;

inline constexpr std::string_view kCompareRefusal =
    "Comparing with the saved setup: switch Compare off to edit";

class SetupCompare {
  public:
    SetupCompare(EditorCore& core, EditHistory& history) : core_(core), history_(history) {}
    SetupCompare(const SetupCompare&) = delete;
    SetupCompare& operator=(const SetupCompare&) = delete;

    bool Active() const { return active_; }
    // Shows and sends the saved setup. False, with nothing changed, during a
    // gesture or when no saved state is within reach of the history.
    bool Enter();
    // Back to the edited setup, sending what differs. Nothing when not comparing.
    void Leave();
    // Enter or Leave; returns whether comparing afterwards.
    bool Toggle();

  private:
    EditorCore& core_;
    EditHistory& history_;
    ParamImage edited_{};
    bool edits_ = false; // the unsaved-edits flag of the edited setup
    bool active_ = false;
};

} // namespace ondrix
