// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's value access: reads through the model's rules, and writes as
// the model plans them — bytes stored, the change sent, the selection state
// and the panel brought along.

#include "app/EditorCore.h"
#include "model/DrumKits.h"

namespace ondrix {

// Reads parameters and carries out writes in two stages. SetParam lets the model plan the write
// from the current image and state, then ApplyWrite stores, sends and informs the panel.
// CommitParam handles the heavier rebuild of the part and voice lists separately, and
// SetDrumKeyMode switches a range of controls between part rows and drum-key rows.
int16_t EditorCore::GetParam(const ParamImage& image, const ParamBinding& b, int part) const {
    return ReadParam(image, work_, state_, b, part);
}

void EditorCore::SetParam(int value, const ParamBinding& b, int part) {
    ApplyWrite(PlanParamWrite(work_, state_, b, value, part), b, part);
}

void EditorCore::ApplyWrite(const ParamWrite& w, const ParamBinding& b, int part) {
    if (w.StoresBytes()) {
        const auto bytes = w.Bytes();
        std::copy(bytes.begin(), bytes.end(),
                  work_.begin() + static_cast<std::ptrdiff_t>(w.offset));
        unsaved_ = true;
    }
    // The new state goes in before the sends, since they read the device number and drum key from
    // state_.
    if (w.state) state_ = *w.state;
    for (const XgParamChange& change : w.Changes()) SendParameterChange(change);
    if (w.controllerForm) SendControllerMessage(b.controller, w.controllerValue, part);
    if (w.testController) SendTestController(w.testSource, w.testValue, part);
    if (w.redraw >= 0) hooks_->RedrawControl(w.redraw);
    switch (w.action) {
    case WriteAction::SelectEqBand:
        SelectEqBand(w.actionValue);
        break;
    case WriteAction::DrumKeyMode:
        SetDrumKeyMode(w.actionValue);
        break;
    case WriteAction::PanelUpdate:
        hooks_->PanelUpdate();
        break;
    case WriteAction::None:
        break;
    }
    // An export writes back what the image holds: nothing new to show.
    if (w.StoresBytes() && !ExportRunning()) hooks_->ParamChanged(b.index, part);
}

void EditorCore::CommitParam(const ParamBinding& b) {
    switch (PlanParamCommit(b)) {
    case CommitAction::RefreshParts:
        RefreshParts();
        hooks_->RebuildVoiceList();
        break;
    case CommitAction::None:
        break;
    }
}

void EditorCore::SetDrumKeyMode(int value) {
    EditState& s = state_;
    s.drumKeyMode = value;
    // The key is cleared on entering and on leaving, so an old selection is never carried over.
    s.drumKey = kNoDrumKey;
    hooks_->SetControlText(kRowDrumKeyMode, kNoDrumKeyText);
    if (value != 0) {
        s.drumSetup = CurrentDrumSelection();
        for (int slot = kFirstDrumKeySlot; slot <= kLastDrumKeySlot; ++slot)
            BindSlot(slot, slot + kDrumKeyRowShift);
    } else {
        for (int slot = kFirstDrumKeySlot; slot <= kLastDrumKeySlot; ++slot) {
            BindSlot(slot, slot);
            // The panel rules switch off slots without storage during drum-key edit, so each slot
            // is enabled again here.
            hooks_->EnableControl(slot, true);
        }
    }
    // This comes last because the panel rules look at the slot bindings made above.
    hooks_->PanelUpdate();
}

int EditorCore::CurrentDrumSelection() const {
    // The qualifier picks the free function; the member of the same name would hide it.
    return ondrix::CurrentDrumSelection(work_, state_);
}

} // namespace ondrix
