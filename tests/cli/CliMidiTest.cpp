// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli ports and send: what is decided before any MIDI port is asked.

#include "Cli.h"
#include "files/FileIo.h"
#include "model/ParamImage.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using test::RunCli;

TEST(CliSend, BadCommandLinesExitOneWithUsage) {
    test::TempDir dir;
    // This file is never created. Exit code 1 and not 2 therefore shows that the command line is
    // judged before the file is opened.
    const std::string file = (dir / "A.XGS").string();
    const std::vector<std::vector<std::string>> cases{
        {"send"},                                       // nothing
        {"send", file},                                 // no --out
        {"send", "--out", "1"},                         // no file
        {"send", file, "--out", "1", "--device", "16"}, // device numbers 0-15
        {"send", file, "--out", "1", "--device", "-1"},
        {"send", file, "--out", "1", "--api", "oss"}, // alsa or jack
        {"ports", "--api", "JACK"},                   // names are exact
        {"ports", "extra"},
    };
    for (const auto& args : cases) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.code, 1) << args.size() << " " << r.err;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the text begins with the program's name.
        EXPECT_EQ(r.err.rfind("ondrix-cli: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("Usage"), std::string::npos);
    }
}

TEST(CliSend, AFileThatIsNoSetupExitsTwoBeforeAnyPortIsOpened) {
    test::TempDir dir;
    const std::string missing = (dir / "MISSING.XGS").string();
    auto r = RunCli({"send", missing, "--out", "1"});
    EXPECT_EQ(r.code, 2);
    // The whole error text is compared, so no usage text may follow a file error, unlike the
    // command line errors above. The system's reason stands at the end of the line.
    EXPECT_EQ(r.err,
              "ondrix-cli: Unable to open file: " + missing + ": No such file or directory\n");

    // Files of zeros in several wrong sizes, the empty file among them. All have the right
    // extension and can be read, so the refusal must come from the content, with the same message
    // each time.
    for (std::size_t size :
         {std::size_t{0}, std::size_t{104}, std::size_t{8655}, std::size_t{8673}}) {
        // Built in steps: GCC 12 at -O3 warns wrongly on "S" + std::string.
        std::string name = std::to_string(size);
        name += ".XGS";
        const std::string file = (dir / name).string();
        ASSERT_TRUE(WriteFileAtomic(file, std::vector<uint8_t>(size, 0)));
        // Port 1 need not exist on the machine running the test, because the file has to be
        // refused before a port is looked up.
        r = RunCli({"send", file, "--out", "1"});
        EXPECT_EQ(r.code, 2) << size;
        EXPECT_EQ(r.err,
                  "ondrix-cli: Not an Ondrix File or incorrect file extension: " + file + "\n");
    }
}

TEST(CliSend, HelpNamesTheOptions) {
    // Help is a success even though the file and --out, both otherwise required, are absent. It
    // goes to standard output.
    const auto r = RunCli({"send", "--help"});
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--out", "--device", "--api", "IN"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

} // namespace
} // namespace ondrix
