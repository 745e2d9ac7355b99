// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cli.h"
#include "support/CliRun.h"
#include "files/FileIo.h"
#include "model/ParamImage.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using test::RunCli;

TEST(CliUsage, HelpGoesToStdoutWithExitZero) {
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
    const std::string out = (dir / "X.XGS").string();
    const std::vector<std::vector<std::string>> cases{
        {},                                   // no command
        {"frobnicate"},                       // unknown command
        {"new"},                              // missing output
        {"new", out, "--synth", "MU90"},      // unknown model
        {"new", out, "--synth", "mu80"},      // names are exact
        {"new", out, "--bogus"},              // unknown option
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
    const struct { const char* synth; int family; } cases[] = {
        {nullptr, 0}, {"MU80", 0}, {"MU50", 1}, {"DB50", 1}, {"SW60", 1}, {"LVL1", 1}};
    for (const auto& c : cases) {
        const auto path = (dir / (std::string(c.synth ? c.synth : "default") + ".XGS")).string();
        std::vector<std::string> args{"new", path};
        if (c.synth) args.insert(args.end(), {"--synth", c.synth});
        const auto r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        ParamImage expected{};
        InitWorkImage(expected, c.family);
        const auto bytes = ReadWholeFile(path);
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, std::vector<uint8_t>(expected.begin(), expected.end())) << path;
    }
}

TEST(CliNew, UnwritablePathExitsTwoAndWritesNothing) {
    test::TempDir dir;
    const auto path = (dir / "missing-folder" / "OUT.XGS").string();
    const auto r = RunCli({"new", path});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("Unable to open file for saving"), std::string::npos);
    EXPECT_NE(r.err.find(path), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing-folder"));
}

TEST(CliProcess, ExitCodesOfTheRealBinary) {
    test::TempDir dir;
    const std::string cli = ONDRIX_CLI_PATH;
    const auto status = [&](const std::string& args) {
        const int raw = std::system((cli + " " + args + " >/dev/null 2>&1").c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(status("--help"), 0);
    EXPECT_EQ(status("nosuch"), 1);
    EXPECT_EQ(status("new " + (dir / "A.XGS").string() + " --synth SW60"), 0);
    EXPECT_EQ(std::filesystem::file_size(dir / "A.XGS"), kImageSize);
    EXPECT_EQ(status("new " + (dir / "nodir" / "A.XGS").string()), 2);
}

} // namespace
} // namespace ondrix
