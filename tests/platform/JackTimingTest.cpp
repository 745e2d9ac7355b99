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
        {kNow - kSpan + kSpan / 2, 0, 128}, // half way through it
        {kNow - 1, 0, 255},                 // at its very end
        {kNow, 0, std::nullopt},            // sent in this period: the next one
        {kNow + 100, 0, std::nullopt},
        {kNow - 3 * kSpan, 0, 0},             // late: at once
        {kNow - 3 * kSpan, 40, 40},           // but behind the one ahead of it
        {kNow - kSpan + kSpan / 4, 100, 100}, // never before the one ahead
        {kNow - kSpan + kSpan / 2, 100, 128},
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

// A stand-in for a JACK server's process cycle, as the API describes it: the
// server counts frames at its sample rate; in each cycle of `nframes` frames
// jack_last_frame_time() is the frame at the cycle's start and
// jack_frames_to_time() turns a frame into microseconds of jack_get_time().
struct Cycle {
    uint32_t rate = 48000;
    uint32_t nframes = 64;
    uint64_t lastFrameTime = 0;  // jack_last_frame_time()
    uint64_t zeroTime = 1000000; // the microsecond time of frame 0

    uint64_t FramesToTime(uint64_t frame) const { return zeroTime + frame * 1000000 / rate; }
    uint64_t Now() const { return FramesToTime(lastFrameTime); }
    uint64_t Next() const { return FramesToTime(lastFrameTime + nframes); }
};

TEST(JackTiming, ADueTimeGoesAtItsFrameInTheCycleThatHoldsIt) {
    for (const uint32_t nframes : {64u, 256u}) {
        Cycle c{48000, nframes, 0, 1000000};
        // Due times 0.7 ms apart over a dozen cycles: each lands in the cycle
        // whose frames hold it, at the frame of its time (within rounding),
        // never in an earlier cycle.
        const uint64_t first = c.Now() + 100;
        uint64_t due = first;
        while (due < c.FramesToTime(12 * nframes)) {
            std::optional<uint32_t> offset;
            while (!(offset = DueOffset(due, c.Now(), c.Next(), c.nframes, 0))) {
                c.lastFrameTime += c.nframes;
            }
            const uint64_t frame = c.lastFrameTime + *offset;
            const double wanted = static_cast<double>(due - c.zeroTime) * c.rate / 1e6;
            EXPECT_NEAR(static_cast<double>(frame), wanted, 1.0) << nframes << " " << due;
            EXPECT_GE(due, c.Now()) << nframes << " " << due; // not a cycle late

            due += 700;
        }
    }
}

TEST(JackTiming, ADueTimeAlreadyPastGoesFirstAndNeverBeforeTheOneAhead) {
    const Cycle c{48000, 256, 4800, 1000000}; // the cycle of frames 4800-5055, 100000-105333 us
    const struct {
        uint64_t due;
        uint32_t last;
        std::optional<uint32_t> offset;
    } rows[] = {
        {c.Now() - 50000, 0, 0}, // long past: frame 0
        {c.Now() - 1, 0, 0},     // just past
        {c.Now(), 0, 0},         // the cycle's first frame
        {c.FramesToTime(4800 + 100), 0, 100},
        {c.FramesToTime(4800 + 100), 120, 120}, // behind a message at 120
        {c.Now() - 50000, 30, 30},
        {c.FramesToTime(4800 + 255), 0, 255}, // the last frame
        {c.Next(), 0, std::nullopt},          // the next cycle's first frame: waits
        {c.Next() + 3000, 0, std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(DueOffset(r.due, c.Now(), c.Next(), c.nframes, r.last), r.offset)
            << r.due << " after " << r.last;
}

TEST(JackTiming, WithoutThePeriodsTimesAMessageGoesAtOnce) {
    EXPECT_EQ(PeriodOffset(12345, 0, 0, kFrames, 0), 0u);
    EXPECT_EQ(PeriodOffset(12345, 0, 0, kFrames, 30), 30u);
    EXPECT_EQ(PeriodOffset(12345, kNow, kNow, kFrames, 300), 255u);
    EXPECT_EQ(PeriodOffset(12345, kNow, kNext, 0, 0), std::nullopt);
}

} // namespace
} // namespace ondrix::platform
