// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli ports and send against the JACK harness.

#include "Cli.h"
#include "support/CliRun.h"
#include "files/FileIo.h"
#include "jack/JackTest.h"
#include "model/ParamImage.h"
#include "support/TempDir.h"

#include <array>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

using test::RunCli;

class CliJack : public JackTest {};

TEST_F(CliJack, PortsListsInputsAndOutputsWithTheirNumbers) {
    // The sides are seen from the program: a client that captures has an IN port and is listed as
    // an output, one that sends has an OUT port and is listed as an input. Number 0 is NONE in
    // both lists, so real ports start at 1, and the names are shown in capitals.
    CaptureClient synth("Synth A");
    SourceClient keyboard("Keyboard");
    const auto r = RunCli({"ports", "--api", "jack"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "MIDI system: jack\n"
                     "Inputs:\n"
                     "  0  NONE\n"
                     "  1  KEYBOARD:OUT\n"
                     "Outputs:\n"
                     "  0  NONE\n"
                     "  1  SYNTH A:IN\n");

    // The environment variable overrides --api.
    setenv("ONDRIX_MIDI_API", "jack", 1);
    const auto forced = RunCli({"ports", "--api", "alsa"});
    // Removed before the checks, so that the setting does not reach later tests in the same
    // process. The equal output, with its "MIDI system: jack" line, shows that the variable won
    // over "alsa".
    unsetenv("ONDRIX_MIDI_API");
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(forced.out, r.out);
}

TEST_F(CliJack, SendToAPortThatCannotBeOpenedShowsTheTextAndExitsTwo) {
    CaptureClient synthA("Synth A");
    CaptureClient synthB("Synth B");
    TempDir dir;
    const std::string file = (dir / "SETUP.XGS").string();
    // A file of the right kind, so that the failures below come from the port and not from the
    // setup.
    ASSERT_TRUE(WriteFileAtomic(file, DefaultImage()));
    // Two synths take the numbers 1 and 2: "3" is past the end, "0" is NONE, and "mu80" is part of
    // no name.
    for (const char* port : {"3", "0", "mu80"}) {
        const auto r = RunCli({"send", file, "--out", port, "--api", "jack"});
        EXPECT_EQ(r.code, 2) << port;
        EXPECT_NE(r.err.find("MIDI ERROR: Bad Device ID! "), std::string::npos) << r.err;
    }
    // A part of a name that two devices have is a usage error.
    const auto r = RunCli({"send", file, "--out", "synth", "--api", "jack"});
    // Exit code 1 stands apart from the 2 of a port that fails to open, and the error names both
    // candidates.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("SYNTH A:IN"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SYNTH B:IN"), std::string::npos) << r.err;
    // Neither the failed opens nor the ambiguous name may let a message through. Synth B is read
    // after the wait on synth A.
    EXPECT_TRUE(synthA.WaitQuiet(300ms).empty());
    EXPECT_TRUE(synthB.Messages().empty());
}

// The messages of a refresh, typed from the block table: the model, the
// address and whether it is a bulk dump.
struct Expected {
    // The fourth byte of the message, after F0, 43 and the device byte.
    uint8_t model;
    std::array<uint8_t, 3> address;
    // A bulk dump has a byte count and a checksum; a parameter change has neither.
    bool bulk;
    // The data is this many bytes of the image, starting at imageOffset.
    std::size_t dataSize;
    std::size_t imageOffset;
    int waitBeforeMs; // the least time since the previous message
};

// The table gives 1 + 1 + 8 + 1 + 64 + 4 + 3 + 316 = 398 messages. The offsets do not simply rise,
// as the order of sending is not the order of the image.
std::vector<Expected> RefreshMessages() {
    std::vector<Expected> m;
    // A block waits 120 ms first, 50 ms between its messages; every drum key
    // dump is followed by 10 ms, which adds to the next block's 120.
    auto block = [&](std::vector<Expected> items, int between) {
        // The high address byte 30 to 33 marks a drum key dump. The first drum block follows a
        // parameter change and gets 120; the three after it follow a drum key and get 130.
        int lead = 120;
        if (!m.empty() && m.back().address[0] >= 0x30 && m.back().address[0] <= 0x33) lead += 10;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Overwrites the 0 that stands in the table as a placeholder.
            items[i].waitBeforeMs = i == 0 ? lead : between;
            m.push_back(items[i]);
        }
    };
    block({{0x49, {0x01, 0x00, 0x00}, false, 1, 8656, 0}}, 50);
    block({{0x4C, {0x00, 0x00, 0x00}, true, 7, 0, 0}}, 50);
    block({{0x4C, {0x02, 0x01, 0x00}, true, 14, 7, 0},
           {0x4C, {0x02, 0x01, 0x10}, true, 6, 21, 0},
           {0x4C, {0x02, 0x01, 0x20}, true, 15, 27, 0},
           {0x4C, {0x02, 0x01, 0x30}, true, 6, 42, 0},
           {0x4C, {0x02, 0x01, 0x40}, true, 33, 48, 0},
           {0x4C, {0x02, 0x01, 0x70}, true, 6, 81, 0},
           {0x4C, {0x03, 0x00, 0x00}, true, 18, 108, 0},
           {0x4C, {0x03, 0x00, 0x20}, true, 6, 126, 0}},
          50);
    // Offset 87 comes after 108 and 126: in the image this block lies before the two that were
    // sent ahead of it.
    block({{0x4C, {0x02, 0x40, 0x00}, true, 21, 87, 0}}, 50);
    // A block for each part, so the 120 ms come before each of the 32. A part takes 41 + 63 = 104
    // image bytes; the last starts at 132 + 104 * 31 = 3356 and ends at 3460, where the next block
    // begins.
    for (uint8_t p = 0; p < 32; ++p)
        block({{0x4C, {0x08, p, 0x00}, true, 41, 132 + 104u * p, 0},
               {0x4C, {0x08, p, 0x30}, true, 63, 173 + 104u * p, 0}},
              50);
    block({{0x4C, {0x10, 0x00, 0x00}, true, 21, 3460, 0},
           {0x4C, {0x10, 0x00, 0x30}, true, 49, 3481, 0},
           {0x4C, {0x10, 0x01, 0x00}, true, 21, 3530, 0},
           {0x4C, {0x10, 0x01, 0x30}, true, 49, 3551, 0}},
          50);
    // Three model bytes share one block, so 50 ms and not 120 separate them. Their data lies past
    // the drum setups, which end at 8656.
    block({{0x4C, {0x11, 0x00, 0x00}, false, 1, 8658, 0},
           {0x7A, {0x00, 0x00, 0x00}, true, 12, 8659, 0},
           {0x49, {0x01, 0x00, 0x01}, false, 1, 8657, 0}},
          50);
    for (uint8_t k = 0; k < 4; ++k) {
        std::vector<Expected> keys;
        // 79 keys of 16 bytes make the 1264 of a setup. The last key of the last setup starts at
        // 3600 + 3792 + 1248 = 8640.
        for (uint8_t key = 13; key <= 91; ++key)
            keys.push_back({0x4C,
                            {static_cast<uint8_t>(0x30 + k), key, 0x00},
                            true,
                            16,
                            3600 + 1264u * k + 16u * (key - 13),
                            0});
        block(keys, 10);
    }
    return m;
}

// Builds the expected message without the program's own code for it, so an error there cannot hide
// in both. The device must be 0 to 15: with 3 the third byte is 03 for a dump and 13 for a
// parameter change.
Bytes Frame(const Expected& e, const ParamImage& image, uint8_t device) {
    Bytes b{0xF0, 0x43, static_cast<uint8_t>((e.bulk ? 0x00 : 0x10) | device), e.model};
    // Holds what the checksum covers: the count, the address and the data, but not the four bytes
    // in front.
    Bytes staged;
    if (e.bulk)
        staged = {static_cast<uint8_t>(e.dataSize >> 7), static_cast<uint8_t>(e.dataSize & 0x7F)};
    staged.insert(staged.end(), e.address.begin(), e.address.end());
    staged.insert(staged.end(), image.begin() + static_cast<std::ptrdiff_t>(e.imageOffset),
                  image.begin() + static_cast<std::ptrdiff_t>(e.imageOffset + e.dataSize));
    b.insert(b.end(), staged.begin(), staged.end());
    if (e.bulk) {
        unsigned sum = 0;
        for (uint8_t v : staged) sum += v;
        // For the system dump of the image used below the data adds up to 168 and the count is 7:
        // 175 mod 128 is 47, and 128 - 47 = 81.
        b.push_back(static_cast<uint8_t>((128 - sum % 128) % 128));
    }
    b.push_back(0xF7);
    return b;
}

TEST_F(CliJack, SendDeliversTheWholeRefreshWithItsPacing) {
    CaptureClient synth("Synth A");
    TempDir dir;
    const std::string file = (dir / "SETUP.XGS").string();
    // A recognisable image: every byte differs from its neighbours.
    ParamImage image = DefaultImage();
    // Each step adds 7, which has no factor in common with 128, so a value comes back after 128
    // bytes and not sooner. Data taken from an offset that is wrong by less than that cannot
    // match.
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>((i * 7 + 3) % 128);
    ASSERT_TRUE(WriteFileAtomic(file, image));

    // The port is given in small letters, and the lookup must still find it. The device number
    // shows up in the low four bits of the third byte.
    const auto r = RunCli({"send", file, "--out", "synth a", "--device", "3", "--api", "jack"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("Sending Data To Synth"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("100%"), std::string::npos) << r.err;

    const auto expected = RefreshMessages();
    // Checks the table itself before anything is measured against it.
    ASSERT_EQ(expected.size(), 398u);
    const auto got = synth.WaitFor(expected.size(), 5s);
    ASSERT_EQ(got.size(), expected.size());
    // The right number has arrived; this further wait would catch messages sent beyond it.
    EXPECT_TRUE(synth.WaitQuiet(300ms).size() == expected.size());

    // The gaps on the events' JACK times, which the sender's stamps set: a
    // stamp lands within a period of its send, so a gap may look up to one
    // period shorter than the wait that made it; allow two.
    const char* periodEnv = std::getenv("ONDRIX_JACK_PERIOD");
    const char* rateEnv = std::getenv("ONDRIX_JACK_RATE");
    // Both variables must be set for the division. 256 frames at 48000 make 5.3 ms; the fallback
    // is 6.4 ms, which gives a slack of 12.8 ms and lets a wait of 120 pass from 107.2.
    const double period = periodEnv && rateEnv ? std::atof(periodEnv) / std::atof(rateEnv) : 0.0064;
    const auto slack = std::chrono::duration<double>(2 * period);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Ends the test at the first difference: after a lost or extra message the later gaps
        // would be held against the wrong entries.
        ASSERT_EQ(got[i].bytes, Frame(expected[i], image, 3));
        // The first message has none before it, so its own lead of 120 ms cannot be measured here.
        if (i == 0) continue;
        const std::chrono::duration<double> gap = std::chrono::microseconds(
            static_cast<int64_t>(got[i].jackUsecs - got[i - 1].jackUsecs));
        EXPECT_GE(gap + slack, std::chrono::milliseconds(expected[i].waitBeforeMs));
    }
    // First and last bytes, typed out.
    EXPECT_EQ(got.front().bytes,
              (Bytes{0xF0, 0x43, 0x13, 0x49, 0x01, 0x00, 0x00, image[8656], 0xF7}));
    const Bytes& last = got.back().bytes;
    // 16 data bytes and 11 of framing. The address below is 33 5B 00: the fourth drum setup, key
    // 91.
    ASSERT_EQ(last.size(), 27u);
    EXPECT_EQ(Bytes(last.begin(), last.begin() + 9),
              (Bytes{0xF0, 0x43, 0x03, 0x4C, 0x00, 0x10, 0x33, 0x5B, 0x00}));
    EXPECT_EQ(last.back(), 0xF7);
}

} // namespace
} // namespace ondrix::test
