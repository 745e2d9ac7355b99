// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli play: what is decided before any MIDI port is asked.

#include "files/FileIo.h"
#include "files/SmfBuilder.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using test::RunCli;

// Checks how play refuses bad input, so none of the tests needs a MIDI device. Exit 1 with the
// usage text means the command line was wrong, and exit 2 with a single error line means the song
// file was. SONG.MID is never created here, so exit 1 also shows that the arguments are judged
// before the file is opened. The tests after this one cover unreadable songs and the help text.
TEST(CliPlay, BadCommandLinesExitOneWithUsage) {
    test::TempDir dir;
    const std::string song = (dir / "SONG.MID").string();
    const std::vector<std::vector<std::string>> cases{
        {"play"},                                       // nothing
        {"play", song},                                 // no --out
        {"play", "--out", "1"},                         // no file
        {"play", song, "--out", "1", "--tempo", "9.9"}, // the tempo range of the settings
        {"play", song, "--out", "1", "--tempo", "251"},
        {"play", song, "--out", "1", "--tempo", "fast"},
        {"play", song, "--out", "1", "--api", "oss"},
        {"play", song, "--out", "1", "--device", "16"},
        {"play", song, "--out", "1", "--synth", "MU90"},
        {"play", song, song, "--out", "1"},
    };
    for (const auto& args : cases) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.code, 1) << args.size() << " " << r.err;
        EXPECT_EQ(r.err.rfind("ondrix-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Usage: play"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CliPlay, AFileThatCannotBePlayedExitsTwoBeforeAnyPortIsOpened) {
    // The port named does not exist: reaching the port would print a MIDI
    // error, so these lines show that the file was refused first.
    test::TempDir dir;
    const std::string missing = (dir / "ABSENT.MID").string();
    const std::string notMidi = (dir / "BAD.MID").string();
    // Forty bytes are more than a MIDI header's 14, so it is the content that is refused and not
    // the length.
    ASSERT_TRUE(WriteFileAtomic(notMidi, std::vector<uint8_t>(40, 'x')));
    const std::string cut = (dir / "CUT.MID").string();
    auto cutBytes = test::SmfBuilder(0, 96)
                        .Track({test::Ev(0, {0x90, 60, 100}), test::Ev(96, {0x80, 60, 0})})
                        .Build();
    // Ten bytes are the end of track (4), the note off (4) and half of the note on.
    cutBytes.resize(cutBytes.size() - 10); // inside its first event: nothing read
    ASSERT_TRUE(WriteFileAtomic(cut, cutBytes));

    struct Case {
        std::string file;
        std::string err;
    };
    const Case cases[] = {
        {missing, "ondrix-cli: Unable to open file: " + missing + ": No such file or directory\n"},
        {notMidi, "ondrix-cli: Midi File Error: Bad Header\n"},
        {cut, "ondrix-cli: Midi File Error: Unexpected File End\n"},
        {"/dev/zero", "ondrix-cli: Unable to open file: /dev/zero: Not a regular file\n"},
    };
    for (const Case& c : cases) {
        // The device is given by a name, which --out takes as well as a number, so the command
        // line passes and the file is what gets judged.
        const auto r = RunCli({"play", c.file, "--out", "no such device"});
        EXPECT_EQ(r.code, 2) << c.err;
        // An exact match: a further line about the port would make it fail.
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(CliPlay, HelpNamesTheOptions) {
    const auto r = RunCli({"play", "--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"IN", "--out", "--api", "--tempo", "--synth", "--device"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // The general help has to list the command too, not only its own page.
    EXPECT_NE(RunCli({"--help"}).out.find("play"), std::string::npos);
}

} // namespace
} // namespace ondrix
