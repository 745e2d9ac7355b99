// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rendering the built-in synth to memory and measuring what comes out: level,
// balance, brightness, pitch, the tail after the notes. No audio device.

#include "synth/XgSynth.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace ondrix::synth::test {

inline constexpr double kTestRate = 22050.0;
inline constexpr const char* kTestSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// One message at a time in seconds from the start.
struct Timed {
    double at;
    OutPort port;
    std::vector<uint8_t> bytes;
};

struct Audio {
    std::vector<float> left, right;
    double rate = kTestRate;
};

// Whether the test SoundFont is installed.
bool HaveTestSoundFont();

// First in a test (or its SetUp): skips it where the test SoundFont is not
// installed, fails it on CI, where it must be.
#define ONDRIX_REQUIRE_SOUNDFONT()                                                                 \
    do {                                                                                           \
        if (!::ondrix::synth::test::HaveTestSoundFont()) {                                         \
            if (std::getenv("CI")) FAIL() << "no " << ::ondrix::synth::test::kTestSoundFont;       \
            GTEST_SKIP() << "timgm6mb-soundfont is not installed";                                 \
        }                                                                                          \
    } while (0)

// The test SoundFont at the test rate; the rest as the synth starts.
SynthOptions TestSynthOptions();

// A synth on the test SoundFont (null when the SoundFont is not installed).
std::unique_ptr<XgSynth> MakeSynth(std::string& error);

// Renders `seconds` of the messages, in blocks of 64 frames, each message
// given before the block it falls into.
Audio RenderMessages(const std::vector<Timed>& messages, double seconds);

// XG parameter change F0 43 10 4C hh mm ll dd.. F7.
std::vector<uint8_t> XgChange(uint8_t high, uint8_t mid, uint8_t low, std::vector<uint8_t> data);

// Measures over [from, to) seconds.
double Rms(const Audio& a, double from, double to);
double RmsLeft(const Audio& a, double from, double to);
double RmsRight(const Audio& a, double from, double to);
// High-frequency share: RMS of the first difference over RMS of the signal.
double Brightness(const Audio& a, double from, double to);
// Fundamental frequency of the mono mix by autocorrelation, 40..2000 Hz.
double PitchHz(const Audio& a, double from, double to);

} // namespace ondrix::synth::test
