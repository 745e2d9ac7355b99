// SPDX-License-Identifier: GPL-3.0-or-later
// The whole-device operations: sending the whole image, Reset All, the XG
// reset of the panel and the reset of the editor to its defaults.

#include "app/EditorCore.h"

#include <algorithm>

namespace ondrix {
namespace {

// Gauge positions that are not the start of an area.
constexpr int kStartPosition = 6;
constexpr int kEffectsPosition = 111;

} // namespace

void EditorCore::RefreshSynth() {
    progress_->Show(kRefreshCaption, kRefreshRange);
    progress_->SetPosition(kStartPosition);
    SendBlock(BLOCK_SOUND_CARD, 0);
    SendBlock(BLOCK_SYSTEM, 0);
    progress_->SetPosition(kEffectsPosition);
    SendBlock(BLOCK_EFFECTS, 0);
    progress_->SetPosition(static_cast<int>(img::kParts));
    SendBlock(BLOCK_EQ, 0);
    // All 32 parts and all four drum setups, whatever the model offers: the
    // device ignores what it does not have.
    for (int p = 0; p < kParts; ++p) {
        progress_->SetPosition(static_cast<int>(img::Part(p)));
        SendBlock(BLOCK_PART, p);
    }
    progress_->SetPosition(static_cast<int>(img::kAdParts));
    SendBlock(BLOCK_AD_PARTS, 0);
    SendBlock(BLOCK_AD_SOUND, 0);
    for (int k = 0; k < kDrumSetups; ++k) {
        progress_->SetPosition(static_cast<int>(img::DrumSetup(k)));
        SendBlock(BLOCK_DRUM, k);
    }
    progress_->Hide();
}

void EditorCore::RestoreSoundCardBytes() {
    const ParamImage& defaults = DefaultImage();
    std::copy(defaults.begin() + img::kSoundCard, defaults.begin() + img::kMixer,
              work_.begin() + img::kSoundCard);
}

bool EditorCore::ResetAll() {
    if (!prompt_->AskYesNo(kResetAllQuestion, kWarningTitle)) return false;
    SendXgAllParameterReset();
    RestoreSoundCardBytes();
    ResetEditor();
    hooks_->ReloadMixer();
    return true;
}

bool EditorCore::XgReset() {
    if (unsaved_ && !prompt_->AskYesNo(kXgResetQuestion, kWarningTitle)) return false;
    SendXgSystemOn();
    ResetEditor();
    return true;
}

void EditorCore::ResetEditor() {
    ResetWorkImage(work_, state_.synthFamily);
    AdoptImage(ImageCause::Reset);
}

} // namespace ondrix
