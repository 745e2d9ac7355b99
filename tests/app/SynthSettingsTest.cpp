// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SynthSettings.h"

#include "support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace ondrix {
namespace {

TEST(SynthSettings, MissingOrUnusableValuesReadAsTheDefaults) {
    EXPECT_EQ(ReadSynthSettings(ProfileDocument("")), SynthSettings{});
    const SynthSettings read = ReadSynthSettings(ProfileDocument(
        "[SYNTH]\nSoundFont=/usr/share/sounds/sf2/FluidR3_GM.sf2\nAudio=alsa\nSampleRate=48000\n"
        "Buffer=512\nGain=80\n"));
    EXPECT_EQ(read.soundFont, "/usr/share/sounds/sf2/FluidR3_GM.sf2");
    EXPECT_EQ(read.audioSystem, "alsa");
    EXPECT_EQ(read.sampleRate, 48000);
    EXPECT_EQ(read.bufferFrames, 512);
    EXPECT_EQ(read.gainPercent, 80);
    // Every value here is unusable in its own way: an unknown audio system, a rate that is too
    // low, a number with a letter after it, and a negative gain. The result must equal the
    // defaults in all fields, not just in some.
    const SynthSettings bad = ReadSynthSettings(
        ProfileDocument("[SYNTH]\nAudio=oss\nSampleRate=1000\nBuffer=64k\nGain=-5\n"));
    EXPECT_EQ(bad, SynthSettings{});
}

TEST(SynthSettings, SavedAtOnceBesideTheRestOfTheFile) {
    test::TempDir dir;
    const auto path = dir / "ONDRIX.INI";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the save reads it.
    std::ofstream(path) << "; mine\n[OPTIONS]\nSynth=MU50\n";
    SynthSettings s;
    s.soundFont = "/home/me/My SoundFonts/big.sf2"; // longer than the editor's own values
    s.audioSystem = "pulseaudio";
    EXPECT_EQ(SynthSettings{}.audioSystem, "") << "automatic unless chosen";
    s.gainPercent = 120;
    ASSERT_TRUE(SaveSynthSettings(path, s));
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    EXPECT_NE(text.str().find("; mine"), std::string::npos);
    EXPECT_NE(text.str().find("Synth=MU50"), std::string::npos);
    // Reading back must give an equal struct, including the sample rate and buffer, which were
    // left at their defaults. The comment and the other section have to survive beside them.
    EXPECT_EQ(ReadSynthSettings(ProfileDocument(text.str())), s);
}

} // namespace
} // namespace ondrix
