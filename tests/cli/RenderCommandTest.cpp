// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli render: songs rendered on the built-in synth into audio files,
// read back and measured.

#include "files/FileIo.h"
#include "files/SmfBuilder.h"
#include "model/ParamImage.h"
#include "support/CliRun.h"
#include "support/TempDir.h"
#include "synth/SynthRender.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using test::RunCli;

// The test SoundFont the synth tests render with.
constexpr const char* kSoundFont = synth::test::kTestSoundFont;

// Renders short songs with the render command, reads the audio files back and judges them by
// loudness, length and format. Song builds the MIDI bytes, RunCli renders them, ReadWave loads the
// result into a Wave, and Rms measures a stretch of it. Levels are mostly compared between a plain
// and a quiet render of the same song, so the tests do not depend on exact sample values. Failure
// cases check the exit code and the message instead.
struct Wave {
    int format = 0;
    int rate = 0;
    std::vector<float> samples; // interleaved stereo
    // Halved because each frame holds two samples. A Wave that was never filled has rate 0 and
    // gives 0 instead of dividing by it.
    double Seconds() const { return rate ? static_cast<double>(samples.size()) / 2 / rate : 0; }
    double Rms(double from, double to) const {
        // The time is cut to a whole frame before doubling, so the start is always a left sample:
        // 0.05 s at 22050 is frame 1102, index 2204.
        const auto a = static_cast<std::size_t>(from * rate) * 2;
        // An end past the file is pulled back to its last sample. If the start lies beyond that
        // too, the loop does not run and the result is 0.
        const auto b = std::min(samples.size(), static_cast<std::size_t>(to * rate) * 2);
        double s = 0;
        for (std::size_t i = a; i < b; ++i) s += double{samples[i]} * samples[i];
        return b > a ? std::sqrt(s / static_cast<double>(b - a)) : 0.0;
    }
};

Wave ReadWave(const std::string& path) {
    SF_INFO info{};
    // libsndfile expects the info struct to be zeroed before a file is opened for reading.
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    Wave w;
    // A file that cannot be opened gives an empty Wave, with format and rate 0, so the checks on
    // it fail without a crash.
    if (!f) return w;
    w.format = info.format;
    w.rate = info.samplerate;
    // Room for two channels; sf_readf_float stores one float per channel for each frame, so files
    // read here must be stereo.
    w.samples.resize(static_cast<std::size_t>(info.frames) * 2);
    sf_readf_float(f, w.samples.data(), info.frames);
    sf_close(f);
    return w;
}

// Half a second of a chord at 120 beats per minute, 96 ticks a quarter;
// before it, the setup events given.
std::vector<uint8_t> Song(std::vector<test::SmfBytes> setup) {
    // The vector was taken by value, so the notes can be appended without touching the caller's
    // events. No tempo is written, and 120 is what a MIDI file means without one.
    setup.push_back(test::Ev(0, {0xC0, 0}));
    setup.push_back(test::Ev(0, {0x90, 60, 100}));
    setup.push_back(test::Ev(0, {0x90, 64, 100}));
    setup.push_back(test::Ev(96, {0x80, 60, 0}));
    // No ticks after the other note off, so both notes end together.
    setup.push_back(test::Ev(0, {0x80, 64, 0}));
    return test::SmfBuilder(0, 96).Track(setup).Build();
}

TEST(CliRender, RendersTheSongWithItsXgSetupAndTheTail) {
    ONDRIX_REQUIRE_SOUNDFONT();
    test::TempDir dir;
    const std::string plain = (dir / "PLAIN.MID").string();
    const std::string quiet = (dir / "QUIET.MID").string();
    ASSERT_TRUE(WriteFileAtomic(plain, Song({})));
    // Part 1's volume by XG parameter change in the song's setup.
    ASSERT_TRUE(WriteFileAtomic(
        quiet, Song({test::SysExEv(0, {0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 0x14, 0xF7})})));
    const std::string plainWav = (dir / "plain.wav").string();
    const std::string quietWav = (dir / "quiet.wav").string();
    const auto r =
        RunCli({"render", plain, "-o", plainWav, "--soundfont", kSoundFont, "--rate", "22050"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Rendered 0:00.5 of " + plain), std::string::npos) << r.out;
    ASSERT_EQ(
        RunCli({"render", quiet, "-o", quietWav, "--soundfont", kSoundFont, "--rate", "22050"})
            .code,
        0);

    const Wave a = ReadWave(plainWav);
    const Wave b = ReadWave(quietWav);
    EXPECT_EQ(a.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV);
    EXPECT_EQ(a.rate, 22050);
    // The song lasts half a second; the releases and the reverb go on after it.
    EXPECT_GT(a.Seconds(), 0.6);
    // The tail must also come to an end: at most 10.5 seconds may follow the song.
    EXPECT_LT(a.Seconds(), 0.5 + 10.5);
    // Measured after both note offs, so what sounds here is the tail alone.
    EXPECT_GT(a.Rms(0.55, 0.7), 1e-4);
    // The window lies inside the held chord, clear of its start and its release.
    EXPECT_GT(a.Rms(0.05, 0.45), 1e-3);
    // The parameter change sets the volume to 0x14 = 20, far below the plain song's, so less than
    // half the level is a wide margin.
    EXPECT_LT(b.Rms(0.05, 0.45), 0.5 * a.Rms(0.05, 0.45));

    // The same song renders the same bytes.
    const std::string again = (dir / "again.wav").string();
    ASSERT_EQ(
        RunCli({"render", plain, "-o", again, "--soundfont", kSoundFont, "--rate", "22050"}).code,
        0);
    EXPECT_EQ(ReadWholeFile(again), ReadWholeFile(plainWav));
}

TEST(CliRender, TheSetupFileComesFirstAndFlacByTheExtension) {
    ONDRIX_REQUIRE_SOUNDFONT();
    test::TempDir dir;
    const std::string song = (dir / "SONG.MID").string();
    ASSERT_TRUE(WriteFileAtomic(song, Song({})));
    ParamImage image;
    InitWorkImage(image, 0);
    // The song itself sends no volume, so the value from the setup file stays in force while it
    // plays.
    image[img::Part(0) + 0x0B] = 10; // part 1's volume
    const std::string setup = (dir / "QUIET.XGS").string();
    ASSERT_TRUE(WriteFileAtomic(setup, std::vector<uint8_t>(image.begin(), image.end())));
    const std::string plainFlac = (dir / "plain.flac").string();
    // The ending is in capitals on purpose: the render must still succeed and the file must read
    // back as audio.
    const std::string quietFlac = (dir / "quiet.FLAC").string();
    ASSERT_EQ(
        RunCli({"render", song, "-o", plainFlac, "--soundfont", kSoundFont, "--rate", "22050"})
            .code,
        0);
    const auto r = RunCli({"render", song, "-o", quietFlac, "--setup", setup, "--soundfont",
                           kSoundFont, "--rate", "22050"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Wave a = ReadWave(plainFlac);
    const Wave b = ReadWave(quietFlac);
    EXPECT_EQ(a.format & SF_FORMAT_TYPEMASK, SF_FORMAT_FLAC);
    EXPECT_LT(b.Rms(0.05, 0.45), 0.5 * a.Rms(0.05, 0.45));
}

TEST(CliRender, AFileReadInPartIsRenderedAndExitsThree) {
    ONDRIX_REQUIRE_SOUNDFONT();
    test::TempDir dir;
    const std::string cut = (dir / "CUT.MID").string();
    auto bytes = Song({});
    // Only the end of track is damaged, so the whole chord is still there to render.
    bytes.resize(bytes.size() - 3); // inside the last event
    ASSERT_TRUE(WriteFileAtomic(cut, bytes));
    const std::string wav = (dir / "cut.wav").string();
    const auto r = RunCli({"render", cut, "-o", wav, "--soundfont", kSoundFont, "--rate", "22050"});
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find("Midi File Error"), std::string::npos) << r.err;
    // A missing file would measure 0, so this also shows that the audio was written in spite of
    // the exit code.
    EXPECT_GT(ReadWave(wav).Rms(0.05, 0.45), 1e-3);
}

TEST(CliRender, FailuresSayWhatToDo) {
    test::TempDir dir;
    const std::string song = (dir / "SONG.MID").string();
    ASSERT_TRUE(WriteFileAtomic(song, Song({})));
    const std::string wav = (dir / "out.wav").string();
    const std::string missing = (dir / "none.sf2").string();

    auto r = RunCli({"render", song, "-o", wav, "--soundfont", missing});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
    // The message also names a package that provides a SoundFont, so the user knows what to
    // install.
    EXPECT_NE(r.err.find("timgm6mb-soundfont"), std::string::npos) << r.err;
    EXPECT_FALSE(std::ifstream(wav).good()) << "no file for a render that cannot start";

    // The song stands in as a file that exists but is no SoundFont, which needs a different
    // message from a missing one.
    r = RunCli({"render", song, "-o", wav, "--soundfont", song});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Not a SoundFont: " + song), std::string::npos) << r.err;

    // No SoundFont is named here, and the error must still be about the song.
    r = RunCli({"render", (dir / "ABSENT.MID").string(), "-o", wav});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Unable to open file"), std::string::npos) << r.err;

    // This failure comes only once a SoundFont has been loaded, so it is tried only where the test
    // one is present. The other cases need none, which is why the test does not ask for it at its
    // start.
    if (synth::test::HaveTestSoundFont()) {
        r = RunCli({"render", song, "-o", (dir / "no" / "such" / "dir.wav").string(), "--soundfont",
                    kSoundFont});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("Cannot write"), std::string::npos) << r.err;
    }

    // No output name, a rate of 4000 and an unknown synth: mistakes in the arguments, so exit 1
    // with the usage text and not 2.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"render", song},
                                                 {"render", song, "-o", wav, "--rate", "4000"},
                                                 {"render", song, "-o", wav, "--synth", "MU90"}}) {
        r = RunCli(args);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_NE(r.err.find("Usage: render"), std::string::npos) << r.err;
    }
}

TEST(CliRender, HelpNamesTheOptions) {
    const auto r = RunCli({"render", "--help"});
    EXPECT_EQ(r.code, 0);
    // The long form --output is looked for, although the tests themselves use -o.
    for (const char* option : {"IN", "--output", "--setup", "--soundfont", "--rate", "--synth"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    EXPECT_NE(RunCli({"--help"}).out.find("render"), std::string::npos);
}

} // namespace
} // namespace ondrix
