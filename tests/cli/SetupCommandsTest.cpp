// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileIo.h"
#include "model/ParamImage.h"
#include "support/CliRun.h"
#include "support/SetupFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using Bytes = std::vector<uint8_t>;
using test::RunCli;

// Runs the command line tool inside a folder of its own and judges it by exit code, output streams
// and the files it leaves. GoogleTest builds a new fixture object for each test, so no test
// depends on the setup files of another.
class SetupCommandsTest : public ::testing::Test {
  protected:
    // A whole setup as the MU80 starts, with a change applied.
    std::string WriteSetup(const std::string& name, void (*change)(ParamImage&) = nullptr,
                           std::size_t length = kImageSize) {
        // The change is a plain function pointer, so a lambda passed here cannot capture anything.
        // Tests pass a length below kImageSize to get older or invalid setups.
        return test::WriteSetupFile(dir, name, change, length);
    }
    std::string Out(const std::string& name) const { return (dir / name).string(); }
    // A file that cannot be read comes back as empty bytes, so a missing output shows up as a
    // wrong size or content and not as an error of its own.
    Bytes Read(const std::string& path) const { return ReadWholeFile(path).value_or(Bytes{}); }

    test::TempDir dir;
};

// Checks the export by its framing: total size, first header, last address and end byte. The sizes
// add up from messages of 11 bytes plus data. A part takes 41 + 63 data bytes in two messages, 52
// + 74 = 126. A drum export adds 79 key dumps of 16 data bytes, 126 + 79 * 27 = 2259.
TEST_F(SetupCommandsTest, SyxKindsSizesAndAddresses) {
    const std::string in = WriteSetup("IN.XGS");
    struct Case {
        std::vector<std::string> options;
        std::size_t size;
        Bytes firstMessageStart; // F0 43 0n 4C count address
        Bytes lastAddress;
    };
    // Parts count from 1 on the command line but from 0 in the address, so part 32 becomes 31. The
    // device number goes into the low half of the third byte, 15 giving 0x0F, and is 0 without the
    // option.
    const Case cases[] = {
        {{}, 12990, {0xF0, 0x43, 0x00, 0x4C, 0x00, 0x07, 0x00, 0x00, 0x00}, {0x33, 91, 0x00}},
        {{"--kind", "setup", "--device", "5"},
         12990,
         {0xF0, 0x43, 0x05, 0x4C, 0x00, 0x07, 0x00, 0x00, 0x00},
         {0x33, 91, 0x00}},
        {{"--kind", "part"},
         126,
         {0xF0, 0x43, 0x00, 0x4C, 0x00, 41, 0x08, 0x00, 0x00},
         {0x08, 0, 0x30}},
        {{"--kind", "part", "--part", "32"},
         126,
         {0xF0, 0x43, 0x00, 0x4C, 0x00, 41, 0x08, 31, 0x00},
         {0x08, 31, 0x30}},
        // Part 10 is on drum setup 1, part 26 on drum setup 3.
        {{"--kind", "drum", "--part", "10"},
         2259,
         {0xF0, 0x43, 0x00, 0x4C, 0x00, 41, 0x08, 9, 0x00},
         {0x30, 91, 0x00}},
        {{"--kind", "drum", "--part", "26", "--device", "15"},
         2259,
         {0xF0, 0x43, 0x0F, 0x4C, 0x00, 41, 0x08, 25, 0x00},
         {0x32, 91, 0x00}},
    };
    // Every case writes the same OUT.SYX, so a run must replace the file of the run before. The
    // first two cases have equal sizes and last addresses; only the device byte would reveal a
    // stale file.
    for (const auto& c : cases) {
        const std::string out = Out("OUT.SYX");
        std::vector<std::string> args{"syx", in, "-o", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_TRUE(r.err.empty());
        const Bytes file = Read(out);
        // This has to be an ASSERT: the iterator arithmetic below relies on the file being at
        // least as long as the expected size.
        ASSERT_EQ(file.size(), c.size);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 9), c.firstMessageStart);
        // The last message is a key dump of 27 bytes or a part's second range of 74.
        const std::size_t lastLength = c.size == 126 ? 74 : 27;
        const auto last = file.end() - static_cast<std::ptrdiff_t>(lastLength);
        // The address sits behind four header bytes and two count bytes, at offsets 6 to 8 of a
        // message. For the whole setup it is key 91 of the fourth drum setup, 0x33.
        EXPECT_EQ(Bytes(last + 6, last + 9), c.lastAddress);
        EXPECT_EQ(file.back(), 0xF7);
    }
}

// The region sizes in the info listing add up to 8672 bytes, and 8656 is that sum without the 16
// of the sound card. Such a file must still give the full 12990 bytes. The second file shows that
// a whole setup is accepted under a lower case .xgp name.
TEST_F(SetupCommandsTest, SyxReadsOlderSetupsAndWholeSetupsByAnyName) {
    const std::string old = WriteSetup("OLD.XGS", nullptr, 8656);
    const std::string lower = WriteSetup("lower.xgp");
    for (const auto& in : {old, lower}) {
        const auto r = RunCli({"syx", in, "-o", Out("OUT.SYX")});
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(Read(Out("OUT.SYX")).size(), 12990u);
    }
}

// Exit code 2 stands for a command that was well formed but could not be carried out. Drum export
// is refused for part 1, which is used when no part is given, and for part 11. A length of 8671 is
// neither the older nor the full size, and 104 bytes hold a single part.
TEST_F(SetupCommandsTest, SyxFailuresExitTwoAndLeaveTheOutputAlone) {
    const std::string good = WriteSetup("IN.XGS");
    const std::string shorter = WriteSetup("SHORT.XGS", nullptr, 8671);
    const std::string part = WriteSetup("PART.XGP", nullptr, 104);
    const std::string out = Out("OUT.SYX");
    const Bytes previous{1, 2, 3};
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"syx", good, "-o", out, "--kind", "drum"},
         "ondrix-cli: Non editable drum....Please save as .XGP\n"},
        {{"syx", good, "-o", out, "--kind", "drum", "--part", "11"},
         "ondrix-cli: Non editable drum....Please save as .XGP\n"},
        {{"syx", shorter, "-o", out},
         "ondrix-cli: Not an Ondrix File or incorrect file extension: " + shorter + "\n"},
        {{"syx", part, "-o", out},
         "ondrix-cli: Not an Ondrix File or incorrect file extension: " + part + "\n"},
        {{"syx", Out("ABSENT.XGS"), "-o", out},
         "ondrix-cli: Unable to open file: " + Out("ABSENT.XGS") + ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        // The old content is written anew before each run, so a case that damaged the file cannot
        // spoil the check of the next one.
        ASSERT_TRUE(WriteFileAtomic(out, previous));
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << c.err;
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(Read(out), previous) << c.err;
    }
    // Here the input is good and the output folder is missing, so the message names the output
    // path instead of the input.
    const std::string unwritable = Out("no/folder/OUT.SYX");
    const auto r = RunCli({"syx", good, "-o", unwritable});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "ondrix-cli: Unable to open SYX file for saving: " + unwritable +
                         ": No such file or directory\n");
}

// Wrong usage gives exit code 1, apart from the 2 of failed work. The values lie just outside the
// ranges: parts run from 1 to 32 and devices up to 15.
TEST_F(SetupCommandsTest, SyxUsageErrorsExitOne) {
    const std::string in = WriteSetup("IN.XGS");
    const std::vector<std::vector<std::string>> cases{
        {"syx", in},                                    // no output
        {"syx", in, "-o", Out("A.SYX"), "--part", "0"}, // parts count from 1
        {"syx", in, "-o", Out("A.SYX"), "--part", "33"},
        {"syx", in, "-o", Out("A.SYX"), "--kind", "2"}, // kinds by name only
        {"syx", in, "-o", Out("A.SYX"), "--device", "16"},
    };
    for (const auto& args : cases) EXPECT_EQ(RunCli(args).code, 1) << args.back();
    // One check after the loop is enough, since nothing in this test creates A.SYX beforehand.
    EXPECT_FALSE(std::filesystem::exists(dir / "A.SYX"));
}

// Image indexes count from 0 while the listing counts from 1, so Part(2) is shown as part 3 and
// DrumSetup(1) as drum setup 2. Flipping a bit with ^= 1 makes a byte differ from its default
// whatever that default is.
TEST_F(SetupCommandsTest, InfoListsThePartsAndTheChangedBytes) {
    const std::string in = WriteSetup("IN.XGS", [](ParamImage& w) {
        w[img::Part(2) + part::kProgram] = 1;  // part 3: Brite Piano
        w[img::Part(4) + part::kBankLsb] = 12; // part 5: bank FSTDEC
        w[img::Part(4) + part::kProgram] = 30; // "*Dst Rhythm Gtr"
        w[img::DrumSetup(1) + 5] ^= 1;         // one drum byte
        w[img::kReverb + 3] ^= 1;              // one reverb byte
    });
    const auto r = RunCli({"info", in});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream text(r.out);
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    // 32 part lines, one heading and 13 regions. This is an ASSERT because the fixed indexes below
    // would otherwise reach past the end.
    ASSERT_EQ(lines.size(), 32u + 1u + 13u);
    EXPECT_EQ(lines[0], " 1  NORMAL    bank   0/0    program   0  Grand Piano");
    EXPECT_EQ(lines[2], " 3  NORMAL    bank   0/0    program   1  Brite Piano  [changed]");
    EXPECT_EQ(lines[4], " 5  NORMAL    bank   0/12   program  30  *Dst Rhythm Gtr  [changed]");
    EXPECT_EQ(lines[9], "10  DRUM S1   bank 127/0    program   0  STANDARD KIT");
    EXPECT_EQ(lines[25], "26  DRUM S3   bank 127/0    program   0  STANDARD KIT");
    // The three changed bytes in the multi parts are the program of part 3 and the bank and
    // program of part 5. Comparing the whole list also proves that no other region counts a
    // difference.
    const std::vector<std::string> regions(lines.begin() + 32, lines.end());
    EXPECT_EQ(regions, (std::vector<std::string>{
                           "Bytes that differ from the defaults:", "  system            0 of    7",
                           "  reverb            1 of   20", "  chorus            0 of   21",
                           "  variation         0 of   39", "  multi EQ          0 of   21",
                           "  insertion         0 of   24", "  multi parts       3 of 3328",
                           "  A/D parts         0 of  140", "  drum setup 1      0 of 1264",
                           "  drum setup 2      1 of 1264", "  drum setup 3      0 of 1264",
                           "  drum setup 4      0 of 1264", "  sound card        0 of   16"}));

    // On a MU50: sixteen parts, and the MU80-only voice gets its substitute name.
    const auto mu50 = RunCli({"info", in, "--synth", "MU50"});
    ASSERT_EQ(mu50.code, 0) << mu50.err;
    EXPECT_NE(
        mu50.out.find(" 5  NORMAL    bank   0/12   program  30  Distortion Guitar  [changed]"),
        std::string::npos)
        << mu50.out;
    // The leading newline ties the number to the start of a line, so the same digits elsewhere in
    // the text cannot match.
    EXPECT_NE(mu50.out.find("\n16  "), std::string::npos);
    EXPECT_EQ(mu50.out.find("\n17  "), std::string::npos);
}

TEST_F(SetupCommandsTest, InfoFailuresExitTwo) {
    const std::string shorter = WriteSetup("SHORT.XGS", nullptr, 100);
    auto r = RunCli({"info", shorter});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "ondrix-cli: Not an Ondrix File or incorrect file extension: " + shorter + "\n");
    EXPECT_TRUE(r.out.empty());
    r = RunCli({"info", Out("ABSENT.XGS")});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "ondrix-cli: Unable to open file: " + Out("ABSENT.XGS") +
                         ": No such file or directory\n");
    // The same file gives 2 on its own, so an unknown synth name takes precedence over the
    // unusable setup.
    EXPECT_EQ(RunCli({"info", shorter, "--synth", "XG"}).code, 1);
}

} // namespace
} // namespace ondrix
