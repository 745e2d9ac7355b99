// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the panel controls need from the panel: the value access of the editor
// and the panel's follow-ups after an edit. The program's panel implements
// it; CoreControlHost implements the value access over an EditorCore; tests
// implement it to observe what the controls ask for.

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

    // ---- Follow-ups --------------------------------------------------------
    // What a write brings along (redraws, the panel update) is the write's
    // own: the editor core plans it and tells the panel. The controls report
    // only their gestures.
    // After a knob (fromKnob 1, current part) or a bar (0, the bar's part)
    // wrote a value: redraw what shows the same parameter elsewhere.
    virtual void BarAndKnobFollowUp(int index, int part, int fromKnob) = 0;
    // The program display knob was released: refresh the part, then rebuild
    // the current part's voice list.
    virtual void ProgramFollowUp() = 0;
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
