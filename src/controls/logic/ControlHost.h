// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the panel controls ask of the editor: the value access, writes and
// the end of a gesture, and the few panel gestures (drum key, bank step,
// radio groups). The controls only ask; what a write or a commit brings
// along (redraws elsewhere, the panel update, the part refresh) the core
// plans from the row's record and tells the panel through PanelHooks.
// CoreControlHost implements it over an EditorCore; tests implement it to
// observe what the controls ask for.

#include "model/EditState.h"
#include "model/ParamBinding.h"
#include "model/ValueDisplay.h"

#include <cstdint>
#include <string>

namespace ondrix {

class ControlHost {
  public:
    virtual ~ControlHost() = default;

    // ---- Value access ------------------------------------------------------
    // The value shown for `b` and `part`, from the working image.
    virtual int16_t GetParam(const ParamBinding& b, int part) const = 0;
    // The same parameter's default (the context default of the factory image).
    virtual int16_t GetDefault(const ParamBinding& b, int part) const = 0;
    // Stores and sends; a control calls it only for a value that differs.
    virtual void SetParam(int value, const ParamBinding& b, int part) = 0;
    // The selection state (current part, controller source, drum-key edit,
    // synth family, ...).
    virtual const EditState& State() const = 0;
    // What the value texts depend on besides the value.
    virtual ValueDisplayContext DisplayContext() const {
        const EditState& s = State();
        const int block = s.effectBlock >= 0 && s.effectBlock < kEffectBlocks ? s.effectBlock : 0;
        return ValueDisplayContext{.ctrlMessages = s.ctrlMessages,
                                   .synthFamily = s.synthFamily,
                                   .effectBlock = block,
                                   .selectedTypeRow =
                                       s.effectType[static_cast<std::size_t>(block)]};
    }
    int CurrentPart() const { return State().currentPart; }
    // The parameter's full name ("Part 3 Volume"); empty when it has none.
    virtual std::string ParamNameOf(const ParamBinding&, int) const { return {}; }

    // ---- Gestures ----------------------------------------------------------
    // A gesture on `b` ended: a release, a key step or a typed value. The
    // writes before it were its steps; what follows the commit is the row's.
    virtual void Commit(const ParamBinding& b) = 0;
    // The keyboard touched a note with the left button (drum-key selection).
    virtual void SelectDrumKey(int note) = 0;
    // A channel message for the current part: the channel of `status` is
    // replaced by the part's receive channel, which also picks the port.
    virtual void SendPartShort(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // One bank step of the voice list: next (true) or previous.
    virtual void BankStep(bool next) = 0;
    // A radio of an invisible group was clicked: the panel checks one radio
    // of the group and clears the others.
    virtual void RadioClicked(int groupId, int radioId) = 0;
};

// What the SW mixer dialog's own knobs and switches report to it.
class MixerHost {
  public:
    virtual ~MixerHost() = default;
    // A knob's value changed (it already holds the new value).
    virtual void KnobChanged(int id) = 0;
    // A switch was clicked; the dialog toggles its state and acts.
    virtual void SwitchClicked(int id) = 0;
};

} // namespace ondrix
