// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copy and paste of a drum key's parameters and of an effect block's type
// with its parameters, and which of them (or the part) Copy and Paste work on.
// A paste is one undo step and sends what it changed.

#include "app/EditHistory.h"
#include "model/EditState.h"
#include "model/ParamImage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ondrix {

class EditorCore;

// ---- What Copy and Paste work on ----------------------------------------------

enum class ClipTarget { Part, DrumKey, Effect };

// Where the keyboard focus is on the panel.
struct ClipFocus {
    bool partList = false;       // the part list or a part selector
    bool effectControls = false; // the effect block or type list, an effect knob
};

// The part list's focus wins, then the effect controls', then drum-key edit
// (while it is on); anything else is the current part.
ClipTarget ChooseClipTarget(const EditState& state, ClipFocus focus);
// What the target is now, for the menu: "Part 3", "Drum Setup 1 Key 36"
// ("Drum Key" before a key is picked), "Reverb".
std::string ClipTargetName(ClipTarget target, const EditState& state);

// ---- Drum keys -------------------------------------------------------------------

struct DrumKeyCopy {
    std::array<uint8_t, img::kDrumKeySize> bytes{};
    int setup = 0; // 0..3
    int key = kFirstDrumKey;
};

// Nothing for a setup outside 0..3 or a key outside 13..91.
std::optional<DrumKeyCopy> CopyDrumKey(const ParamImage& image, int setup, int key);
// "Drum Setup 1 Key 36 (BASS DRUM H) Level: 127" lines, for the clipboard's text.
std::string DrumKeyCopyText(const ParamImage& image, int setup, int key, int synthFamily,
                            int synthModel);
// Onto any key of any drum setup, as the step "Paste Drum Setup S Key K"; the
// panel redrawn and what changed sent. False, with nothing done, out of range.
bool PasteDrumKey(EditorCore& core, EditHistory& history, const DrumKeyCopy& copy, int setup,
                  int key);

// ---- Effect blocks ------------------------------------------------------------------

// The type (2 bytes) and the 16 parameters of a block, variation parameters
// 1..10 being two bytes each; the return, pan, sends, connection and part
// stay the block's own.
inline constexpr std::size_t kEffectCopyMax = 2 + 20 + img::kEffectExtSize;

struct EffectCopy {
    int block = FX_REVERB;
    std::array<uint8_t, kEffectCopyMax> bytes{};
    std::size_t size = 0;
};

// Nothing for a block outside 0..3.
std::optional<EffectCopy> CopyEffect(const ParamImage& image, int block);
std::string EffectCopyText(const ParamImage& image, int block, int synthFamily, int synthModel);

enum class EffectPaste { Pasted, OtherBlock, TypeNotOffered };
inline constexpr std::string_view kEffectOtherBlock =
    "The copied effect belongs to another block: choose that block to paste it";
inline constexpr std::string_view kEffectTypeNotOffered =
    "This tone generator does not have the copied effect type";
// Onto the same block only (the blocks' type lists and parameter sizes
// differ), and only with a type the model offers in it, as the step "Paste
// Reverb". A new type goes out with all of its parameters: the device loads
// the type's defaults when its type changes.
EffectPaste PasteEffect(EditorCore& core, EditHistory& history, const EffectCopy& copy, int block);

} // namespace ondrix
