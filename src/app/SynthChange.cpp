// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SynthChange.h"

namespace ondrix {

// Switches the edited synth model. The dialog writes its choice straight into the edit state, so
// the change compares that state with the model remembered beforehand, asks for consent, and then
// resets the synth, the lists and the editor in turn.
void ApplySynthChoice(EditState& state, const SynthModelInfo& model) {
    state.synthFamily = model.family;
    state.synthModel = model.model;
}

const SynthModelInfo& CurrentSynthChoice(const EditState& state) {
    return SynthFor(state.synthFamily, state.synthModel);
}

SynthChangeResult ChangeSynth(EditorCore& core, SynthChangeHost& host) {
    EditState& state = core.State();
    // Must be read before the dialog runs, which overwrites both fields; a No puts them back.
    const int oldFamily = state.synthFamily;
    const int oldModel = state.synthModel;

    host.StopPlaybackAndClearMidi();
    host.RunSynthDialog(state);
    if (SameSynth(state.synthFamily, state.synthModel, oldFamily, oldModel))
        return SynthChangeResult::Unchanged;

    if (!core.GetPrompt().AskYesNo(kSynthChangeQuestion, kWarningTitle)) {
        state.synthFamily = oldFamily;
        state.synthModel = oldModel;
        return SynthChangeResult::Declined;
    }

    host.CloseMixerDialog();
    core.SendXgSystemOn();
    core.RestoreSoundCardBytes();

    // The state already holds the new model here, so the lists are filled for it.
    host.RefillEffectBlocks(EffectBlocksOffered(state.synthFamily));
    state.effectBlock = FX_REVERB;
    core.BindEffectPage(FX_REVERB);

    host.RefillCtrlSources(CtrlSourcesOffered(state.synthFamily, state.synthModel));
    state.ctrlSource = SRC_MW;

    host.SelectFirstPage();
    core.ResetEditor();
    return SynthChangeResult::Changed;
}

} // namespace ondrix
