// SPDX-License-Identifier: GPL-3.0-or-later
// The place of a stamped message in a JACK period: the rule that keeps the
// gaps between sends, checked on the sender's own clock.

#include "platform/JackTiming.h"

#include <gtest/gtest.h>

namespace ondrix::platform {
namespace {

// Periods of 256 frames lasting 5333 us; this one starts at 100000.
constexpr uint64_t kNow = 100000;
constexpr uint64_t kSpan = 5333;
constexpr uint64_t kNext = kNow + kSpan;
constexpr uint32_t kFrames = 256;

TEST(JackTiming, AMessageLeavesOnePeriodAfterItsSendAtTheSamePlace) {
    const struct {
        uint64_t sentAt;
        uint32_t last;
        std::optional<uint32_t> offset;
    } rows[] = {
        {kNow - kSpan, 0, 0},               // sent as the last period began
        {kNow - kSpan + kSpan / 2, 0, 127}, // half way through it
        {kNow - 1, 0, 255},                 // at its very end
        {kNow, 0, std::nullopt},            // sent in this period: the next one
        {kNow + 100, 0, std::nullopt},
        {kNow - 3 * kSpan, 0, 0},             // late: at once
        {kNow - 3 * kSpan, 40, 40},           // but behind the one ahead of it
        {kNow - kSpan + kSpan / 4, 100, 100}, // never before the one ahead
        {kNow - kSpan + kSpan / 2, 100, 127},
    };
    for (const auto& r : rows)
        EXPECT_EQ(PeriodOffset(r.sentAt, kNow, kNext, kFrames, r.last), r.offset)
            << r.sentAt << " after " << r.last;
}

TEST(JackTiming, GapsBetweenSendsSurviveToTheFrame) {
    // Sends 1 ms apart across two periods keep 1 ms (48 frames) between them.
    uint64_t cycle = kNow;
    std::optional<uint32_t> previous;
    uint64_t previousAt = 0;
    for (uint64_t sentAt = kNow - kSpan; sentAt < kNow + kSpan; sentAt += 1000) {
        std::optional<uint32_t> offset;
        while (!(offset = PeriodOffset(sentAt, cycle, cycle + kSpan, kFrames, 0))) cycle += kSpan;
        const uint64_t at = (cycle - kNow) * kFrames / kSpan + *offset;
        if (previous) {
            EXPECT_NEAR(static_cast<double>(at - previousAt), 48.0, 1.0) << sentAt;
        }
        previous = offset;
        previousAt = at;
    }
}

TEST(JackTiming, WithoutThePeriodsTimesAMessageGoesAtOnce) {
    EXPECT_EQ(PeriodOffset(12345, 0, 0, kFrames, 0), 0u);
    EXPECT_EQ(PeriodOffset(12345, 0, 0, kFrames, 30), 30u);
    EXPECT_EQ(PeriodOffset(12345, kNow, kNow, kFrames, 300), 255u);
    EXPECT_EQ(PeriodOffset(12345, kNow, kNext, 0, 0), std::nullopt);
}

} // namespace
} // namespace ondrix::platform
