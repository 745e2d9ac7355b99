// SPDX-License-Identifier: GPL-3.0-or-later
// The timer's calling schedule against a test clock: deadlines stay at
// start + k x period whatever the calls before them cost.

#include "timer/TimerSchedule.h"

#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace ondrix::platform {
namespace {

using std::chrono::milliseconds;

// A clock that moves only when waited on (to the deadline, or not at all when
// the deadline has passed) and when a call takes time.
struct TestClock {
    milliseconds now{0};
    std::vector<milliseconds> waitedFor;
    std::vector<milliseconds> calledAt;
};

TEST(TimerScheduleTest, LateCallsDoNotShiftTheDeadlinesAndMissedOnesFollowAtOnce) {
    TestClock clock{milliseconds(1000), {}, {}};
    // How long each call takes: the third overruns two whole periods.
    const std::vector<milliseconds> cost = {milliseconds(1), milliseconds(2), milliseconds(12),
                                            milliseconds(0), milliseconds(3), milliseconds(0)};
    std::size_t calls = 0;
    RunSchedule(
        milliseconds(1000), milliseconds(5), true,
        [&](milliseconds deadline) {
            clock.waitedFor.push_back(deadline);
            if (clock.now < deadline) clock.now = deadline;
            return true;
        },
        [&] {
            clock.calledAt.push_back(clock.now);
            clock.now += cost[calls];
            return ++calls < cost.size();
        });

    const std::vector<milliseconds> deadlines = {milliseconds(1005), milliseconds(1010),
                                                 milliseconds(1015), milliseconds(1020),
                                                 milliseconds(1025), milliseconds(1030)};
    EXPECT_EQ(clock.waitedFor, deadlines);
    // The third call ends at 1027: the fourth and fifth come at once, the
    // sixth is on time again.
    const std::vector<milliseconds> called = {milliseconds(1005), milliseconds(1010),
                                              milliseconds(1015), milliseconds(1027),
                                              milliseconds(1027), milliseconds(1030)};
    EXPECT_EQ(clock.calledAt, called);
}

TEST(TimerScheduleTest, KillWhileWaitingEndsWithoutAnotherCall) {
    int calls = 0;
    int waits = 0;
    RunSchedule(
        milliseconds(0), milliseconds(5), true, [&](milliseconds) { return ++waits < 4; },
        [&] {
            ++calls;
            return true;
        });
    EXPECT_EQ(waits, 4);
    EXPECT_EQ(calls, 3);
}

TEST(TimerScheduleTest, OneShotCallsOnceAtStartPlusDelay) {
    std::vector<milliseconds> waitedFor;
    int calls = 0;
    RunSchedule(
        milliseconds(40), milliseconds(25), false,
        [&](milliseconds deadline) {
            waitedFor.push_back(deadline);
            return true;
        },
        [&] {
            ++calls;
            return true;
        });
    EXPECT_EQ(waitedFor, std::vector{milliseconds(65)});
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace ondrix::platform
