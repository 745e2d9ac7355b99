// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every picture the panel controls draw, by resource id: its size and what it
// shows. The artwork is drawn from this list, and the image sets the panel
// hands to its controls name these ids.

#include <array>
#include <optional>
#include <span>

namespace ondrix {

// What a picture shows.
enum class ArtRole {
    KnobFace,       // 32 x 46 rotary knob with the value band on top
    KnobDot,        // 4 x 4 pointer dot
    ValueBox,       // 32 x 14 value window
    SmallBox,       // 21 x 12 value window of the part matrix
    Led,            // 10 x 10 LED switch (also the voice-kind radios)
    CtrlMsgSwitch,  // 44 x 25 push switch with a lamp: controller messages
    DrumKeySwitch,  // 96 x 12 lit strip that carries the drum key's name
    MixerSwitch,    // 40 x 49 rocker of the SW mixer
    PageTab,        // 47 x 12 display page selector (text drawn by the radio)
    AdPageButton,   // 44 x 25 A/D page push button with a lamp
    CompareSwitch,  // 44 x 25 push switch with a lamp: compare with the saved setup
    PartTab,        // 32 x 12 part selector (text drawn by the radio)
    XgResetButton,  // 44 x 25
    SoundOffButton, // 44 x 25
    BankNext,       // 18 x 13 arrow button
    BankPrevious,   // 18 x 13 arrow button
    Wheel,          // 8 x 61 controller wheel
    WheelMarker,    // 8 x 4 wheel position marker
    Keys,           // 602 x 31 keyboard
    Lcd,            // 320 x 74 envelope display glass
    MixerKnob,      // 32 x 32 knob of the SW mixer
};

// Which look of its role a picture has.
enum class ArtState {
    Normal,  // at default / off / unchecked / released
    Focused, // at default with the focus
    Changed, // value differs from the default
    ChangedFocused,
    On, // switched on / checked / in range / lit
    Pressed,
    Disabled,
    OnDisabled,
};

struct ArtEntry {
    int id;
    int width;
    int height;
    ArtRole role;
    ArtState state;
};

std::span<const ArtEntry> ArtCatalog();
std::optional<ArtEntry> FindArt(int id);

// Image sets in the order the controls take them.
// Knob: face at default, at default focused, dot, dot focused, disabled,
// changed focused, changed.
using KnobImageSet = std::array<int, 7>;
inline constexpr KnobImageSet kKnobImages{300, 301, 350, 302, 473, 560, 561};
inline constexpr KnobImageSet kValueBoxImages{359, 360, 350, 302, 472, 562, 563};
inline constexpr KnobImageSet kSmallBoxImages{362, 361, 350, 302, 476, 564, 565};

// Switches and radios: off, on, off disabled, on disabled.
using SwitchImageSet = std::array<int, 4>;
inline constexpr SwitchImageSet kLedImages{364, 363, 475, 474};
inline constexpr SwitchImageSet kCtrlMsgSwitchImages{492, 490, 492, 490};
inline constexpr SwitchImageSet kDrumKeySwitchImages{488, 487, 489, 489};
inline constexpr SwitchImageSet kMixerSwitchImages{527, 528, 527, 528};
inline constexpr SwitchImageSet kPageRadioImages{452, 453, 452, 453};
inline constexpr SwitchImageSet kAdPageRadioImages{524, 523, 524, 523};
inline constexpr SwitchImageSet kCompareSwitchImages{567, 566, 567, 566};
inline constexpr SwitchImageSet kPartRadioImages{356, 357, 358, 358};

// Picture buttons: normal, focused, pressed, disabled.
using ButtonImageSet = std::array<int, 4>;
inline constexpr ButtonImageSet kXgResetImages{512, 513, 514, 514};
inline constexpr ButtonImageSet kSoundOffImages{351, 354, 352, 352};
inline constexpr ButtonImageSet kBankNextImages{480, 480, 479, 496};
inline constexpr ButtonImageSet kBankPreviousImages{478, 478, 477, 496};

// Wheel: face, face focused, marker.
using WheelImageSet = std::array<int, 3>;
inline constexpr WheelImageSet kWheelImages{493, 515, 494};

// Keyboard: keys normal, keys in range.
using KeyboardImageSet = std::array<int, 2>;
inline constexpr KeyboardImageSet kKeyboardImages{365, 366};

inline constexpr int kLcdImage = 470;

// SW mixer knob: face, face focused, dot, dot focused, face disabled.
using MixerKnobImageSet = std::array<int, 5>;
inline constexpr MixerKnobImageSet kMixerKnobImages{526, 526, 350, 302, 526};

} // namespace ondrix
