// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in synth's settings, the [SYNTH] section of the configuration:
// SoundFont, audio system, sample rate and buffer where the system lets us
// choose, and gain.

#include "app/ConfigFile.h"
#include "app/PrivateProfile.h"
#include "app/TextFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace ondrix {

inline constexpr std::string_view kSynthSection = "SYNTH";

struct SynthSettings {
    std::string soundFont;   // empty: the system's GM SoundFont
    std::string audioSystem; // "jack", "pulseaudio", "alsa"; empty: the first that works
    int sampleRate = 44100;  // 22050 .. 96000
    int bufferFrames = 256;  // 64 .. 4096
    int gainPercent = 60;    // 0 .. 200, FluidSynth's gain x 100
    bool operator==(const SynthSettings&) const = default;
};

// Missing or unusable values read as the defaults above.
SynthSettings ReadSynthSettings(const ProfileDocument& doc);
void WriteSynthSettings(ProfileDocument& doc, const SynthSettings& settings);
// Writes the section into the configuration file at once, leaving the rest
// of the file as it is; the message when that failed.
WriteResult SaveSynthSettings(const std::filesystem::path& path, const SynthSettings& settings);

} // namespace ondrix
