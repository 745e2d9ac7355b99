// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel update without a window: from the editor's state to the enabled
// and shown state of every panel control. One routine decides availability;
// the panel applies what it returns and touches nothing it leaves open.

#include "app/EditorCore.h"

#include <array>
#include <optional>

namespace ondrix {

// Panel control ids run from 0 to 442 (the last part bar).
inline constexpr int kPanelControlIds = 443;

// Display pages (displayPage).
inline constexpr int PAGE_AMP_EG = 0;
inline constexpr int PAGE_REVERB = 1;
inline constexpr int PAGE_CHORUS = 2;
inline constexpr int PAGE_PAN = 3;
inline constexpr int PAGE_VOLUME = 4;
inline constexpr int PAGE_PITCH_EG = 5;
inline constexpr int PAGE_VARIATION = 6;
inline constexpr int PAGE_AD = 7;
inline constexpr int kDisplayPages = 8;

// What the update decides for one control; an empty field keeps the state.
struct ControlAvailability {
    std::optional<bool> enabled;
    std::optional<bool> shown;
};

// The envelope the display shows after the update.
enum class EnvelopeChoice { Keep, Amplitude, Pitch };

struct PanelAvailability {
    std::array<ControlAvailability, kPanelControlIds> controls{};
    EnvelopeChoice envelope = EnvelopeChoice::Keep;

    // Ids outside 0..442 give an empty entry.
    const ControlAvailability& operator[](int id) const;
    ControlAvailability& At(int id);
};

// The rules in their order, a later rule overriding an earlier one. Reads
// the synth, the controller-message and drum-key switches, the current part's
// voice kind and its controls' bindings, the effect block with its selected
// type, the controller source, the Variation Connection, the sound-card byte
// of the SW mixer and `displayPage`. The update also puts the EQ band back
// to band 1; that change of state is the caller's (EditorCore::SelectEqBand).
PanelAvailability ComputePanelUpdate(const EditorCore& core, int displayPage);

} // namespace ondrix
