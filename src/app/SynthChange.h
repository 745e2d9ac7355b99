// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changing the tone generator model being edited: the dialog's choice, the
// question, and the reset that follows.

#include "app/EditorCore.h"
#include "model/SynthModels.h"

#include <string_view>

namespace ondrix {

inline constexpr std::string_view kSynthChangeQuestion =
    "Synth Will be Reset...Perform Synth Change?";

// What the synth change needs from the program besides the core.
class SynthChangeHost {
  public:
    virtual ~SynthChangeHost() = default;
    // Stop playback and forget the kept song, as the Clear Midi command does.
    virtual void StopPlaybackAndClearMidi() = 0;
    // The Select Synth dialog, run modally. A click on a model sets
    // synthFamily and synthModel of `state` at once (ApplySynthChoice).
    virtual void RunSynthDialog(EditState& state) = 0;
    virtual void CloseMixerDialog() = 0;
    // The effect-block list now offers `blocks` entries (3 or 4), entry 0 selected.
    virtual void RefillEffectBlocks(int blocks) = 0;
    // The controller-source list now offers `sources` entries (2 or 6), entry 0 selected.
    virtual void RefillCtrlSources(int sources) = 0;
    virtual void SelectFirstPage() = 0;
};

// The dialog's radio button: family and model of the chosen entry.
void ApplySynthChoice(EditState& state, const SynthModelInfo& model);

// The radio button the dialog checks when it opens: the MU80 for family 0,
// else the button of the model.
const SynthModelInfo& CurrentSynthChoice(const EditState& state);

enum class SynthChangeResult {
    Unchanged, // the dialog closed with the same model: nothing sent, edits kept
    Declined,  // the user answered No: the previous model is back
    Changed,   // XG System On sent and the editor reset for the new model
};

SynthChangeResult ChangeSynth(EditorCore& core, SynthChangeHost& host);

} // namespace ondrix
