// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileIo.h"
#include "model/ParamImage.h"
#include "support/CliRun.h"
#include "support/SetupFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using test::RunCli;

// Runs the diff and info commands through RunCli on setup files written to a temporary folder, and
// checks the exit code and the text on each stream. WriteSetup fills the files: a callback edits
// the starting image before it is written, and a length below kImageSize makes a cut file.
// Googletest builds a new fixture for each test, so the same file names can be used again.
class DiffCommandTest : public ::testing::Test {
  protected:
    // A whole setup as the MU80 starts, with a change applied.
    std::string WriteSetup(const std::string& name, void (*change)(ParamImage&) = nullptr,
                           std::size_t length = kImageSize) {
        return test::WriteSetupFile(dir, name, change, length);
    }
    test::TempDir dir;
};

TEST_F(DiffCommandTest, NamesEachDifferenceGroupedByArea) {
    const std::string a = WriteSetup("A.XGS");
    const std::string b = WriteSetup("B.XGS", [](ParamImage& w) {
        // Part numbers count from 0 here and from 1 in the output, so Part(2) is listed as Part 3.
        w[img::Part(2) + part::kVolume] = 77;
        // Pan is shown relative to 64: 74 - 64 = 10, printed as 10R.
        w[img::Part(2) + part::kPan] = 74;
        w[img::DrumKey(0, 36) + 2] = 110;
        w[img::kReverb] = 0x02; // ROOM 2
        w[img::kReverb + 1] = 0x01;
    });
    const auto r = RunCli({"diff", a, b});
    EXPECT_EQ(r.code, 1) << r.err;
    // The groups come in the order reverb, part, drum, although the callback changed the part
    // first.
    EXPECT_EQ(r.out, "Reverb:\n"
                     "  Reverb Type: HALL 1 \u2192 ROOM 2\n"
                     "Part 3:\n"
                     "  Part 3 Volume: 100 \u2192 77\n"
                     "  Part 3 Pan: C \u2192 10R\n"
                     "Drum Setup 1:\n"
                     "  Drum Setup 1 Key 36 (BASS DRUM H) Level: 127 \u2192 110\n");
    EXPECT_TRUE(r.err.empty()) << r.err;

    // Reversed, the values swap.
    const auto back = RunCli({"diff", b, a});
    EXPECT_EQ(back.code, 1);
    EXPECT_NE(back.out.find("  Part 3 Volume: 77 \u2192 100\n"), std::string::npos) << back.out;
}

TEST_F(DiffCommandTest, ExitCodesAsDiff) {
    const std::string a = WriteSetup("A.XGS");
    const std::string same = WriteSetup("SAME.XGS");
    // Only 100 bytes, so not a whole setup: exit 2 (trouble), not 1 (files differ).
    const std::string shorter = WriteSetup("SHORT.XGS", nullptr, 100);
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"diff", a, same}, 0},
        {{"diff", a, shorter}, 2},
        {{"diff", (dir / "ABSENT.XGS").string(), a}, 2},
        {{"diff", a}, 2},                        // one file only
        {{"diff", a, same, "--synth", "XG"}, 2}, // no such model
    };
    for (const auto& c : cases) {
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.back() << "\n" << r.err;
        if (c.code == 0) {
            EXPECT_TRUE(r.out.empty());
        }
        if (c.code == 2) {
            EXPECT_FALSE(r.err.empty());
        }
    }
}

TEST_F(DiffCommandTest, InfoAllListsEveryNamedParameter) {
    const std::string a =
        WriteSetup("A.XGS", [](ParamImage& w) { w[img::Part(2) + part::kVolume] = 77; });
    const auto plain = RunCli({"info", a});
    const auto all = RunCli({"info", a, "--all"});
    ASSERT_EQ(all.code, 0) << all.err;
    // The plain listing is kept as it was, and the parameters follow it.
    ASSERT_EQ(all.out.rfind(plain.out, 0), 0u);
    // The prefix check above must stop the test on failure, because substr throws when the plain
    // text is longer than all.out.
    const std::string rest = all.out.substr(plain.out.size());
    EXPECT_EQ(rest.rfind("System:\n  Master Tune: 0.0\n  Master Volume: 127\n", 0), 0u)
        << rest.substr(0, 200);
    EXPECT_NE(rest.find("Part 3:\n  Part 3 Element Reserve:"), std::string::npos);
    EXPECT_NE(rest.find("  Part 3 Volume: 77\n"), std::string::npos);
    // The open bracket ends the search text so that the key's name is not tied down here.
    EXPECT_NE(rest.find("  Drum Setup 4 Key 91 ("), std::string::npos);
    EXPECT_NE(rest.find("SW Mixer:\n"), std::string::npos);
}

} // namespace
} // namespace ondrix
