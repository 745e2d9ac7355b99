// SPDX-License-Identifier: GPL-3.0-or-later
// The JACK server taken away under the editor's ports and under the command
// line, then brought back: the harness's own server, stopped by its PID
// (scripts/jack-server).

#include "files/FileIo.h"
#include "files/SmfBuilder.h"
#include "jack/JackTest.h"
#include "jack/SpawnCli.h"
#include "midi/MidiErrors.h"
#include "model/ParamImage.h"
#include "platform/RtMidiPorts.h"
#include "support/CoreFixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;
using platform::FindDeviceEntry;
using platform::MidiApi;
using platform::PortList;
using platform::PortNotice;
using platform::RtMidiPorts;
using Bytes = std::vector<uint8_t>;

constexpr auto kArrival = 3s;
// How long a command may take to end once its server is gone: a hang, not a
// timing, is what this catches (the send would go on for seconds).
constexpr auto kExitAfterLoss = 5s;

class ServerLossJack : public ServerRestoringJackTest {
  protected:
    static void Stop() { ASSERT_TRUE(JackServer("stop")); }
    static void Start() { ASSERT_TRUE(JackServer("start")); }

    // Waits, a little at most, for the JACK side to have seen the loss.
    static bool ClosedSoon(const RtMidiPorts& ports, OutPort port) {
        const auto deadline = Clock::now() + kArrival;
        while (ports.IsOutputOpen(port) && Clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        return !ports.IsOutputOpen(port);
    }

    int Entry(const RtMidiPorts& ports, const std::string& device, bool input = false) {
        return FindDeviceEntry(input ? ports.InputList() : ports.OutputList(), device);
    }

    RecordingErrors errors;
    std::vector<int>& reported = errors.codes;
};

TEST_F(ServerLossJack, OpenPortsCloseAtOnceTheLossIsReportedOnceAndTheyOpenAgainAfter) {
    auto synth = std::make_unique<CaptureClient>("Synth A");
    auto keyboard = std::make_unique<SourceClient>("Keyboard");
    RtMidiPorts ports(MidiApi::Jack, errors);
    std::atomic<int> wakeUps{0};
    ports.SetInputWakeUp([&] { ++wakeUps; });
    int guardCalls = 0;
    ports.SetOutputCloseGuard(OutPort::A, [&] { ++guardCalls; });
    ports.FillDeviceLists();
    ASSERT_EQ(ports.SelectPort(PortList::OutA, Entry(ports, "SYNTH A:IN")),
              Entry(ports, "SYNTH A:IN"));
    ASSERT_NE(ports.SelectPort(PortList::In, Entry(ports, "KEYBOARD:OUT", true)), 0);
    ports.SendShort(OutPort::A, 0x90, 60, 100);
    ASSERT_EQ(synth->WaitFor(1, kArrival).size(), 1u);
    const int wakeUpsBefore = wakeUps.load();

    Stop();
    ASSERT_TRUE(ClosedSoon(ports, OutPort::A)) << "closed by the MIDI system, not by the owner";
    EXPECT_FALSE(ports.IsInputOpen());
    EXPECT_GT(wakeUps.load(), wakeUpsBefore) << "the owner is woken to show the error";

    // The owner's next call reports it, once, and runs the close guard.
    EXPECT_EQ(ports.SendShort(OutPort::A, 0x80, 60, 0), kMidiOk); // skipped: closed
    EXPECT_EQ(reported, std::vector<int>{MIDIERR_NO_DRIVER});
    EXPECT_EQ(MidiErrorText(reported.front()), "Driver not found!");
    EXPECT_EQ(guardCalls, 1);
    const auto deadline = Clock::now() + kArrival;
    std::vector<PortNotice> notices;
    while (notices.empty() && Clock::now() < deadline) {
        notices = ports.TakeNotices();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const PortNotice& n) {
        return n.kind == PortNotice::Kind::ServerLost;
    }));
    ports.CloseMidiOut(OutPort::A);
    ports.CloseMidiIn();
    EXPECT_EQ(reported.size(), 1u) << "reported once, whatever the owner calls next";
    EXPECT_EQ(guardCalls, 1);

    // While it is down, the lists say so; once it is back, a new choice works.
    // (The stand-ins go first: libjack frees the clients a lost server left
    // in a process at its next open, and closing them after that crashes.)
    synth.reset();
    keyboard.reset();
    ports.FillDeviceLists();
    EXPECT_EQ(reported, (std::vector<int>{MIDIERR_NO_DRIVER, MIDIERR_NO_DRIVER}));
    Start();
    synth = std::make_unique<CaptureClient>("Synth A");
    ports.FillDeviceLists();
    ASSERT_NE(ports.SelectPort(PortList::OutA, Entry(ports, "SYNTH A:IN")), 0);
    ports.SendShort(OutPort::A, 0x90, 62, 100);
    EXPECT_EQ(synth->WaitFor(1, kArrival).size(), 1u);
    EXPECT_EQ(reported.size(), 2u);
}

// The program watches for a lost server with this question: it says nothing
// while the server is gone, and once it is back the port opens again by the
// name it had.
TEST_F(ServerLossJack, TheSystemIsAskedForQuietlyAndAPortReopensByNameWhenItIsBack) {
    auto synth = std::make_unique<CaptureClient>("Synth A");
    RtMidiPorts ports(MidiApi::Jack, errors);
    EXPECT_TRUE(ports.SystemAnswers());
    ports.FillDeviceLists();
    const std::string name = "Synth A:in";
    ASSERT_TRUE(ports.OpenMidiOutNamed(name, OutPort::A));
    Stop();
    ASSERT_TRUE(ClosedSoon(ports, OutPort::A));
    synth.reset();
    EXPECT_FALSE(ports.SystemAnswers());
    EXPECT_EQ(reported, std::vector<int>{MIDIERR_NO_DRIVER}) << "the loss, once; no more";
    EXPECT_FALSE(ports.SystemAnswers());
    EXPECT_EQ(reported.size(), 1u);
    Start();
    EXPECT_TRUE(ports.SystemAnswers());
    synth = std::make_unique<CaptureClient>("Synth A");
    ASSERT_TRUE(ports.OpenMidiOutNamed(name, OutPort::A));
    ports.SendShort(OutPort::A, 0x90, 64, 100);
    EXPECT_EQ(synth->WaitFor(1, kArrival).size(), 1u);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(ServerLossJack, AnIdleEditorHasNothingToLose) {
    auto synth = std::make_unique<CaptureClient>("Synth A");
    RtMidiPorts ports(MidiApi::Jack, errors);
    ports.FillDeviceLists();
    Stop();
    synth.reset();
    EXPECT_TRUE(ports.TakeNotices().empty());
    EXPECT_TRUE(reported.empty()) << "no port was open: there was no client to lose";
    Start();
    CaptureClient again("Synth B");
    ports.FillDeviceLists();
    EXPECT_NE(Entry(ports, "SYNTH B:IN"), 0);
    EXPECT_TRUE(reported.empty());
}

// Sends on port A from a thread of its own, as the playback timer does,
// until the close guard stops it.
class BusySender {
  public:
    explicit BusySender(RtMidiPorts& ports) : ports_(ports) {
        thread_ = std::thread([this] {
            Bytes dump(2000, 0x11);
            dump.front() = 0xF0;
            dump.back() = 0xF7;
            for (uint8_t i = 0; !stop_.load(); ++i) {
                ports_.SendShort(OutPort::A, 0x90, static_cast<uint8_t>(i & 0x7F), 100);
                ports_.SendLong(OutPort::A, dump);
                std::this_thread::sleep_for(1ms);
            }
        });
    }
    ~BusySender() { Stop(); }
    void Stop() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
    }

  private:
    RtMidiPorts& ports_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST_F(ServerLossJack, ClosingAfterTheServerWentAwayAtAnyMomentNeitherCrashesNorHangs) {
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> delayMs(0, 40);
    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // One round ends the server with SIGKILL: the harness clears what it left.
        const bool kill = round == kRounds - 1;
        auto synth = std::make_unique<CaptureClient>("Synth A");
        auto keyboard = std::make_unique<SourceClient>("Keyboard");
        auto ports = std::make_unique<RtMidiPorts>(MidiApi::Jack, errors);
        ports->FillDeviceLists();
        ASSERT_NE(ports->SelectPort(PortList::OutA, Entry(*ports, "SYNTH A:IN")), 0);
        ASSERT_NE(ports->SelectPort(PortList::OutB, Entry(*ports, "SYNTH A:IN")), 0);
        ASSERT_NE(ports->SelectPort(PortList::In, Entry(*ports, "KEYBOARD:OUT", true)), 0);
        BusySender sender(*ports);
        ports->SetOutputCloseGuard(OutPort::A, [&sender] { sender.Stop(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ASSERT_TRUE(JackServer(kill ? "kill" : "stop"));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        // Closed by hand, by the destructor, or after a look at the notices.
        switch (round % 3) {
        case 0:
            ports->CloseMidiOut(OutPort::A);
            ports->CloseMidiOut(OutPort::B);
            break;
        case 1:
            ports->TakeNotices();
            break;
        default:
            break;
        }
        ports.reset();
        synth.reset();
        keyboard.reset();
        EXPECT_LE(std::count(reported.begin(), reported.end(), MIDIERR_NO_DRIVER), 1);
        reported.clear();
        Start();
    }
}

// A server that stops calling its clients without a word (stopped here by
// SIGSTOP, so that no shutdown notice can come) is taken for lost by the
// next sends once no period has passed for a while.
TEST_F(ServerLossJack, AServerThatFallsSilentIsTakenForLostBySends) {
    auto synth = std::make_unique<CaptureClient>("Synth A");
    RtMidiPorts ports(MidiApi::Jack, errors);
    ports.FillDeviceLists();
    ASSERT_NE(ports.SelectPort(PortList::OutA, Entry(ports, "SYNTH A:IN")), 0);
    ports.SendShort(OutPort::A, 0xB0, 7, 1);
    ASSERT_EQ(synth->WaitFor(1, kArrival).size(), 1u);
    const pid_t server = HarnessServerPid();
    ASSERT_GT(server, 0);

    ASSERT_EQ(kill(server, SIGSTOP), 0);
    const auto deadline = Clock::now() + kExitAfterLoss;
    while (ports.IsOutputOpen(OutPort::A) && Clock::now() < deadline) {
        ports.SendShort(OutPort::A, 0xB0, 7, 2);
        std::this_thread::sleep_for(50ms);
    }
    const bool closed = !ports.IsOutputOpen(OutPort::A);
    kill(server, SIGCONT);
    EXPECT_TRUE(closed) << "still sending into a server that has stopped";
    ports.SendShort(OutPort::A, 0xB0, 7, 3); // the owner's next call reports it
    EXPECT_EQ(reported, std::vector<int>{MIDIERR_NO_DRIVER});
    ports.CloseMidiOut(OutPort::A);
    synth.reset();
    // A server stopped and continued is not to be trusted by the next test.
    Stop();
}

class CliServerLossJack : public ServerLossJack {
  protected:
    TempDir dir;
    std::string out = (dir / "out.txt").string();
    std::string err = (dir / "err.txt").string();

    // Runs the command until `started` messages arrived, stops the server,
    // and returns the command's exit code (or -1 if it did not end).
    int RunAndStopServer(const std::vector<std::string>& args, CaptureClient& synth,
                         std::size_t started) {
        const pid_t pid = Spawn(args, out, err);
        if (pid <= 0) return -1;
        const auto deadline = Clock::now() + 30s;
        std::optional<int> early;
        while (synth.WaitFor(started, 100ms).size() < started && Clock::now() < deadline)
            if ((early = WaitExit(pid, 0ms))) break;
        if (early || synth.Messages().size() < started) {
            if (!early) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            ADD_FAILURE() << "ended or stalled before the server was stopped: " << ReadText(err);
            return -1;
        }
        JackServer("stop");
        const auto status = WaitExit(pid, kExitAfterLoss);
        if (!status) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            ADD_FAILURE() << "still running after the server went away";
            return -1;
        }
        if (!WIFEXITED(*status)) {
            ADD_FAILURE() << "ended by signal " << WTERMSIG(*status) << ": " << ReadText(err);
            return -1;
        }
        return WEXITSTATUS(*status);
    }

    static std::size_t Count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

TEST_F(CliServerLossJack, SendPrintsTheMidiErrorOnceAndExitsTwo) {
    CaptureClient synth("Synth A");
    const std::string file = (dir / "SETUP.XGS").string();
    ASSERT_TRUE(WriteFileAtomic(file, DefaultImage()));
    const int code =
        RunAndStopServer({"send", file, "--out", "synth a", "--api", "jack"}, synth, 20);
    EXPECT_EQ(code, 2);
    const std::string text = ReadText(err);
    EXPECT_EQ(Count(text, "MIDI ERROR: Driver not found!"), 1u) << text;
    EXPECT_LT(synth.Messages().size(), 398u) << "the send did not run on to its end";
}

TEST_F(CliServerLossJack, PlayPrintsTheMidiErrorOnceAndExitsTwo) {
    CaptureClient synth("Play Synth");
    // 400 notes, a quarter apart: far longer than the test.
    std::vector<SmfBytes> notes;
    for (int i = 0; i < 400; ++i) {
        notes.push_back(Ev(i == 0 ? 0 : 48, {0x90, 60 + i % 12, 100}));
        notes.push_back(Ev(48, {0x80, 60 + i % 12, 0}));
    }
    const std::string song = (dir / "SONG.MID").string();
    ASSERT_TRUE(WriteFileAtomic(song, SmfBuilder(0, 96).Track(notes).Build()));
    // The setup is about 400 messages; stopping inside the song needs a few notes more.
    const int code =
        RunAndStopServer({"play", song, "--out", "play synth", "--api", "jack"}, synth, 405);
    EXPECT_EQ(code, 2);
    const std::string text = ReadText(err);
    EXPECT_EQ(Count(text, "MIDI ERROR: Driver not found!"), 1u) << text;
}

TEST_F(CliServerLossJack, SendWarnsAboutADeviceThatWentAwayAndFollowsItBack) {
    auto synth = std::make_unique<CaptureClient>("Synth A");
    const std::string file = (dir / "SETUP.XGS").string();
    ASSERT_TRUE(WriteFileAtomic(file, DefaultImage()));
    const pid_t pid = Spawn({"send", file, "--out", "synth a", "--api", "jack"}, out, err);
    ASSERT_GT(pid, 0);
    ASSERT_GE(synth->WaitFor(20, 30s).size(), 20u) << ReadText(err);
    synth.reset(); // unregistered mid-send
    std::this_thread::sleep_for(500ms);
    synth = std::make_unique<CaptureClient>("Synth A");
    const auto status = WaitExit(pid, 30s);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the send did not end";
    }
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0) << "part of it was delivered";
    const std::string text = ReadText(err);
    EXPECT_NE(text.find("warning: SYNTH A:IN went away"), std::string::npos) << text;
    EXPECT_NE(text.find("SYNTH A:IN is back"), std::string::npos) << text;
    EXPECT_NE(text.find("messages reached no device"), std::string::npos) << text;
    // The last bulk dump of the refresh reached the device that came back.
    const auto got = synth->WaitQuiet(300ms);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().bytes.size(), 27u);
}

} // namespace
} // namespace ondrix::test
