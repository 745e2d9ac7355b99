// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SetupCompare.h"

#include "app/EditorCore.h"

namespace ondrix {

// Swaps the working image with the saved one and back, keeping the edited image and its unsaved
// flag aside meanwhile. Each direction adopts the new image, then sends the differences from the
// one shown before.
bool SetupCompare::Enter() {
    if (active_ || history_.InGesture()) return active_;
    history_.Flush();
    const auto saved = history_.SavedImage();
    if (!saved) return false;
    edited_ = core_.WorkImage();
    edits_ = core_.UnsavedEdits();
    core_.WorkImage() = *saved;
    core_.AdoptImage(ImageCause::Undo);
    core_.WorkImage() =
        *saved; // as the saved setup holds it, whatever kit defaults the redraw filled
    SendImageChanges(core_, edited_);
    active_ = true;
    return true;
}

void SetupCompare::Leave() {
    if (!active_) return;
    const ParamImage shown = core_.WorkImage();
    core_.WorkImage() = edited_;
    core_.AdoptImage(ImageCause::Undo);
    // Stored again because adopting may have filled drum setups with kit defaults over the user's
    // edits.
    core_.WorkImage() = edited_;
    SendImageChanges(core_, shown);
    core_.SetUnsavedEdits(edits_);
    active_ = false;
}

bool SetupCompare::Toggle() {
    if (active_) {
        Leave();
        return false;
    }
    return Enter();
}

} // namespace ondrix
