// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl-C in the play command: the catcher's flag, and the setup send that
// ends early once it is raised.

#include "InterruptCatcher.h"
#include "InterruptibleSend.h"
#include "midi/Clock.h"
#include "midi/RecordingPort.h"

#include <csignal>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

using namespace std::chrono_literals;

// Exercises the interrupt path of play in three steps: real signals raised against a catcher, a
// clock that cuts its waits into slices, and a port that drops messages. Signals are process-wide
// state, so the first test installs counting handlers and puts the old ones back at its end. The
// other two replace the signal with a lambda and use a fake clock and a recording port, so no time
// passes and no device is needed.
int testHandlerCalls = 0;
extern "C" void CountingHandler(int) {
    ++testHandlerCalls;
}

TEST(InterruptCatcher, RaisesItsFlagOnEitherSignalAndPutsThePreviousHandlersBack) {
    struct sigaction counting {};
    counting.sa_handler = &CountingHandler;
    sigemptyset(&counting.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{};
    // Both handlers go in before a catcher exists, so it has known ones to restore. They also keep
    // the later raises from ending the test process, which is the default action.
    ASSERT_EQ(sigaction(SIGINT, &counting, &oldInt), 0);
    ASSERT_EQ(sigaction(SIGTERM, &counting, &oldTerm), 0);
    testHandlerCalls = 0;

    for (int signal : {SIGINT, SIGTERM}) {
        // Built inside the loop, so each signal meets a new catcher and the first one is gone
        // before the second starts.
        cli::InterruptCatcher catcher;
        EXPECT_FALSE(catcher.Raised()) << "a new catcher starts lowered";
        std::raise(signal);
        EXPECT_TRUE(catcher.Raised()) << signal;
    }
    EXPECT_EQ(testHandlerCalls, 0) << "the catcher had the signals";

    // Gone: the handlers from before get them again.
    std::raise(SIGINT);
    std::raise(SIGTERM);
    EXPECT_EQ(testHandlerCalls, 2);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
}

TEST(InterruptibleSend, PausesInFullUntilInterruptedThenEndsAtTheNextSlice) {
    FakeClock fake;
    int checks = 0;
    int interruptedAt = 1000; // the look at the flag that finds it raised
    cli::InterruptibleClock clock(fake, [&] { return ++checks >= interruptedAt; });

    clock.Wait(125ms);
    EXPECT_EQ(fake.TotalWaited(), 125ms);
    // Slices of 10 ms: twelve make 120, and a thirteenth of 5 completes the 125.
    ASSERT_EQ(fake.Waits().size(), 13u);
    EXPECT_EQ(fake.Waits().back(), 5ms);

    fake.ClearWaits();
    checks = 0;
    // The flag is looked at before each slice: three looks let 10 ms pass each, and the fourth
    // stops the wait at 30.
    interruptedAt = 4;
    clock.Wait(120ms);
    EXPECT_EQ(fake.TotalWaited(), 30ms);

    fake.ClearWaits();
    checks = 0;
    interruptedAt = 1;
    clock.Wait(50ms);
    EXPECT_TRUE(fake.Waits().empty());
}

TEST(InterruptibleSend, PassesMessagesUntilInterruptedThenDropsThem) {
    FakeClock fake;
    MessageLog log;
    RecordingPort inner(log, OutPort::A, fake);
    bool interrupted = false;
    cli::InterruptiblePort port(inner, [&] { return interrupted; });
    const uint8_t sysEx[] = {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};

    EXPECT_EQ(port.SendShort(0x90, 60, 100), kMidiOk);
    EXPECT_EQ(port.SendLong(sysEx), kMidiOk);
    inner.FailWith(67);
    EXPECT_EQ(port.SendShort(0x80, 60, 0), 67) << "results are passed on";
    inner.FailWith(kMidiOk);
    interrupted = true;
    // A dropped message still reports kMidiOk, so the sender sees no port error.
    EXPECT_EQ(port.SendShort(0xB0, 7, 100), kMidiOk);
    EXPECT_EQ(port.SendLong(sysEx), kMidiOk);
    ASSERT_EQ(log.Size(), 2u);
    EXPECT_EQ(log[0].bytes, (std::vector<uint8_t>{0x90, 60, 100}));
    EXPECT_TRUE(log[1].IsSysEx());
    // Two good sends and the failed one; the two after the interrupt never reached the inner port.
    EXPECT_EQ(inner.SendCalls(), 3);

    EXPECT_TRUE(port.IsOpen());
    inner.SetOpen(false);
    EXPECT_FALSE(port.IsOpen());
}

} // namespace
} // namespace ondrix
