// SPDX-License-Identifier: GPL-3.0-or-later
// The part refresh: every part's voice decoded from the working image into
// the part list, the current part's bank display and drum setup, and the drum
// setups kept in step with the kits the parts play.

#include "app/EditorCore.h"
#include "model/DrumKits.h"
#include "model/VoiceTables.h"

#include <algorithm>

namespace ondrix {
namespace {

// Controls the refresh disables: the voice-kind radios and the bank buttons
// belong to the voice list, which the refresh leaves.
constexpr std::array<int, 4> kVoiceListControls{VOICE_NORMAL, VOICE_DRUM, 317, 318};
constexpr int kDrumKeySwitch = kRowDrumKeyMode;

struct PartValues {
    int mode;
    int bank;
    int msb;
    int program;
};

} // namespace

void EditorCore::RefreshParts() {
    const ParamImage& defaults = DefaultImage();
    auto values = [&](const ParamImage& image, int p) {
        return PartValues{GetParam(image, LookupBinding(kRowPartMode), p),
                          GetParam(image, LookupBinding(kRowBank), p),
                          GetParam(image, LookupBinding(kRowBankMsb), p),
                          GetParam(image, LookupBinding(kRowProgram), p)};
    };

    for (int p = 0; p < kParts; ++p) {
        const PartValues v = values(work_, p);
        const PartValues d = values(defaults, p);
        // The mark compares the sum of the four differences, as the list has
        // always shown it: changes that cancel leave the row unmarked.
        const auto sum = static_cast<int16_t>((v.program - d.program) + (v.bank - d.bank) +
                                              (v.msb - d.msb) + (v.mode - d.mode));
        const DecodedPartVoice voice =
            DecodePartVoice(v.mode, v.bank, v.msb, v.program, state_.synthFamily);

        uint32_t flags = sum != 0 ? ITEM_NOT_DEFAULT : 0;
        if (voice.defaultName) flags += ITEM_DEFAULT_NAME;
        const auto i = static_cast<std::size_t>(p);
        parts_.sel[i] = voice.sel;
        parts_.rows[i] = {voice.text, ItemData(flags, static_cast<uint32_t>(voice.index))};

        if (p == state_.currentPart) {
            const bool drum = voice.sel.kind == VOICE_DRUM;
            parts_.bankCaption = drum ? DrumPartModeName(v.mode) : Bank(v.bank).name;
            // Only part modes 2..5 name a drum setup; any other mode (a stray
            // value from a file included) edits none.
            state_.drumSetup = DrumSetupForPartMode(v.mode);
            parts_.drumKeySwitchEnabled = state_.drumSetup >= 0;
        }
        KeepDrumSetupKit(DrumSetupForPartMode(v.mode), voice.sel.entry);
    }

    if (state_.currentPart >= 0 && state_.currentPart < kParts)
        state_.currentChannel = GetParam(kRowRcvChannel + state_.currentPart, state_.currentPart);
    SyncThru();

    hooks_->EnableControl(kDrumKeySwitch, parts_.drumKeySwitchEnabled);
    for (int id : kVoiceListControls) hooks_->EnableControl(id, false);
    hooks_->RefreshPartDisplay();
}

void EditorCore::KeepDrumSetupKit(int setup, int kit) {
    if (setup < 0 || setup >= kDrumSetups) return;
    int& current = state_.setupKit[static_cast<std::size_t>(setup)];
    if (current == kit) return;
    current = kit;
    if (!parts_.fillDrumDefaults) return;
    // Nothing is sent: the tone generator loads the same defaults itself when
    // the kit changes.
    const auto source = DrumDefaultsKit(state_.synthFamily, kit);
    std::copy(source.begin(), source.end(), work_.begin() + img::DrumSetup(setup));
}

} // namespace ondrix
