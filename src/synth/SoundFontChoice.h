// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which SoundFont the built-in synth plays when none is named: the system's
// GM SoundFont, else the TimGM6mb or FluidR3 files the Debian packages
// install.

#include <array>
#include <string>
#include <string_view>

namespace ondrix::synth {

inline constexpr std::array<std::string_view, 3> kSoundFontCandidates{
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
};

// The package that brings a GM SoundFont.
inline constexpr std::string_view kSoundFontPackages = "timgm6mb-soundfont or fluid-soundfont-gm";

// The first candidate that can be read; empty when none can.
std::string DefaultSoundFont();

// The message when a SoundFont cannot be had: names the file (or says that
// none of the candidates is there) and the package to install.
std::string SoundFontMissingText(const std::string& path, const std::string& reason);

} // namespace ondrix::synth
