// SPDX-License-Identifier: GPL-3.0-or-later
// --config FILE: the commands' defaults from a configuration file, options
// given winning over it, and no configuration read or written otherwise.

#include "ConfigDefaults.h"

#include "files/FileIo.h"
#include "files/MidiFileSettings.h"
#include "files/SmfBuilder.h"
#include "model/ParamImage.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using Bytes = std::vector<uint8_t>;
using test::RunCli;

TEST(ConfigDefaults, FromTheFileAsTheProgramReadsIt) {
    struct Case {
        const char* text;
        const char* synth;
        int device;
        int format, content, parts, timebaseIndex, division;
        // The expected tempos are float literals widened to double. 97.5 and 120 are both exact in
        // float, so comparing them as doubles holds.
        double tempo;
    };
    // TimeBase is stored as an index and the division is derived from it: index 2 gives 96 and
    // index 11, the default, gives 480. The third case shows that section and key names match in
    // lower case too.
    const Case cases[] = {
        {"", "MU80", 0, 1, CONTENT_EDITS_ONLY, 0, 11, 480, 120.0f},
        {"[OPTIONS]\nSynth=SW60\nFormat=0\nController=2\nParts=1\nTimeBase=2\nTempo=97.5\n"
         "[MODULE]\nDevice=3\n",
         "SW60", 3, 0, CONTENT_SYSEX, 1, 2, 96, 97.5f},
        {"[options]\nsynth=LVL1\ncontroller=1\n", "LVL1", 0, 1, CONTENT_XF, 0, 11, 480, 120.0f},
        // Nothing is asked on the command line: no synth stored is the MU80.
        {"[OPTIONS]\nSynth=NONE\n", "MU80", 0, 1, CONTENT_EDITS_ONLY, 0, 11, 480, 120.0f},
        {"[OPTIONS]\nSynth=MU90\n", "MU80", 0, 1, CONTENT_EDITS_ONLY, 0, 11, 480, 120.0f},
        // Out of range: the program's own defaults; a device number is kept
        // whole (messages use its low four bits).
        {"[OPTIONS]\nSynth=DB50\nTempo=300\nTimeBase=12\nController=7\nFormat=2\n"
         "[MODULE]\nDevice=200\n",
         "DB50", 200, 1, CONTENT_EDITS_ONLY, 0, 11, 480, 120.0f},
    };
    for (const Case& c : cases) {
        // Adds the configuration text to a failure message, as the checks below do not say which
        // case they belong to.
        SCOPED_TRACE(c.text);
        const cli::Defaults d = cli::DefaultsFromConfig(ProfileDocument(c.text));
        EXPECT_EQ(d.synth, c.synth);
        EXPECT_EQ(d.device, c.device);
        EXPECT_EQ(d.midi.format, c.format);
        // The stored format has to agree with the format in use, also when Format=2 was rejected
        // and both fall back to 1.
        EXPECT_EQ(d.midi.storedFormat, c.format);
        EXPECT_EQ(d.midi.content, c.content);
        EXPECT_EQ(d.midi.parts, c.parts);
        EXPECT_EQ(d.midi.timebaseIndex, c.timebaseIndex);
        EXPECT_EQ(d.midi.division, c.division);
        EXPECT_DOUBLE_EQ(d.midi.tempo, c.tempo);
    }
}

class CliConfigTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Writes in binary mode, so the bytes on disk are exactly the text given, and returns the full
    // path for direct use in an argument list.
    std::string WriteText(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    std::string WriteBytes(const std::string& name, const Bytes& bytes) const {
        EXPECT_TRUE(WriteFileAtomic(Path(name), bytes));
        return Path(name);
    }
    // A file that cannot be read gives empty bytes, so this alone does not tell an absent file
    // from an empty one.
    Bytes Read(const std::string& path) const { return ReadWholeFile(path).value_or(Bytes{}); }
    // Runs the command and returns the file it wrote.
    Bytes Output(std::vector<std::string> args, const std::string& out) const {
        // Removes the result of an earlier run first. Tests reuse one output path many times, and
        // a stale file could otherwise pass for new output.
        std::filesystem::remove(out);
        const auto r = RunCli(std::move(args));
        EXPECT_EQ(r.code, 0) << r.err;
        // A successful command must also print no warning, so a setting in a configuration that
        // drew a complaint would fail here.
        EXPECT_TRUE(r.err.empty()) << r.err;
        return Read(out);
    }
    // The same bytes that "new" writes for the family, used both as an expected result and as an
    // input file.
    static Bytes InitialImage(int family) {
        ParamImage image{};
        InitWorkImage(image, family);
        return Bytes(image.begin(), image.end());
    }

    test::TempDir dir;
};

TEST_F(CliConfigTest, TheSynthComesFromTheFileUnlessGiven) {
    const std::string config = WriteText("ONDRIX.INI", "[OPTIONS]\nSynth=SW60\n");
    const std::string out = Path("NEW.XGS");
    EXPECT_EQ(Output({"--config", config, "new", out}, out), InitialImage(1));
    // After the command too.
    EXPECT_EQ(Output({"new", out, "--config", config}, out), InitialImage(1));
    // The option wins: the file says SW60, family 1, but the MU80 image of family 0 is written.
    EXPECT_EQ(Output({"--config", config, "new", out, "--synth", "MU80"}, out), InitialImage(0));
    // Without --config the default is back, so nothing of the earlier runs is remembered.
    EXPECT_EQ(Output({"new", out}, out), InitialImage(0));
}

TEST_F(CliConfigTest, TheDeviceNumberComesFromTheFileUnlessGiven) {
    const std::string setup = WriteBytes("IN.XGS", InitialImage(0));
    const std::string out = Path("OUT.SYX");
    const auto syx = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"syx", setup, "-o", out, "--kind", "part"};
        args.insert(args.end(), extra.begin(), extra.end());
        return Output(args, out);
    };
    const Bytes device5 = syx({"--device", "5"});
    const Bytes device2 = syx({"--device", "2"});
    // Makes sure that the device number really changes the output, and that 5 is not the default.
    // Without this, the equalities below could hold even if the configuration were ignored.
    ASSERT_NE(device5, device2);
    ASSERT_NE(device5, syx({}));

    const std::string five = WriteText("FIVE.INI", "[MODULE]\nDevice=5\n");
    EXPECT_EQ(syx({"--config", five}), device5);
    EXPECT_EQ(syx({"--config", five, "--device", "2"}), device2);
    // A stored 21 is sent as its low four bits, 5.
    EXPECT_EQ(syx({"--config", WriteText("BIG.INI", "[MODULE]\nDevice=21\n")}), device5);
}

TEST_F(CliConfigTest, MidTakesTheMidiFileSettingsFromTheFileAndGivenOptionsWin) {
    const std::string setup = WriteBytes("IN.XGS", InitialImage(0));
    const std::string config =
        WriteText("ONDRIX.INI", "[OPTIONS]\nFormat=0\nController=2\nParts=1\nTimeBase=2\n"
                                "Tempo=97.5\n[MODULE]\nDevice=3\n");
    const std::string out = Path("OUT.MID");
    const auto mid = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"mid", setup, "-o", out};
        args.insert(args.end(), extra.begin(), extra.end());
        return Output(args, out);
    };
    const Bytes fromConfig = mid({"--config", config});
    // The same settings spelled out as options. The file holds codes where the command line takes
    // plain values: Controller=2 is sysex, Parts=1 is 32 parts and TimeBase=2 is 96.
    EXPECT_EQ(fromConfig, mid({"--format", "0", "--content", "sysex", "--parts", "32", "--timebase",
                               "96", "--tempo", "97.5", "--device", "3"}));
    EXPECT_NE(fromConfig, mid({}));
    // Each option given replaces its setting only.
    EXPECT_EQ(mid({"--config", config, "--format", "1", "--tempo", "120"}),
              mid({"--format", "1", "--content", "sysex", "--parts", "32", "--timebase", "96",
                   "--device", "3"}));
    // The reverse of the check above: the other four settings are put back to their defaults by
    // options, leaving just the format and tempo from the file.
    EXPECT_EQ(mid({"--config", config, "--content", "edits", "--parts", "16", "--timebase", "480",
                   "--device", "0"}),
              mid({"--format", "0", "--tempo", "97.5"}));
}

TEST_F(CliConfigTest, MergeKeepsTheFilesFormatTimebaseAndTempoOverTheConfiguration) {
    // A format 1 song with timebase 96. Its tempo event 09 27 C0 is 600000 microseconds per
    // quarter note, which is 100 beats per minute. The configuration below asks for format 0,
    // timebase 480 and tempo 200, so it disagrees with the song on all three.
    const Bytes song = test::SmfBuilder(1, 96)
                           .Track({test::MetaEv(0, 0x51, {0x09, 0x27, 0xC0})})
                           .Track({test::Ev(0, {0xB0, 7, 55}), test::Ev(0, {0x90, 60, 100}),
                                   test::Ev(96, {0x80, 60, 0})})
                           .Build();
    const std::string in = WriteBytes("SONG.MID", song);
    const std::string config =
        WriteText("ONDRIX.INI", "[OPTIONS]\nSynth=MU80\nFormat=0\nController=1\nParts=1\n"
                                "TimeBase=11\nTempo=200\n");
    const std::string xgs = Path("OUT.XGS");
    const std::string out = Path("OUT.MID");
    const auto merge = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"merge", in, "-o", xgs, "--mid", out};
        args.insert(args.end(), extra.begin(), extra.end());
        return Output(args, out);
    };
    const Bytes fromConfig = merge({"--config", config});
    // Content and parts are the only settings the configuration may contribute. Had its format,
    // timebase or tempo been applied too, the two files would differ.
    EXPECT_EQ(fromConfig, merge({"--content", "xf", "--parts", "32"}));
    EXPECT_NE(fromConfig, merge({}));
    // An option given on the command line does override the song's timebase. The one in the
    // configuration does not, although index 11 means the same 480.
    EXPECT_EQ(merge({"--config", config, "--content", "edits", "--timebase", "480"}),
              merge({"--parts", "32", "--timebase", "480"}));
}

TEST_F(CliConfigTest, AConfigurationThatCannotBeReadExitsTwoAndNothingIsWritten) {
    const std::string out = Path("NEW.XGS");
    const std::string missing = Path("ABSENT.INI");
    std::filesystem::create_directory(dir / "FOLDER.INI");
    const std::string folder = Path("FOLDER.INI");
    // One byte more than 1 MiB, that is 1048577 bytes. It is made of semicolons, which start a
    // comment line, so its size is what must get it refused.
    const std::string large = WriteText("LARGE.INI", std::string((1 << 20) + 1, ';'));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"--config", missing, "new", out},
         "ondrix-cli: Unable to open file: " + missing + ": No such file or directory\n"},
        {{"new", out, "--config", missing},
         "ondrix-cli: Unable to open file: " + missing + ": No such file or directory\n"},
        {{"--config", folder, "new", out}, "ondrix-cli: Not a file: " + folder + "\n"},
        {{"--config", large, "new", out}, "ondrix-cli: File too large: " + large + "\n"},
        // Before any port is looked at.
        {{"--config", missing, "ports"},
         "ondrix-cli: Unable to open file: " + missing + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const auto r = RunCli(c.args);
        // Exit code 2 marks a file that cannot be used, while a bare --config, tested at the end,
        // is a command line error and gives 1.
        EXPECT_EQ(r.code, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // The failed reads must not leave an empty configuration behind.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(RunCli({"--config"}).code, 1) << "the file name is missing";
}

// Points the configuration location of this process elsewhere for one test.
class ScopedConfigHome {
  public:
    explicit ScopedConfigHome(const std::filesystem::path& home) {
        // The value is copied into a string, because the pointer from getenv need not stay valid
        // once setenv has changed the variable.
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    }
    // Puts the old value back, or removes the variable if it was not set before. Setting it to an
    // empty text would not be the same state.
    ~ScopedConfigHome() {
        if (old_)
            setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    // A copy would restore the variable a second time, possibly in the middle of another test.
    ScopedConfigHome(const ScopedConfigHome&) = delete;
    ScopedConfigHome& operator=(const ScopedConfigHome&) = delete;

  private:
    // Empty when the variable was not set at construction, which is different from being set to an
    // empty text.
    std::optional<std::string> old_;
};

TEST_F(CliConfigTest, WithoutConfigTheUsersConfigurationIsNeitherReadNorWritten) {
    std::filesystem::create_directories(dir / "home" / "ondrix");
    // The synth, format and device all differ from the built-in defaults, so reading this file by
    // accident would change at least one of the outputs compared below.
    const std::string userConfig = "[OPTIONS]\nSynth=SW60\nFormat=0\n[MODULE]\nDevice=5\n";
    const std::string user = WriteText("home/ondrix/ONDRIX.INI", userConfig);
    const std::string setup = WriteBytes("IN.XGS", InitialImage(0));
    // Stays in force to the end of the test, so all the commands below run with this folder as the
    // user's configuration location.
    ScopedConfigHome home(dir / "home");

    const std::string xgs = Path("NEW.XGS");
    EXPECT_EQ(Output({"new", xgs}, xgs), InitialImage(0));
    const std::string syx = Path("OUT.SYX");
    // Device 0 is the default and the file says 5, so equal output proves that the file was not
    // consulted. The MIDI check below does the same with the format.
    EXPECT_EQ(Output({"syx", setup, "-o", syx}, syx),
              Output({"syx", setup, "-o", syx, "--device", "0"}, syx));
    const std::string mid = Path("OUT.MID");
    EXPECT_EQ(Output({"mid", setup, "-o", mid}, mid),
              Output({"mid", setup, "-o", mid, "--format", "1"}, mid));

    // Named explicitly, it is read, and still not written.
    EXPECT_EQ(Output({"--config", user, "new", xgs}, xgs), InitialImage(1));
    // Byte for byte the text written at the start, so a run that used the file has not reformatted
    // it or added keys.
    EXPECT_EQ(Read(user), Bytes(userConfig.begin(), userConfig.end()));
    std::filesystem::remove(user);
    // Run once more with no configuration present, and the output is ignored: what matters is that
    // the command does not create one.
    Output({"new", xgs}, xgs);
    EXPECT_FALSE(std::filesystem::exists(user)) << "nothing creates a configuration";
}

TEST(CliConfigHelp, SaysThatNoConfigurationIsReadWithoutTheOption) {
    const auto r = RunCli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--config FILE"), std::string::npos) << r.out;
    // The help text is a promise that the tests above check in practice, so wording and behaviour
    // have to change together.
    EXPECT_NE(r.out.find("without it no configuration file is read"), std::string::npos);
    EXPECT_NE(r.out.find("never written"), std::string::npos);
    // The commands' help says so too.
    EXPECT_NE(RunCli({"mid", "--help"}).out.find("no configuration file is read"),
              std::string::npos);
}

} // namespace
} // namespace ondrix
