// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"

#include "Messages.h"
#include "OutputChoice.h"
#include "files/FileIo.h"
#include "model/ParamImage.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using test::RunCli;

TEST(CliUsage, HelpGoesToStdoutWithExitZero) {
    // The second case leaves out the output path that "new" needs, so a request for help must be
    // handled before the arguments are checked.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--help"}, {"new", "--help"}}) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << r.out;
        EXPECT_TRUE(r.err.empty());
    }
    EXPECT_NE(RunCli({"new", "--help"}).out.find("--synth"), std::string::npos);
}

TEST(CliUsage, BadCommandLinesExitOneWithUsageOnStderr) {
    test::TempDir dir;
    // Shared by the cases that do name an output. The check at the end proves that a rejected
    // option or model stops the command before this file is created.
    const std::string out = (dir / "X.XGS").string();
    const std::vector<std::vector<std::string>> cases{
        {},                              // no command
        {"frobnicate"},                  // unknown command
        {"new"},                         // missing output
        {"new", out, "--synth", "MU90"}, // unknown model
        {"new", out, "--synth", "mu80"}, // names are exact
        {"new", out, "--bogus"},         // unknown option
    };
    for (const auto& args : cases) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.code, 1) << args.size();
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(r.err.rfind("ondrix-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Usage"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(CliNew, WritesTheInitialisedImageForEachSynth) {
    test::TempDir dir;
    const struct {
        const char* synth;
        // Family that the expected image is built for. The four family 1 models must all produce
        // the same bytes, since InitWorkImage is given nothing but the family.
        int family;
    } cases[] = {{nullptr, 0}, {"MU80", 0}, {"MU50", 1}, {"DB50", 1}, {"SW60", 1}, {"LVL1", 1}};
    for (const auto& c : cases) {
        const auto path = (dir / (std::string(c.synth ? c.synth : "default") + ".XGS")).string();
        std::vector<std::string> args{"new", path};
        // A null name means that --synth is left out altogether, and the result must then match
        // the MU80, family 0.
        if (c.synth) args.insert(args.end(), {"--synth", c.synth});
        const auto r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        ParamImage expected{};
        InitWorkImage(expected, c.family);
        // Compared with an image made in memory, which shows that the file is the bare image with
        // no header or trailer around it.
        const auto bytes = ReadWholeFile(path);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, std::vector<uint8_t>(expected.begin(), expected.end())) << path;
    }
}

TEST(CliNew, UnwritablePathExitsTwoAndWritesNothing) {
    test::TempDir dir;
    // The parent folder does not exist. The command must report this with the full path, and must
    // not create the folder to make the write succeed.
    const auto path = (dir / "missing-folder" / "OUT.XGS").string();
    const auto r = RunCli({"new", path});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Unable to open file for saving"), std::string::npos);
    EXPECT_NE(r.err.find(path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}

// Starts the built program through the shell, so the exit code is the one that a script would see.
TEST(CliProcess, ExitCodesOfTheRealBinary) {
    test::TempDir dir;
    const std::string cli = ONDRIX_CLI_PATH;
    const auto status = [&](const std::string& args) {
        // std::system returns a wait status and not the exit code, so it has to be unpacked. A
        // program ended by a signal gives -1, which matches none of the expected codes.
        const int raw = std::system((cli + " " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status("--help"), 0);
    EXPECT_EQ(status("nosuch"), 1);
    EXPECT_EQ(status("new " + (dir / "A.XGS").string() + " --synth SW60"), 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "A.XGS"), kImageSize);
    EXPECT_EQ(status("new " + (dir / "nodir" / "A.XGS").string()), 2);
}

// ---- Message conventions --------------------------------------------------------

TEST(CliMessages, EveryLineStartsWithTheProgramsNameOnce) {
    // The rules for the prefix: text that already carries it does not get it twice, an empty line
    // stays empty, and a carriage return starts a new line just as a newline does, so redrawn
    // progress is prefixed too.
    const struct {
        std::string written;
        std::string shown;
    } cases[] = {
        {"Unable to open file: X\n", "ondrix-cli: Unable to open file: X\n"},
        {"ondrix-cli: warning: two\nlines\n", "ondrix-cli: warning: two\nondrix-cli: lines\n"},
        {"\n", "\n"},
        {"short\n", "ondrix-cli: short\n"},
        {"\rSending 5%\rSending 9%", "\rondrix-cli: Sending 5%\rondrix-cli: Sending 9%"},
        {"no newline at the end", "ondrix-cli: no newline at the end"},
    };
    for (const auto& c : cases) {
        std::ostringstream target;
        {
            // The stream is destroyed before the target is read, so text that does not end in a
            // newline must have been written out by then.
            cli::MessageStream messages(target, false);
            messages << c.written;
        }
        EXPECT_EQ(target.str(), c.shown);
    }
}

TEST(CliMessages, ProgressMovesOnATerminalAndIsOneLineElsewhere) {
    for (const bool terminal : {false, true}) {
        std::ostringstream target;
        cli::MessageStream messages(target, terminal);
        cli::StreamProgress progress(messages);
        progress.Show("Sending", 10);
        // Position 5 of 10 gives the 50% step. Hide then reports 100% although the position never
        // got there, which closes the line on a terminal and is the only line written elsewhere.
        progress.SetPosition(5);
        progress.Hide();
        if (terminal)
            EXPECT_EQ(target.str(), "\rondrix-cli: Sending 0%\rondrix-cli: Sending 50%"
                                    "\rondrix-cli: Sending 100%\n");
        else
            EXPECT_EQ(target.str(), "ondrix-cli: Sending 100%\n");
    }
}

TEST(CliMessages, FileErrorsGiveTheSystemsReason) {
    test::TempDir dir;
    const std::string missing = (dir / "nope.XGS").string();
    EXPECT_EQ(cli::SystemReason(missing, false), "No such file or directory");
    // The second argument asks about writing. A file that does not exist yet is no obstacle when
    // its folder does, so the reason is empty. In the next check the folder itself is absent, and
    // that is a reason.
    EXPECT_EQ(cli::SystemReason(missing, true), "");
    EXPECT_EQ(cli::SystemReason((dir / "no" / "A.XGS").string(), true),
              "No such file or directory");
    EXPECT_EQ(cli::SystemReason(dir.path().string(), false), "Is a directory");
    EXPECT_EQ(cli::SystemReason("/dev/null", false), "Not a regular file");
    const auto r = RunCli({"info", missing});
    EXPECT_EQ(r.err,
              "ondrix-cli: Unable to open file: " + missing + ": No such file or directory\n");
}

TEST(CliMessages, AnUnknownCommandIsNamed) {
    // X.INI is not created here, yet the error is about the command, so the command's name is
    // checked before the configuration is opened. The option's value must not be mistaken for the
    // command either.
    const auto r = RunCli({"--config", "X.INI", "frobnicate", "A.XGS"});
    EXPECT_EQ(r.code, 1);
    // Cuts out the first line with its newline. The usage text that follows is checked separately
    // and not word for word.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "ondrix-cli: unknown command: frobnicate\n");
    EXPECT_NE(r.err.find("Usage"), std::string::npos);
}

TEST(CliVersion, NamesTheProgramTheLicenceAndTheLibraries) {
    const auto r = RunCli({"--version"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    // The first line must be exactly the name and the project's version, which the build passes in
    // as a macro.
    EXPECT_EQ(r.out.rfind("ondrix-cli " + std::string(ONDRIX_TEST_PROJECT_VERSION) + "\n", 0), 0u)
        << r.out;
    for (const char* part : {"GPL-3.0-or-later", "Qt 6.", "RtMidi ", "JACK "})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << " in " << r.out;
}

// "-" is standard output for the exports and standard input for the files read.
TEST(CliProcess, DashIsStandardInputOrOutput) {
    test::TempDir dir;
    const std::string cli = ONDRIX_CLI_PATH;
    // Each command runs inside the temporary folder, so relative names such as A.XGS stay there,
    // and so would a file wrongly named "-".
    const auto run = [&](const std::string& command) {
        const int raw = std::system(("cd '" + dir.path().string() + "' && " + command).c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    ASSERT_EQ(run(cli + " new A.XGS"), 0);
    ASSERT_EQ(run(cli + " syx A.XGS -o FILE.SYX && " + cli + " syx A.XGS -o - > OUT.SYX"), 0);
    EXPECT_EQ(ReadWholeFile(dir / "OUT.SYX"), ReadWholeFile(dir / "FILE.SYX"));
    // The exit code of a pipeline is that of its last command, here merge. That the first half
    // worked is shown by the next check: the setup must come through the MIDI file byte for byte.
    ASSERT_EQ(run(cli + " mid A.XGS -o - --parts 32 | " + cli + " merge - -o B.XGS"), 0);
    EXPECT_EQ(ReadWholeFile(dir / "B.XGS"), ReadWholeFile(dir / "A.XGS"));
    ASSERT_EQ(run(cli + " info A.XGS > INFO.TXT && " + cli + " info - < A.XGS > INFO2.TXT"), 0);
    EXPECT_EQ(ReadWholeFile(dir / "INFO2.TXT"), ReadWholeFile(dir / "INFO.TXT"));
    EXPECT_EQ(run("cat A.XGS | " + cli + " diff - B.XGS"), 0);
    // Standard input carries a SYX file where a setup is expected, so diff must refuse it with 2,
    // the code for file errors.
    EXPECT_EQ(run(cli + " diff - A.XGS < FILE.SYX 2>/dev/null"), 2);
    // Taking "-" for a plain file name would have left a file of that name here.
    EXPECT_FALSE(std::filesystem::exists(dir / "-"));
}

} // namespace
} // namespace ondrix
