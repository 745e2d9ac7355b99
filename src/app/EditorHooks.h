// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the editor core asks of its surroundings: the panel's window side
// effects, Yes/No questions, and the progress display of a refresh. Every
// hook has a do-nothing default, so the CLI and the tests override only what
// they observe.

#include "app/MessageTitles.h"

#include <string_view>

namespace ondrix {

// What the core tells the panel: the one way a planned write, a commit, a
// part refresh or a replaced image reaches the window. The controls only ask
// (ControlHost); the core plans and tells the panel here. Control ids are the
// panel's fixed control identifiers, which equal the binding rows of the
// controls (the slots).
class PanelHooks {
  public:
    virtual ~PanelHooks() = default;
    // A write changed the stored value of binding row `row` for `part`:
    // repaint every control that shows it.
    virtual void ParamChanged(int /*row*/, int /*part*/) {}
    // A committed voice change: the current part's voice list is built again
    // (after RefreshPartDisplay).
    virtual void RebuildVoiceList() {}
    // The control `slot` now holds a copy of binding row `row`.
    virtual void RebindControl(int /*slot*/, int /*row*/) {}
    // Repaint a control from the model.
    virtual void RedrawControl(int /*id*/) {}
    virtual void EnableControl(int /*id*/, bool /*enabled*/) {}
    virtual void SetControlText(int /*id*/, std::string_view /*text*/) {}
    // The panel update: recompute which controls are enabled and shown.
    virtual void PanelUpdate() {}

    // The part list was rebuilt (EditorCore::RefreshParts): show its rows in
    // part-row mode, select the current part's row, set the voice-kind radio
    // of its kind and repaint the bank display.
    virtual void RefreshPartDisplay() {}
    // What the panel shows of a replaced image (EditorCore::AdoptImage), in
    // this order after the part list above, then the panel update, the mixer
    // and the repaint.
    virtual void RefreshEffectPage() {}
    virtual void SelectControllerNumbers(int /*ac1*/, int /*ac2*/) {}
    virtual void SelectEqType(int /*eqType*/) {}
    virtual void InvalidatePanel() {}
    // The SW mixer dialog takes its values from the image again.
    virtual void ReloadMixer() {}
    // The frame window's caption: the current file's full path.
    virtual void SetFrameCaption(std::string_view /*path*/) {}
};

// A Yes/No question (the program shows a box with the error icon).
class Prompt {
  public:
    virtual ~Prompt() = default;
    virtual bool AskYesNo(std::string_view text, std::string_view title) = 0;
};

// Answers every question the same way; the core's default answers No, so a
// caller that set no prompt never loses data to a reset.
class FixedPrompt final : public Prompt {
  public:
    explicit FixedPrompt(bool answer) : answer_(answer) {}
    bool AskYesNo(std::string_view, std::string_view) override { return answer_; }

  private:
    bool answer_;
};

// The progress gauge of a refresh. Each position is shown at once.
class RefreshProgress {
  public:
    virtual ~RefreshProgress() = default;
    virtual void Show(std::string_view /*caption*/, int /*rangeMax*/) {}
    virtual void SetPosition(int /*position*/) {}
    virtual void Hide() {}
};

// The texts of the questions and of the gauge.
inline constexpr std::string_view kResetAllQuestion =
    "All Internal Synth edits will be lost...Perform Reset";
inline constexpr std::string_view kXgResetQuestion = "All edits will be lost...Perform XG Reset";
inline constexpr std::string_view kRefreshCaption = "Sending Data To Synth";

} // namespace ondrix
