// SPDX-License-Identifier: GPL-3.0-or-later
// The JACK server ended or frozen at a random moment under a running
// ondrix-cli: while its client opens, activates, sends or closes. Whatever
// the moment, the command ends soon after with the MIDI error and exit 2 (or
// with 0 when it had finished its work first); it never hangs or crashes.
//
// A few seeded rounds run with the other tests; ONDRIX_FAULT_ROUNDS asks for
// a soak of many more (and ONDRIX_FAULT_SEED for another seed).

#include "files/FileIo.h"
#include "files/SmfBuilder.h"
#include "jack/JackTest.h"
#include "jack/SpawnCli.h"
#include "model/ParamImage.h"
#include "support/TempDir.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace ondrix::test {
namespace {

using namespace std::chrono_literals;

constexpr int kDefaultRounds = 6;
constexpr unsigned kDefaultSeed = 20261221;
// How long a command may run on once its server is gone. A frozen server
// sends no word: it is noticed by the silence of its periods first.
// ThreadSanitizer makes every step of the command several times slower. Its
// runtime also deadlocks on its own thread registry now and then when libjack
// joins its threads after a killed server (seen in gdb: every thread waits in
// ThreadRegistry::Lock): under it the server is only ended and frozen.
#if defined(__SANITIZE_THREAD__)
constexpr int kSlowdown = 2;
constexpr int kFaultKinds = 2;
#else
constexpr int kSlowdown = 1;
constexpr int kFaultKinds = 3;
#endif
constexpr auto kEndAfterLoss = kSlowdown * 2000ms;
constexpr auto kEndAfterFreeze = kSlowdown * 3000ms;
// The fault falls anywhere from the start of the command to a moment after
// the short song has ended (and its client closes).
constexpr int kLatestFaultMs = 900;

enum class Fault { Term, Stop, Kill };

const char* FaultName(Fault f) {
    return f == Fault::Term ? "SIGTERM" : f == Fault::Kill ? "SIGKILL" : "SIGSTOP";
}

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// The end of what the command printed: the progress gauge is long.
std::string Tail(const std::string& text) {
    constexpr std::size_t kTail = 240;
    return text.size() > kTail ? text.substr(text.size() - kTail) : text;
}

// The stand-ins, in this process. Its libjack now and then fails the first
// open after a killed server had clients here; a moment later it works.
bool OpenStandIns(std::unique_ptr<CaptureClient>& synth, std::unique_ptr<SourceClient>& keyboard) {
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            synth = std::make_unique<CaptureClient>("Synth A");
            keyboard = std::make_unique<SourceClient>("Keyboard");
            return true;
        } catch (const std::exception&) {
            keyboard.reset();
            synth.reset();
            std::this_thread::sleep_for(200ms);
        }
    }
    return false;
}

class ServerFaultJack : public ServerRestoringJackTest {
  protected:
    TempDir dir;
    std::string out = (dir / "out.txt").string();
    std::string err = (dir / "err.txt").string();
};

TEST_F(ServerFaultJack, ACommandEndsWithTheMidiErrorWhateverMomentTheServerGoes) {
    const int rounds = EnvInt("ONDRIX_FAULT_ROUNDS", kDefaultRounds);
    const auto seed = static_cast<unsigned>(EnvInt("ONDRIX_FAULT_SEED", kDefaultSeed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> faultAtMs(0, kLatestFaultMs);

    const std::string setup = (dir / "SETUP.XGS").string();
    ASSERT_TRUE(WriteFileAtomic(setup, DefaultImage()));
    // Eight short notes: the song is over well inside the fault window.
    std::vector<SmfBytes> notes;
    for (int i = 0; i < 8; ++i) {
        notes.push_back(Ev(i == 0 ? 0 : 12, {0x90, 60 + i, 100}));
        notes.push_back(Ev(12, {0x80, 60 + i, 0}));
    }
    const std::string song = (dir / "SONG.MID").string();
    ASSERT_TRUE(WriteFileAtomic(song, SmfBuilder(0, 96).Track(notes).Build()));

    // Each command with the exit code it ends with when the fault came only
    // after its work: nothing answers the requests of pull and detect.
    struct Command {
        std::vector<std::string> args;
        int finished;
    };
    const std::string pulled = (dir / "PULLED.XGS").string();
    const std::vector<Command> commands{
        {{"send", setup, "--out", "synth a", "--api", "jack"}, 0},
        {{"play", song, "--out", "synth a", "--api", "jack"}, 0},
        {{"detect", "--in", "keyboard", "--out", "synth a", "--timeout", "200", "--api", "jack"},
         3},
        {{"pull", "-o", pulled, "--in", "keyboard", "--out", "synth a", "--timeout", "20", "--api",
          "jack"},
         3},
    };

    int hangs = 0, lost = 0;
    auto slowest = Clock::duration::zero();
    for (int round = 0; round < rounds; ++round) {
        const auto fault = static_cast<Fault>(round % kFaultKinds);
        const Command& command = commands[random() % commands.size()];
        const auto delay = std::chrono::milliseconds(faultAtMs(random));
        SCOPED_TRACE(testing::Message()
                     << "seed " << seed << " round " << round << ": " << command.args.front()
                     << ", " << FaultName(fault) << " after " << delay.count() << " ms");
        std::unique_ptr<CaptureClient> synth;
        std::unique_ptr<SourceClient> keyboard;
        ASSERT_TRUE(OpenStandIns(synth, keyboard));
        const pid_t server = HarnessServerPid();
        ASSERT_GT(server, 0);
        const pid_t pid = Spawn(command.args, out, err);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(delay);

        const auto faultAt = Clock::now();
        switch (fault) {
        case Fault::Term:
            kill(server, SIGTERM);
            break;
        case Fault::Kill:
            JackServer("kill");
            break;
        case Fault::Stop:
            kill(server, SIGSTOP);
            break;
        }
        const auto limit = fault == Fault::Stop ? kEndAfterFreeze : kEndAfterLoss;
        auto status = WaitExit(pid, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        limit - (Clock::now() - faultAt)));
        const auto took = Clock::now() - faultAt;
        slowest = std::max(slowest, took);
        if (fault == Fault::Stop) kill(server, SIGCONT);
        if (fault != Fault::Kill) JackServer("stop"); // waits until it is gone
        if (!status) {
            ++hangs;
            ADD_FAILURE() << "still running "
                          << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                          << " ms after the fault: " << Tail(ReadText(err));
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        } else if (!WIFEXITED(*status)) {
            ADD_FAILURE() << "ended by signal " << WTERMSIG(*status) << ": " << Tail(ReadText(err));
        } else {
            const int code = WEXITSTATUS(*status);
            const std::string text = Tail(ReadText(err));
            if (code == 2) {
                ++lost;
                EXPECT_NE(text.find("MIDI ERROR"), std::string::npos) << text;
            } else {
                EXPECT_EQ(code, command.finished)
                    << "the command had finished before the fault, or failed: " << text;
                EXPECT_EQ(text.find("MIDI ERROR"), std::string::npos) << text;
            }
        }
        // In-process stand-ins go before the next server: libjack frees what a
        // lost server left at the next open.
        synth.reset();
        keyboard.reset();
        ASSERT_TRUE(JackServer("start"));
    }
    std::cout << "[ faults ] " << rounds << " rounds, " << lost << " ended by the loss, " << hangs
              << " hangs, the slowest end "
              << std::chrono::duration_cast<std::chrono::milliseconds>(slowest).count()
              << " ms after its fault\n";
}

} // namespace
} // namespace ondrix::test
