// SPDX-License-Identifier: GPL-3.0-or-later
// ondrix-cli play against the JACK harness: the merged setup first, then the
// song in order and roughly in time, and Ctrl-C on the real binary.

#include "app/EditorCore.h"
#include "files/FileIo.h"
#include "files/MidiMerge.h"
#include "files/SmfBuilder.h"
#include "files/SongTestSupport.h"
#include "jack/JackTest.h"
#include "jack/SpawnCli.h"
#include "midi/Clock.h"
#include "midi/RecordingPort.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

const Bytes kXgSystemOn{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};

// Division 96 at 120 beats per minute, 60 from tick 192. Before the first
// note a setup the merge takes in (part 1's volume, channel 1's pan); then
// notes on channel 1 and an XG System On, which stays in the song.
Bytes ShortSong() {
    return SmfBuilder(1, 96)
        .Track({MetaEv(0, 0x51, {0x07, 0xA1, 0x20}), MetaEv(192, 0x51, {0x0F, 0x42, 0x40})})
        .Track({SysExEv(0, {0x43, 0x10, 0x4C, 0x08, 0x00, 0x0B, 0x50, 0xF7}), Ev(0, {0xB0, 10, 20}),
                Ev(0, {0x90, 60, 100}), Ev(48, {0x80, 60, 0}), Ev(0, {0x90, 62, 100}),
                Ev(48, {0x80, 62, 0}), SysExEv(0, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}),
                Ev(0, {0x90, 64, 100}), Ev(96, {0x80, 64, 0}), Ev(0, {0x90, 65, 100}),
                Ev(48, {0x80, 65, 0}), Ev(48, {0x90, 67, 100}), Ev(48, {0x80, 67, 0})})
        .Build();
}

// What port A must play of that song, and when, in microseconds after its
// first note: at the file's tempo (5208 us per tick, 10416 from tick 192) and
// with --tempo 240 (2604 us per tick until the file's tempo event).
struct SongMessage {
    Bytes bytes;
    int64_t atFileTempo;
    int64_t atTempo240;
};
const std::vector<SongMessage> kShortSongPlayed{
    {{0x90, 60, 100}, 0, 0},           {{0x80, 60, 0}, 249984, 124992},
    {{0x90, 62, 100}, 249984, 124992}, {{0x80, 62, 0}, 499968, 249984},
    {kXgSystemOn, 499968, 249984},     {{0x90, 64, 100}, 499968, 249984},
    {{0x80, 64, 0}, 999936, 499968},   {{0x90, 65, 100}, 999936, 499968},
    {{0x80, 65, 0}, 1499904, 999936},  {{0x90, 67, 100}, 1999872, 1499904},
    {{0x80, 67, 0}, 2499840, 1999872},
};

// The messages the merge of `file` sends, as the editor core sends them to a
// recording port.
std::vector<Bytes> MergeSends(const Bytes& file) {
    FakeClock clock;
    RecordingPorts ports(clock);
    EditorCore core;
    core.SetClock(&clock);
    core.SetOutPort(OutPort::A, &ports.a);
    RecordingSink sink;
    SongList list(sink);
    MidiFileSettings settings;
    KeptSongHeaders kept;
    MergeMidiFile(core, {list, settings, kept}, file, "SONG.MID");
    std::vector<Bytes> sent;
    for (const auto& m : ports.log.Messages()) sent.push_back(m.bytes);
    return sent;
}

std::vector<Bytes> Silencing() {
    std::vector<Bytes> m;
    for (int channel = 0; channel < 16; ++channel)
        for (int controller : {120, 121, 123})
            m.push_back(
                {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(controller), 0});
    return m;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The player's step is 5 ms and a stamp lands within a period of its send:
// allow two periods and two steps.
std::chrono::microseconds Slack() {
    const char* period = std::getenv("ONDRIX_JACK_PERIOD");
    const char* rate = std::getenv("ONDRIX_JACK_RATE");
    const double seconds = period && rate ? std::atof(period) / std::atof(rate) : 0.0064;
    return std::chrono::microseconds(static_cast<int64_t>(2 * seconds * 1e6) + 10000);
}

class CliPlayJack : public JackTest {
  protected:
    std::string WriteSong(const Bytes& bytes) {
        const std::string path = (dir / "SONG.MID").string();
        EXPECT_TRUE(WriteFileAtomic(path, bytes));
        return path;
    }

    // Plays the short song and checks what arrived: the merge's messages
    // first, then the song in order and at its times.
    void PlayShortSongAndCheck(std::vector<std::string> extra, bool tempo240) {
        CaptureClient synth("Play Synth");
        const Bytes file = ShortSong();
        std::vector<std::string> args{"play",       WriteSong(file), "--out",
                                      "play synth", "--api",         "jack"};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto r = RunCli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.err.find("Sending Data To Synth 100%"), std::string::npos) << r.err;

        const std::vector<Bytes> setup = MergeSends(file);
        ASSERT_GE(setup.size(), 398u) << "the whole image";
        const auto got = synth.WaitQuiet(500ms);
        ASSERT_EQ(got.size(), setup.size() + kShortSongPlayed.size());
        EXPECT_EQ(BytesOf(got, 0, setup.size()), setup) << "the merge's messages come first";
        // Part 1's bulk dump carries the file's volume and pan.
        const auto part1 = std::find_if(setup.begin(), setup.end(), [](const Bytes& m) {
            return m.size() == 52 &&
                   Bytes(m.begin(), m.begin() + 9) ==
                       Bytes{0xF0, 0x43, 0x00, 0x4C, 0x00, 0x29, 0x08, 0x00, 0x00};
        });
        ASSERT_NE(part1, setup.end());
        EXPECT_EQ((*part1)[9 + 11], 80);
        EXPECT_EQ((*part1)[9 + 14], 20);

        // On the events' JACK times: where the player's sends were stamped.
        const auto first = got[setup.size()].jackUsecs;
        for (std::size_t i = 0; i < kShortSongPlayed.size(); ++i) {
            SCOPED_TRACE(i);
            const CapturedMessage& m = got[setup.size() + i];
            EXPECT_EQ(m.bytes, kShortSongPlayed[i].bytes);
            const auto expected = std::chrono::microseconds(
                tempo240 ? kShortSongPlayed[i].atTempo240 : kShortSongPlayed[i].atFileTempo);
            const auto at = std::chrono::microseconds(static_cast<int64_t>(m.jackUsecs - first));
            EXPECT_LE(std::abs((at - expected).count()), Slack().count())
                << "at " << at.count() << " us, due at " << expected.count();
        }

        const auto lines = Lines(r.out);
        ASSERT_GE(lines.size(), 2u) << r.out;
        EXPECT_EQ(lines.front(), "bar 1 beat 1  tick 0  0:00");
        EXPECT_EQ(lines.back(), "End of song");
        for (std::size_t i = 1; i + 1 < lines.size(); ++i)
            EXPECT_EQ(lines[i].rfind("bar ", 0), 0u) << lines[i];
    }

    TempDir dir;
};

TEST_F(CliPlayJack, TheSetupGoesFirstThenTheSongInOrderAtTheFilesTempo) {
    PlayShortSongAndCheck({}, false);
}

TEST_F(CliPlayJack, TempoSetsTheStartWhileTheFilesTempoChangesStillApply) {
    PlayShortSongAndCheck({"--tempo", "240"}, true);
}

TEST_F(CliPlayJack, AFileWithoutASongIsMergedAndSentThenSaysSo) {
    CaptureClient synth("Play Synth");
    // Everything comes before the first note, and there is no note.
    const Bytes file =
        SmfBuilder(0, 96)
            .Track({MetaEv(0, 0x51, {0x07, 0xA1, 0x20}), Ev(0, {0xB0, 7, 90}), Ev(10, {0xC0, 5})})
            .Build();
    const std::string path = WriteSong(file);
    const auto r = RunCli({"play", path, "--out", "play synth", "--api", "jack"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "No song to play: nothing follows the setup in " + path + "\n");
    const std::vector<Bytes> setup = MergeSends(file);
    EXPECT_EQ(BytesOf(synth.WaitQuiet(500ms)), setup);

    // A port that cannot be opened: the MIDI error, nothing sent.
    synth.Clear();
    for (const char* port : {"0", "9", "no such synth"}) {
        const auto failed = RunCli({"play", path, "--out", port, "--api", "jack"});
        EXPECT_EQ(failed.code, 2) << port;
        EXPECT_EQ(failed.err, "ondrix-cli: MIDI ERROR: Bad Device ID! \n") << port;
    }
    EXPECT_TRUE(synth.WaitQuiet(300ms).empty());
}

TEST_F(CliPlayJack, ADivisionOfZeroIsMergedAndSentButNotPlayed) {
    CaptureClient synth("Play Synth");
    const Bytes file =
        SmfBuilder(0, 0)
            .Track({Ev(0, {0xB0, 7, 90}), Ev(0, {0x90, 60, 100}), Ev(10, {0x80, 60, 0})})
            .Build();
    const auto r = RunCli({"play", WriteSong(file), "--out", "play synth", "--api", "jack"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("\nondrix-cli: Midi Error: Unable to Initialise DLL\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(BytesOf(synth.WaitQuiet(500ms)), MergeSends(file)) << "the setup and nothing else";
}

TEST_F(CliPlayJack, CtrlCStopsTheSongSilencesTheDeviceAndExitsZero) {
    CaptureClient synth("Play Synth");
    // 400 notes, a quarter apart at 120 beats per minute: 100 s.
    std::vector<SmfBytes> notes;
    for (int i = 0; i < 400; ++i) {
        notes.push_back(Ev(i == 0 ? 0 : 48, {0x90, 60 + i % 12, 100}));
        notes.push_back(Ev(48, {0x80, 60 + i % 12, 0}));
    }
    const Bytes file = SmfBuilder(0, 96).Track(notes).Build();
    const std::size_t setupCount = MergeSends(file).size();
    const std::string out = (dir / "out.txt").string();
    const std::string err = (dir / "err.txt").string();
    const pid_t pid =
        Spawn({"play", WriteSong(file), "--out", "play synth", "--api", "jack"}, out, err);
    ASSERT_GT(pid, 0);

    // The first note, then about 300 ms of the song.
    const auto before = synth.WaitFor(setupCount + 1, 30s);
    if (before.size() < setupCount + 1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the song did not start: " << ReadText(err);
    }
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(kill(pid, SIGINT), 0);
    const auto status = WaitExit(pid, 5s);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "still running after Ctrl-C";
    }
    ASSERT_TRUE(WIFEXITED(*status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(*status), 0) << ReadText(err);

    const auto got = BytesOf(synth.WaitQuiet(300ms));
    const std::vector<Bytes> silencing = Silencing();
    const auto silencingAt =
        std::search(got.begin(), got.end(), silencing.begin(), silencing.end());
    ASSERT_NE(silencingAt, got.end()) << "the 48 silencing controllers, in order";
    const auto played = static_cast<std::size_t>(silencingAt - got.begin()) - setupCount;
    // About 300 ms of notes: the first and one or two after it.
    EXPECT_GE(played, 2u);
    EXPECT_LT(played, 10u);
    // After them only the note-offs of the close for a note still sounding.
    for (auto it = silencingAt + 48; it != got.end(); ++it) EXPECT_EQ((*it)[0], 0x80);
    EXPECT_NE(ReadText(out).find("Stopped at bar "), std::string::npos) << ReadText(out);
}

} // namespace
} // namespace ondrix::test
