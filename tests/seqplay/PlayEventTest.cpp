// SPDX-License-Identifier: GPL-3.0-or-later
// The playback library driven call by call: each test arms it, then makes the
// timer's calls itself and checks in which call each message goes out.

#include "FakePort.h"
#include "files/SongList.h"
#include "files/SongTestSupport.h"
#include "playiface/MmTimer.h"
#include "seqplay/SeqPlay.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <time.h>
#include <vector>

namespace ondrix::test {
namespace {

constexpr unsigned int kHourMs = 3'600'000;

void Idle(unsigned int, unsigned int, uintptr_t, uintptr_t, uintptr_t) {}

// 1000 bytes in all: 0xF0, 998 data bytes and 0xF7.
std::vector<uint8_t> LongSysExBody() {
    std::vector<uint8_t> body{0x43, 0x10, 0x4C};
    while (body.size() < 998) body.push_back(static_cast<uint8_t>(body.size() & 0x7F));
    body.push_back(0xF7);
    return body;
}

std::vector<uint8_t> WithF0(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> message(body.size() + 1);
    message[0] = 0xF0;
    std::copy(body.begin(), body.end(), message.begin() + 1);
    return message;
}

const std::vector<uint8_t> kXgOn = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};

class PlayEventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A real timer that never fires on its own: the tests make its calls,
        // and its id shows whether the library killed it.
        timerId_ = timeSetEvent(kHourMs, 1, &Idle, 0, TIME_PERIODIC);
        ASSERT_NE(0u, timerId_);
        periodsBefore_ = timePeriodRequests();
        song_.StartList(ExportPoolLimits());
    }

    void TearDown() override {
        _StopSeqPlay();
        PLAYEVENT(timerId_, 0, 0, 0, 0); // cleans up whatever a test left armed
        timeKillEvent(timerId_);
    }

    void Note(uint32_t time, uint8_t status, uint8_t key, uint8_t velocity) {
        song_.AddChannelEvent(time, 0, status, key, velocity, 0);
    }

    void Arm() {
        ASSERT_EQ(SEQPLAY_OK, _InitSeqPlay(&handle_, &tickLength_, &division_, song_.Head()));
    }

    // Makes the calls up to and including call number `last`.
    void CallThrough(int last) {
        while (call_ < last) {
            ++call_;
            PLAYEVENT(timerId_, 0, 0, 0, 0);
        }
    }

    bool TimerGone() const { return timeWaitEventEnd(timerId_, 0) == TIMERR_NOERROR; }
    bool CleanedUp() const { return TimerGone() && timePeriodRequests() == periodsBefore_; }

    RecordingSink sink_;
    SongList song_{sink_};
    int call_ = 0;
    FakePort fake_{&call_};
    MidiOutHandleVar handle_{fake_.Port()};
    SeqTickLength tickLength_{1041};
    uint32_t division_ = 480;
    unsigned int timerId_ = 0;
    unsigned int periodsBefore_ = 0;
};

TEST_F(PlayEventTest, NoteOnOnThe40thCallNoteOffOnThe140thThenCleansUp) {
    Note(0, 0x90, 0x3C, 0x64);
    Note(480, 0x80, 0x3C, 0x40);
    Arm();
    EXPECT_EQ(timePeriodRequests(), periodsBefore_ + 1); // 1 ms asked for while armed

    CallThrough(39);
    EXPECT_TRUE(fake_.Sent().empty());
    CallThrough(139);
    EXPECT_EQ(fake_.Sent(), (std::vector{Short(40, 0x643C90)}));
    CallThrough(140); // elapsed 700000 reaches 200000 + 480 x 1041 = 699680
    EXPECT_EQ(fake_.Sent(), (std::vector{Short(40, 0x643C90), Short(140, 0x403C80)}));
    EXPECT_FALSE(TimerGone());

    CallThrough(141); // the first call after the last event ends the song
    EXPECT_TRUE(CleanedUp());
    EXPECT_EQ(fake_.Sent().size(), 2u);
    EXPECT_EQ(_InitSeqPlay(&handle_, &tickLength_, &division_, song_.Head()), SEQPLAY_OK);
}

TEST_F(PlayEventTest, TempoEventSetsTheTickLengthForTheEventsAfterIt) {
    song_.AddMetaEvent(0, 0, 0x51, std::vector<uint8_t>{0x03, 0xD0, 0x90}, 0); // 250000 us
    Note(0, 0x90, 0x40, 0x50);
    Note(100, 0x80, 0x40, 0x00);
    Arm();

    CallThrough(40);
    EXPECT_EQ(tickLength_.load(), 520u); // 250000 / 480
    CallThrough(50);                     // 250000 < 200000 + 100 x 520
    EXPECT_EQ(fake_.Sent().size(), 1u);
    CallThrough(51);
    EXPECT_EQ(fake_.Sent(), (std::vector{Short(40, 0x504090), Short(51, 0x004080)}));
}

TEST_F(PlayEventTest, NullHandleStopsOnTheFirstCallWithoutSending) {
    Note(0, 0x90, 0x3C, 0x64);
    handle_.store(nullptr);
    Arm();
    CallThrough(1);
    EXPECT_TRUE(CleanedUp());
    CallThrough(60);
    EXPECT_TRUE(fake_.Sent().empty());
}

TEST_F(PlayEventTest, PortClosedDuringPlaybackStopsOnTheNextCall) {
    Note(0, 0x90, 0x3C, 0x64);
    Note(1, 0x80, 0x3C, 0x40);
    Arm();
    CallThrough(40);
    handle_.store(nullptr);
    CallThrough(41);
    EXPECT_TRUE(CleanedUp());
    EXPECT_EQ(fake_.Sent(), (std::vector{Short(40, 0x643C90)}));
}

TEST_F(PlayEventTest, StopTakesEffectOnTheNextCall) {
    Note(0, 0x90, 0x3C, 0x64);
    Note(0, 0x90, 0x40, 0x64);
    Note(10, 0x80, 0x3C, 0x40);
    Arm();
    CallThrough(40);
    _StopSeqPlay();
    EXPECT_FALSE(TimerGone()); // stopping only asks
    CallThrough(41);
    EXPECT_TRUE(CleanedUp());
    CallThrough(50);
    EXPECT_EQ(fake_.Sent(), (std::vector{Short(40, 0x643C90), Short(40, 0x644090)}));
}

TEST_F(PlayEventTest, StopDuringAnUnfinishedLongMessageTakesEffectOnTheNextCall) {
    fake_.finishLong = false;
    song_.AddSysExEvent(0, 0, kXgOn, 0);
    Note(0, 0x90, 0x3C, 0x64);
    Arm();
    CallThrough(45);
    _StopSeqPlay();
    CallThrough(46);
    EXPECT_TRUE(CleanedUp());
    EXPECT_EQ(fake_.Sent(), (std::vector{Long(40, WithF0(kXgOn))}));
}

TEST_F(PlayEventTest, NotReadyShortMessageIsRetriedAndThoseBehindItFollowAtOnce) {
    fake_.refuseShort = 3;
    Note(0, 0x90, 0x3C, 0x64);
    Note(0, 0x90, 0x43, 0x64);
    Note(48, 0x80, 0x3C, 0x40); // due at 249968 us: the 50th call
    Arm();
    CallThrough(60);
    EXPECT_EQ(fake_.Sent(),
              (std::vector{Short(43, 0x643C90), Short(43, 0x644390), Short(50, 0x403C80)}));
    EXPECT_EQ(fake_.ShortAttempts(), 6);
}

TEST_F(PlayEventTest, OtherShortMessageErrorsDropTheMessage) {
    // Only "not ready" is worth another try; the song goes on past any other error.
    struct Failing {
        static int Short(void*, uint32_t) { return MIDI_RESULT_INVALID_HANDLE; }
        static int Long(void*, MidiLongMessage*) { return MIDI_RESULT_OK; }
    };
    const MidiOutHandle failing{nullptr, &Failing::Short, &Failing::Long, nullptr, nullptr};
    handle_.store(&failing);
    Note(0, 0x90, 0x3C, 0x64);
    Note(0, 0x80, 0x3C, 0x40);
    Arm();
    CallThrough(41);
    EXPECT_TRUE(CleanedUp()); // both passed on the 40th call, the song ended on the 41st
}

uint64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// A port that holds messages until due gets them two calls ahead with their
// due times: channel messages on any such port, System Exclusive only where
// it holds that too (sendLongAt); elsewhere it waits for its moment and
// holds back what follows it.
struct AheadCase {
    const char* name;
    bool holdsLong;
    int calls[6];
};

class PlayAheadTest : public PlayEventTest, public ::testing::WithParamInterface<AheadCase> {};

TEST_P(PlayAheadTest, MessagesGoTwoCallsAheadWithTheirDueTimes) {
    const AheadCase& c = GetParam();
    handle_.store(c.holdsLong ? fake_.HoldingPort() : fake_.StampedPort());
    Note(0, 0x90, 0x3C, 0x64);            // due 200000: call 40, sent in call 38
    Note(10, 0x90, 0x40, 0x64);           // due 210410: call 43, sent in call 41
    song_.AddSysExEvent(20, 0, kXgOn, 0); // due 220820: call 45, ahead in call 43
    Note(20, 0x80, 0x3C, 0x00);           // behind it, at the same time
    Note(30, 0x80, 0x40, 0x00);           // due 231230: ahead in call 45
    Note(40, 0x90, 0x43, 0x64);           // due 241640: call 49, sent in call 47
    Arm();

    CallThrough(37);
    EXPECT_TRUE(fake_.Sent().empty());
    CallThrough(38);
    const uint64_t after38 = MonotonicMicros();
    CallThrough(47);
    const auto sent = fake_.Sent();
    ASSERT_EQ(sent.size(), 6u);
    const uint32_t words[] = {0x643C90, 0x644090, 0, 0x003C80, 0x004080, 0x644390};
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].call, c.calls[i]) << i;
        EXPECT_EQ(sent[i].shortMessage, words[i]) << i;
        EXPECT_EQ(sent[i].due != 0, i != 2 || c.holdsLong) << i;
    }
    EXPECT_EQ(sent[2].longMessage, WithF0(kXgOn));
    // The due times are the calls' origin plus the time counted to each
    // event. The origin is the earliest (clock - time counted) of the calls
    // so far: never later than that at the send, never rising, and the same
    // for those sent in one call, which so keep the song's gap exactly.
    const uint64_t counted[] = {200000, 210410, 220820, 220820, 231230, 241640};
    EXPECT_LE(sent[0].due - counted[0], after38 - 190000);
    for (std::size_t i = 0; i < sent.size(); ++i)
        for (std::size_t j = i + 1; j < sent.size(); ++j)
            if (sent[i].call == sent[j].call && sent[i].due != 0 && sent[j].due != 0) {
                EXPECT_EQ(sent[j].due - sent[i].due, counted[j] - counted[i]) << i << " " << j;
            }
    std::size_t before = 0;
    for (std::size_t i = 1; i < sent.size(); ++i) {
        if (sent[i].due == 0) continue;
        EXPECT_LE(sent[i].due - counted[i], sent[before].due - counted[before]) << i;
        before = i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PlayAheadTest,
    ::testing::Values(
        AheadCase{"SystemExclusiveWaitsForItsMoment", false, {38, 41, 45, 45, 45, 47}},
        AheadCase{"SystemExclusiveGoesAheadToo", true, {38, 41, 43, 43, 45, 47}}),
    [](const ::testing::TestParamInfo<AheadCase>& param) { return std::string(param.param.name); });

TEST_F(PlayEventTest, LongMessagesOfAnyLengthGoOutWhole) {
    const std::vector<uint8_t> body = LongSysExBody();
    song_.AddSysExEvent(0, 0, body, 0);
    song_.AddSysExEvent(0, 0, kXgOn, 0);
    Arm();
    CallThrough(40);
    const auto sent = fake_.Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].longMessage.size(), 1000u);
    EXPECT_EQ(sent[0], Long(40, WithF0(body)));
    EXPECT_EQ(sent[1], Long(40, WithF0(kXgOn)));
}

TEST_F(PlayEventTest, RefusedLongMessageIsTriedAgainOnTheNextCall) {
    fake_.refuseLong = 2;
    song_.AddSysExEvent(0, 0, kXgOn, 0);
    Note(0, 0x90, 0x3C, 0x64);
    Arm();
    CallThrough(45);
    EXPECT_EQ(fake_.Sent(), (std::vector{Long(42, WithF0(kXgOn)), Short(42, 0x643C90)}));
    EXPECT_EQ(fake_.LongAttempts(), 3);
}

TEST_F(PlayEventTest, LongMessageFinishedLaterHoldsTheSongUntilThen) {
    fake_.finishLong = false;
    song_.AddSysExEvent(0, 0, kXgOn, 0);
    Note(0, 0x90, 0x3C, 0x64);
    Arm();
    CallThrough(44);
    EXPECT_EQ(fake_.Sent().size(), 1u);
    fake_.FinishLastLong();
    CallThrough(45);
    EXPECT_EQ(fake_.Sent(), (std::vector{Long(40, WithF0(kXgOn)), Short(45, 0x643C90)}));
    EXPECT_EQ(fake_.LongAttempts(), 1); // sent once, then only waited for
}

TEST_F(PlayEventTest, LongMessageNeverFinishedIsDroppedAfterOneSecond) {
    fake_.finishLong = false;
    song_.AddSysExEvent(0, 0, kXgOn, 0);
    Note(0, 0x90, 0x3C, 0x64);
    Arm();
    CallThrough(239);
    EXPECT_EQ(fake_.Sent(), (std::vector{Long(40, WithF0(kXgOn))}));
    CallThrough(240); // 200 calls after the first attempt
    EXPECT_EQ(fake_.Sent(), (std::vector{Long(40, WithF0(kXgOn)), Short(240, 0x643C90)}));
    EXPECT_EQ(fake_.LongAttempts(), 1);
}

TEST_F(PlayEventTest, LongMessageRefusedForeverIsDroppedAfterOneSecond) {
    fake_.refuseLong = 1'000'000;
    fake_.longError = MIDI_RESULT_NO_MEMORY;
    song_.AddSysExEvent(0, 0, kXgOn, 0);
    Note(0, 0x90, 0x3C, 0x64);
    Arm();
    CallThrough(239);
    EXPECT_TRUE(fake_.Sent().empty());
    CallThrough(240);
    EXPECT_EQ(fake_.Sent(), (std::vector{Short(240, 0x643C90)}));
    EXPECT_EQ(fake_.LongAttempts(), 201); // calls 40 to 240
}

TEST_F(PlayEventTest, SongEndingWithAMetaEventStopsOnTheCallAfterIt) {
    Note(0, 0x90, 0x3C, 0x64);
    song_.AddMetaEvent(10, 0, 0x01, std::vector<uint8_t>{'e', 'n', 'd'}, 0); // due 210410 us
    Arm();
    CallThrough(43);
    EXPECT_FALSE(TimerGone());
    CallThrough(44);
    EXPECT_TRUE(CleanedUp());
}

TEST_F(PlayEventTest, DueTimesDoNotWrapAroundAfter71Minutes) {
    // 200000 + 5000000 x 1041 us is 5205200000 us, past 2^32: the 1041040th call.
    Note(0, 0x90, 0x3C, 0x64);
    Note(5'000'000, 0x80, 0x3C, 0x40);
    Arm();
    CallThrough(1'041'039);
    EXPECT_EQ(fake_.Sent().size(), 1u);
    CallThrough(1'041'040);
    EXPECT_EQ(fake_.Sent(), (std::vector{Short(40, 0x643C90), Short(1'041'040, 0x403C80)}));
}

TEST_F(PlayEventTest, ASecondTimerIsKilledAndLeavesThePlaybackAlone) {
    Note(0, 0x90, 0x3C, 0x64);
    Note(10, 0x80, 0x3C, 0x40); // due 210410 us: the 43rd call
    Arm();
    CallThrough(1); // the fixture's timer owns the playback
    const unsigned int second = timeSetEvent(kHourMs, 1, &Idle, 0, TIME_PERIODIC);
    ASSERT_NE(0u, second);
    for (int i = 0; i < 100; ++i) PLAYEVENT(second, 0, 0, 0, 0);
    EXPECT_EQ(timeWaitEventEnd(second, 0), TIMERR_NOERROR);
    EXPECT_TRUE(fake_.Sent().empty());

    EXPECT_EQ(_InitSeqPlay(&handle_, &tickLength_, &division_, song_.Head()), SEQPLAY_BUSY);
    CallThrough(44);
    EXPECT_EQ(fake_.Sent(), (std::vector{Short(40, 0x643C90), Short(43, 0x403C80)}));
    EXPECT_TRUE(CleanedUp());
}

TEST_F(PlayEventTest, RefusedArmingLeavesNothingForTheTimerToPlay) {
    Note(0, 0x90, 0x3C, 0x64);
    struct Case {
        const char* what;
        uint32_t division;
        bool nullPort;
        int expected;
    };
    const Case cases[] = {
        {"division 0", 0, false, SEQPLAY_BAD_ARGUMENT},
        {"no port reference", 480, true, SEQPLAY_BAD_ARGUMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        division_ = c.division;
        EXPECT_EQ(
            _InitSeqPlay(c.nullPort ? nullptr : &handle_, &tickLength_, &division_, song_.Head()),
            c.expected);
        EXPECT_EQ(timePeriodRequests(), periodsBefore_);
    }
    CallThrough(1); // the timer started all the same: its first call stops it
    EXPECT_TRUE(TimerGone());
    CallThrough(50);
    EXPECT_TRUE(fake_.Sent().empty());
}

TEST_F(PlayEventTest, EmptySongEndsOnTheFirstCall) {
    ASSERT_EQ(SEQPLAY_OK, _InitSeqPlay(&handle_, &tickLength_, &division_, nullptr));
    CallThrough(1);
    EXPECT_TRUE(CleanedUp());
}

TEST_F(PlayEventTest, DirectCallAfterStopCleansUpWhenNoTimerCouldStart) {
    Note(0, 0x90, 0x3C, 0x64);
    Arm();
    _StopSeqPlay();
    PLAYEVENT(0, 0, 0, 0, 0);
    EXPECT_EQ(timePeriodRequests(), periodsBefore_);
    EXPECT_EQ(_InitSeqPlay(&handle_, &tickLength_, &division_, song_.Head()), SEQPLAY_OK);
}

} // namespace
} // namespace ondrix::test
