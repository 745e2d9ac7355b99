// SPDX-License-Identifier: GPL-3.0-or-later
// The timer calls on real threads: starting, killing from inside and from
// outside a callback, one-shot timers, waiting for the end, and the
// resolution bookkeeping.

#include "playiface/MmTimer.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs real timers and checks how a timer ends: by itself, by a kill from its own callback or by a
// kill from another thread. The recording callbacks get the address of a struct on the test's
// stack through the user value and note there what they saw. The tests therefore wait for the
// timer's end, or kill it, before they read the final results and before the struct goes away.
constexpr unsigned int kEndWaitMs = 20'000; // only keeps a broken build from hanging
constexpr unsigned int kOk = TIMERR_NOERROR;
constexpr unsigned int kNoCanDo = TIMERR_NOCANDO;

struct Counter {
    std::atomic<int> calls{0};
    std::atomic<unsigned int> idSeen{0};
    std::atomic<uintptr_t> userSeen{0};
    // A plain int, because it is set before the timer starts and only read after that. 0 never
    // matches, as the first call already counts 1.
    int killAfter = 0; // kill the timer from inside the call with this number
    std::atomic<unsigned int> waitFromInside{0};
};

void Count(unsigned int id, unsigned int, uintptr_t user, uintptr_t, uintptr_t) {
    auto& c = *reinterpret_cast<Counter*>(user);
    c.idSeen = id;
    c.userSeen = user;
    if (++c.calls == c.killAfter) {
        // Asked before the kill, while the timer still counts as running, and with a timeout of 0
        // so that the callback is not held up.
        c.waitFromInside = timeWaitEventEnd(id, 0);
        timeKillEvent(id);
    }
}

TEST(MmTimerTest, PeriodicTimerKilledFromItsOwnCallbackMakesNoFurtherCall) {
    Counter counter;
    counter.killAfter = 3;
    const auto user = reinterpret_cast<uintptr_t>(&counter);
    const unsigned int id = timeSetEvent(1, 1, &Count, user, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    // Once the end is reported no call can follow, so the counts read below are final.
    ASSERT_EQ(timeWaitEventEnd(id, kEndWaitMs), kOk);

    EXPECT_EQ(counter.calls.load(), 3);
    EXPECT_EQ(counter.idSeen.load(), id);
    EXPECT_EQ(counter.userSeen.load(), user);
    EXPECT_EQ(counter.waitFromInside.load(), kNoCanDo); // waiting on itself would never end
    EXPECT_EQ(timeKillEvent(id), kNoCanDo);
    EXPECT_EQ(timeWaitEventEnd(id, 0), kOk);
}

TEST(MmTimerTest, OneShotTimerCallsOnceAndIsGoneAfterwards) {
    Counter counter;
    const unsigned int id =
        timeSetEvent(2, 1, &Count, reinterpret_cast<uintptr_t>(&counter), TIME_ONESHOT);
    ASSERT_NE(id, 0u);
    ASSERT_EQ(timeWaitEventEnd(id, kEndWaitMs), kOk);
    EXPECT_EQ(counter.calls.load(), 1);
    EXPECT_EQ(timeKillEvent(id), kNoCanDo);
}

struct SlowCall {
    std::atomic<bool> entered{false};
    std::atomic<bool> returned{false};
};

void Slow(unsigned int, unsigned int, uintptr_t user, uintptr_t, uintptr_t) {
    auto& s = *reinterpret_cast<SlowCall*>(user);
    // Only the first call sleeps; later ones leave at once, so returned is set by the call the
    // test is watching.
    if (s.entered.exchange(true)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    s.returned = true;
}

TEST(MmTimerTest, KillFromAnotherThreadReturnsOnlyAfterTheRunningCall) {
    SlowCall slow;
    const unsigned int id =
        timeSetEvent(1, 1, &Slow, reinterpret_cast<uintptr_t>(&slow), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    while (!slow.entered) std::this_thread::yield();
    // The first call has been entered and sleeps 50 ms, so a kill that did not wait for it would
    // come back with returned still false.
    EXPECT_EQ(timeKillEvent(id), kOk);
    EXPECT_TRUE(slow.returned);
    EXPECT_EQ(timeWaitEventEnd(id, 0), kOk);
    EXPECT_EQ(timeKillEvent(id), kNoCanDo);
}

void Idle(unsigned int, unsigned int, uintptr_t, uintptr_t, uintptr_t) {}

TEST(MmTimerTest, WaitingForTheEndTimesOutWhileTheTimerRuns) {
    // A period of an hour keeps the timer alive without a call during the test.
    const unsigned int id = timeSetEvent(3'600'000, 1, &Idle, 0, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(timeWaitEventEnd(id, 0), kNoCanDo);
    EXPECT_EQ(timeWaitEventEnd(id, 10), kNoCanDo);
    EXPECT_EQ(timeKillEvent(id), kOk);
    EXPECT_EQ(timeWaitEventEnd(id, 0), kOk);
}

TEST(MmTimerTest, TimersAreIndependentAndHaveDistinctIds) {
    const unsigned int a = timeSetEvent(3'600'000, 1, &Idle, 0, TIME_PERIODIC);
    const unsigned int b = timeSetEvent(3'600'000, 1, &Idle, 0, TIME_PERIODIC);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(timeKillEvent(a), kOk);
    EXPECT_EQ(timeWaitEventEnd(b, 0), kNoCanDo); // b still runs
    EXPECT_EQ(timeKillEvent(b), kOk);
}

TEST(MmTimerTest, StartRefusesWhatItCannotRun) {
    // A zero period, a null callback and a flag value that is not accepted each give 0, which
    // stands for failure and is not the id of a timer.
    EXPECT_EQ(timeSetEvent(0, 1, &Idle, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(5, 1, nullptr, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(5, 1, &Idle, 0, 0x100), 0u);
    EXPECT_EQ(timeKillEvent(0), kNoCanDo);
    EXPECT_EQ(timeWaitEventEnd(0, 0), kOk); // never ran
}

TEST(MmTimerTest, ResolutionRequestsAreCountedPerPeriod) {
    // The counts below are taken relative to this value, so requests still open elsewhere in the
    // process do not matter.
    const unsigned int before = timePeriodRequests();
    EXPECT_EQ(timeBeginPeriod(1), kOk);
    EXPECT_EQ(timeBeginPeriod(1), kOk);
    EXPECT_EQ(timeBeginPeriod(10), kOk);
    EXPECT_EQ(timePeriodRequests(), before + 3);
    EXPECT_EQ(timeEndPeriod(10), kOk);
    EXPECT_EQ(timeEndPeriod(10), kNoCanDo); // more ends than begins
    EXPECT_EQ(timeEndPeriod(1), kOk);
    EXPECT_EQ(timeEndPeriod(1), kOk);
    EXPECT_EQ(timePeriodRequests(), before);
    EXPECT_EQ(timeBeginPeriod(0), kNoCanDo);
}

} // namespace
