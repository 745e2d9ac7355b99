// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SW60XG sound card's own mixer and its three further settings: sixteen
// bytes at the end of the working image, edited by the SW mixer dialog's nine
// knobs and eleven switches. The bytes are the single source of truth: every
// control shows what ReadMixerControls gives, and every user action goes
// through MixerKnobChanged or MixerSwitchClicked, which store and send.

#include "model/ParamImage.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ondrix {

class EditorCore;

// Control ids of the dialog.
inline constexpr int kMixerKnobFirst = 400; // knobs 400..408
inline constexpr int kMixerKnobCount = 9;
inline constexpr int kMixerSwitchFirst = 411; // switches 411..421
inline constexpr int kMixerSwitchCount = 11;
inline constexpr int kMixerCardSwitch = 411; // the sound-card mode rocker
inline constexpr int kMixerFirstLink = 418;  // link switches 418..421
inline constexpr int kMixerGroupBox = 410;

// The mixer block: M[0]..M[15] from this image offset.
inline constexpr std::size_t kMixerBlock = img::kSoundCard;
inline constexpr std::size_t kMixerBlockSize = 16;

inline constexpr std::string_view kMixerResetQuestion =
    "XG Parameters Will be Reset...Restore After Action";

// What every control shows, by id.
struct MixerControls {
    std::array<int, kMixerKnobCount> knobs{};      // value 0..127 of knob 400 + i
    std::array<int, kMixerSwitchCount> switches{}; // state 0 or 1 of switch 411 + i
    bool cardSwitchesEnabled = false;              // 412 and 413: only while 411 is on

    int Knob(int id) const { return knobs[static_cast<std::size_t>(id - kMixerKnobFirst)]; }
    int Switch(int id) const { return switches[static_cast<std::size_t>(id - kMixerSwitchFirst)]; }
};

MixerControls ReadMixerControls(const ParamImage& image);

// What a knob or switch is called: its byte's name in the names table
// ("Mixer 00 Left", "Card Mode"), or for a bit of a byte the bit's own
// ("Mixer 07 Bit 0", "Link 00/01"). Empty for other ids.
std::string MixerControlName(int id);

// A knob moved to `value` (0..127): stores it in the knob's byte and sends
// it; with the pair's link on the partner takes the same value and is sent
// too. Knob 404 has no partner. Ids outside 400..408 are ignored.
void MixerKnobChanged(EditorCore& core, int id, int value);

// A click on a switch: its state flips and the block follows. The card rocker
// 411 clears 412 and 413 and then either resends the whole setup (the user
// chose to keep the edits, asked only when there are unsaved edits) or resets
// the editor to its defaults; 412 asks the panel to re-evaluate its controls;
// a link switched on copies the first knob of its pair to the second. Ids
// outside 411..421 are ignored.
void MixerSwitchClicked(EditorCore& core, int id);

} // namespace ondrix
