// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/logic/ArtCatalog.h"

#include <algorithm>

namespace ondrix {
namespace {

using R = ArtRole;
using S = ArtState;

// Holds the size, role and state of each picture under its resource id and answers lookups by id.
// The table is fixed at compile time, so ArtCatalog can hand out a view of it, while FindArt
// returns a copy of one entry. The image sets in the header repeat these ids by hand, so
// renumbering a picture means changing both places. The array takes its length from the list, so a
// new entry needs no count.
constexpr std::array kCatalog{
    ArtEntry{300, 32, 46, R::KnobFace, S::Normal},
    ArtEntry{301, 32, 46, R::KnobFace, S::Focused},
    ArtEntry{473, 32, 46, R::KnobFace, S::Disabled},
    ArtEntry{560, 32, 46, R::KnobFace, S::ChangedFocused},
    ArtEntry{561, 32, 46, R::KnobFace, S::Changed},
    ArtEntry{350, 4, 4, R::KnobDot, S::Normal},
    ArtEntry{302, 4, 4, R::KnobDot, S::Focused},
    ArtEntry{359, 32, 14, R::ValueBox, S::Normal},
    ArtEntry{360, 32, 14, R::ValueBox, S::Focused},
    ArtEntry{472, 32, 14, R::ValueBox, S::Disabled},
    ArtEntry{562, 32, 14, R::ValueBox, S::ChangedFocused},
    ArtEntry{563, 32, 14, R::ValueBox, S::Changed},
    ArtEntry{362, 21, 12, R::SmallBox, S::Normal},
    ArtEntry{361, 21, 12, R::SmallBox, S::Focused},
    ArtEntry{476, 21, 12, R::SmallBox, S::Disabled},
    ArtEntry{564, 21, 12, R::SmallBox, S::ChangedFocused},
    ArtEntry{565, 21, 12, R::SmallBox, S::Changed},
    ArtEntry{364, 10, 10, R::Led, S::Normal},
    ArtEntry{363, 10, 10, R::Led, S::On},
    ArtEntry{475, 10, 10, R::Led, S::Disabled},
    ArtEntry{474, 10, 10, R::Led, S::OnDisabled},
    ArtEntry{492, 44, 25, R::CtrlMsgSwitch, S::Normal},
    ArtEntry{490, 44, 25, R::CtrlMsgSwitch, S::On},
    ArtEntry{488, 96, 12, R::DrumKeySwitch, S::Normal},
    ArtEntry{487, 96, 12, R::DrumKeySwitch, S::On},
    ArtEntry{489, 96, 12, R::DrumKeySwitch, S::Disabled},
    ArtEntry{527, 40, 49, R::MixerSwitch, S::Normal},
    ArtEntry{528, 40, 49, R::MixerSwitch, S::On},
    ArtEntry{452, 47, 12, R::PageTab, S::Normal},
    ArtEntry{453, 47, 12, R::PageTab, S::On},
    ArtEntry{524, 44, 25, R::AdPageButton, S::Normal},
    ArtEntry{523, 44, 25, R::AdPageButton, S::On},
    ArtEntry{567, 44, 25, R::CompareSwitch, S::Normal},
    ArtEntry{566, 44, 25, R::CompareSwitch, S::On},
    ArtEntry{356, 32, 12, R::PartTab, S::Normal},
    ArtEntry{357, 32, 12, R::PartTab, S::On},
    ArtEntry{358, 32, 12, R::PartTab, S::Disabled},
    ArtEntry{512, 44, 25, R::XgResetButton, S::Normal},
    ArtEntry{513, 44, 25, R::XgResetButton, S::Focused},
    ArtEntry{514, 44, 25, R::XgResetButton, S::Pressed},
    ArtEntry{351, 44, 25, R::SoundOffButton, S::Normal},
    ArtEntry{354, 44, 25, R::SoundOffButton, S::Focused},
    ArtEntry{352, 44, 25, R::SoundOffButton, S::Pressed},
    ArtEntry{480, 18, 13, R::BankNext, S::Normal},
    ArtEntry{479, 18, 13, R::BankNext, S::Pressed},
    ArtEntry{478, 18, 13, R::BankPrevious, S::Normal},
    ArtEntry{477, 18, 13, R::BankPrevious, S::Pressed},
    ArtEntry{496, 18, 13, R::BankNext, S::Disabled},
    ArtEntry{493, 8, 61, R::Wheel, S::Normal},
    ArtEntry{515, 8, 61, R::Wheel, S::Focused},
    ArtEntry{494, 8, 4, R::WheelMarker, S::Normal},
    ArtEntry{365, 602, 31, R::Keys, S::Normal},
    ArtEntry{366, 602, 31, R::Keys, S::On},
    ArtEntry{470, 320, 74, R::Lcd, S::Normal},
    ArtEntry{526, 32, 32, R::MixerKnob, S::Normal},
};

} // namespace

// The view stays valid for the whole run, as the table is static. It is not a full grid of roles
// by states: MixerKnob has a single picture, 526, which its image set uses for the normal, focused
// and disabled face, and BankPrevious has no disabled entry, its set borrowing 496 from BankNext.
std::span<const ArtEntry> ArtCatalog() {
    return kCatalog;
}

std::optional<ArtEntry> FindArt(int id) {
    // The ids are not in ascending order (302 comes after 350), so this scans from the start; a
    // binary search would need the table sorted first. The ids are unique, so the first match is
    // the one match.
    const auto it = std::find_if(kCatalog.begin(), kCatalog.end(),
                                 [id](const ArtEntry& e) { return e.id == id; });
    // An id that is not listed, such as 303, gives nullopt, which the caller must check before
    // using the entry.
    if (it == kCatalog.end()) return std::nullopt;
    return *it;
}

} // namespace ondrix
