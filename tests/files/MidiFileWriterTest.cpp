// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileWriter.h"

#include "files/FileIo.h"
#include "files/MidiFileReader.h"
#include "files/SongTestSupport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

namespace ondrix {
namespace {

using test::Bytes;
using test::Cat;
using test::EventView;
using test::RecordingSink;

// Compares the writer's output with files spelled out byte by byte, then reads written songs back
// through the reader. WriteRun pairs a song list with the sink that records its messages; a test
// fills the list, writes it to an SmfOutput and checks bytes and messages. FaultyOutput stands in
// for a destination that fails after a set number of bytes. For the round trips, FillRandomSong
// makes a song and AfterRoundTrip predicts the order and times the reader will return.
constexpr uint8_t kMThd[] = {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06};
constexpr uint8_t kMTrk[] = {0x4D, 0x54, 0x72, 0x6B};
constexpr uint8_t kEndOfTrack[] = {0x00, 0xFF, 0x2F, 0x00};

struct WriteRun {
    RecordingSink sink;
    // Declared after the sink, because members are built in this order and the list takes a
    // reference to it.
    SongList list{sink};

    // The track count need not match the chunks written: a list announcing 17 tracks but holding
    // no events gives a file with 0. Within these tests, event track numbers stay below it.
    WriteRun(uint16_t format, uint16_t tracks, uint16_t division) {
        list.StartList(ExportPoolLimits());
        list.header = SmfHeader{format, tracks, division};
    }
    bool Write(SmfOutput& out) { return WriteMidiFile(list, out); }
    // For runs that must succeed: checks both the result and that no message was reported before
    // it hands back the bytes.
    Bytes Write() {
        MemoryOutput out;
        EXPECT_TRUE(Write(out));
        EXPECT_TRUE(sink.messages.empty());
        return out.Bytes();
    }
};

// A memory output that stops storing after `limit` bytes (a full disk, a
// closed pipe); it has no way back, as a pipe has none.
class FaultyOutput final : public SmfOutput {
  public:
    explicit FaultyOutput(std::size_t limit) : limit_(limit) {}
    // The counter advances on refused bytes too, so once the limit is reached each later call
    // fails as well. With a limit of 13 the 14th byte is the first refused, and it does not reach
    // the inner output.
    bool Put(uint8_t byte) override { return stored_++ < limit_ && inner_.Put(byte); }
    // Counts only the bytes that were stored, not the attempts.
    uint64_t Position() const override { return inner_.Position(); }
    const std::vector<uint8_t>& Stored() const { return inner_.Bytes(); }

  private:
    MemoryOutput inner_;
    std::size_t limit_;
    std::size_t stored_ = 0;
};

TEST(MidiFileWriter, EmptyListWritesOnlyTheHeaderWithNoTracks) {
    WriteRun run(1, 17, 480);
    // The last six bytes are format 1, track count 0 and division 0x01E0, which is 480.
    const Bytes expect = {0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00,
                          0x06, 0x00, 0x01, 0x00, 0x00, 0x01, 0xE0};
    EXPECT_EQ(run.Write(), expect);
    EXPECT_EQ(run.list.header.trackCount, 17); // left alone
}

TEST(MidiFileWriter, FormatZeroPutsEveryTrackIntoOneChunk) {
    WriteRun run(0, 35, 96);
    // Events of tracks 0, 3, 34 and 20 share one chunk in list order. Its length is 7 + 4 + 3 + 4
    // bytes of events plus 4 for the end of track, 22 or 0x16.
    run.list.AddMetaEvent(0, 0, 0x51, Bytes{0x07, 0xA1, 0x20}, 0);
    run.list.AddChannelEvent(0, 0, 0x90, 0x3C, 0x40, 3);
    run.list.AddChannelEvent(96, 0, 0xC2, 0x05, 0, 34);
    run.list.AddChannelEvent(96, 0, 0xE1, 0x00, 0x40, 20);
    // clang-format off
    const Bytes expect = {
        0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x60,
        0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x16,
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
        0x00, 0x90, 0x3C, 0x40,
        0x60, 0xC2, 0x05,
        0x00, 0xE1, 0x00, 0x40,
        0x00, 0xFF, 0x2F, 0x00};
    // clang-format on
    EXPECT_EQ(run.Write(), expect);
    EXPECT_EQ(run.list.header.trackCount, 35);
}

TEST(MidiFileWriter, FormatOneSkipsEmptyTracksAndCountsTheChunks) {
    WriteRun run(1, 7, 96);
    // Added out of order and without tracks 0 and 5: the chunks must still come in track order,
    // and the header must count 5 of them, not 7.
    for (int t : {6, 3, 1, 4, 2}) {
        const auto track = static_cast<uint8_t>(t);
        run.list.AddChannelEvent(0, 0, static_cast<uint8_t>(0xC0 | track), track, 0, track);
    }
    auto chunk = [](uint8_t k) {
        // The length of 7 is three bytes for delta, status and one data byte, plus four for the
        // end of track.
        return Cat({kMTrk, Bytes{0x00, 0x00, 0x00, 0x07, 0x00, static_cast<uint8_t>(0xC0 | k), k},
                    kEndOfTrack});
    };
    const Bytes expect = Cat({kMThd, Bytes{0x00, 0x01, 0x00, 0x05, 0x00, 0x60}, chunk(1), chunk(2),
                              chunk(3), chunk(4), chunk(6)});
    EXPECT_EQ(run.Write(), expect);
}

TEST(MidiFileWriter, DeltasRunFromTheHeadThenFromTheTracksOwnEvents) {
    WriteRun run(1, 2, 480);
    // Track 0 waits 490 ticks between its events, 3 * 128 + 106, written 83 6A. Track 1 starts 480
    // after the head (83 60), then waits 20 (14) and 500 (83 74). The other track's events in
    // between do not shorten these gaps.
    run.list.AddChannelEvent(0, 0, 0xB0, 0x07, 0x64, 0);
    run.list.AddChannelEvent(480, 0, 0x91, 0x3C, 0x40, 1);
    run.list.AddChannelEvent(490, 0, 0xB0, 0x0A, 0x40, 0);
    run.list.AddChannelEvent(500, 0, 0x81, 0x3C, 0x00, 1);
    run.list.AddChannelEvent(1000, 0, 0x91, 0x3E, 0x40, 1);
    // clang-format off
    const Bytes expect = {
        0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x02, 0x01, 0xE0,
        0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x0D,
        0x00, 0xB0, 0x07, 0x64,
        0x83, 0x6A, 0xB0, 0x0A, 0x40,
        0x00, 0xFF, 0x2F, 0x00,
        0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x12,
        0x83, 0x60, 0x91, 0x3C, 0x40,
        0x14, 0x81, 0x3C, 0x00,
        0x83, 0x74, 0x91, 0x3E, 0x40,
        0x00, 0xFF, 0x2F, 0x00};
    // clang-format on
    EXPECT_EQ(run.Write(), expect);
}

TEST(MidiFileWriter, TimesCountFromTheHeadNotFromZero) {
    WriteRun run(1, 2, 480);
    // With the head at 100, this event gets delta 0 and the one at 580 gets 480, written 83 60.
    run.list.AddChannelEvent(100, 0, 0xC0, 0x01, 0, 0);
    run.list.AddChannelEvent(580, 0, 0xC1, 0x02, 0, 1);
    const Bytes file = run.Write();
    const Bytes track0 = Cat({kMTrk, Bytes{0, 0, 0, 7, 0x00, 0xC0, 0x01}, kEndOfTrack});
    const Bytes track1 = Cat({kMTrk, Bytes{0, 0, 0, 8, 0x83, 0x60, 0xC1, 0x02}, kEndOfTrack});
    EXPECT_EQ(file, Cat({kMThd, Bytes{0x00, 0x01, 0x00, 0x02, 0x01, 0xE0}, track0, track1}));
}

// The longest delta of four bytes, followed by an empty text event: how a
// longer gap is carried.
Bytes Fillers(int count) {
    Bytes out;
    // The first four bytes encode 0x0FFFFFFF ticks; FF 01 00 is a text event of length zero, there
    // only to carry that delta.
    constexpr std::array<uint8_t, 7> kFiller{0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00};
    for (int i = 0; i < count; ++i)
        for (uint8_t b : kFiller) out.push_back(b);
    return out;
}

TEST(MidiFileWriter, DeltasAreVariableLengthQuantitiesOfAtMostFourBytes) {
    struct Case {
        uint32_t delta;
        Bytes encoded;
    };
    // A gap that is an exact multiple of the longest delta leaves the last part to the event
    // itself: 0x1FFFFFFE is twice 0x0FFFFFFF, so one filler and a full delta, while one tick more
    // needs two fillers and a delta of 1. 0xFFFFFFFF is 16 fillers and 15.
    const Case kCases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
        // Beyond four bytes the gap is split.
        {0x10000000, Cat({Fillers(1), Bytes{0x01}})},
        {0x1FFFFFFE, Cat({Fillers(1), Bytes{0xFF, 0xFF, 0xFF, 0x7F}})},
        {0x1FFFFFFF, Cat({Fillers(2), Bytes{0x01}})},
        {0xFFFFFFFF, Cat({Fillers(16), Bytes{0x0F}})},
    };
    for (const Case& c : kCases) {
        WriteRun run(1, 2, 96);
        // Fixes the head at time 0 on another track, so the second event's delta is its whole time
        // and its chunk is the last in the file.
        run.list.AddChannelEvent(0, 0, 0xC0, 0, 0, 0);
        run.list.AddChannelEvent(c.delta, 0, 0xC1, 0x05, 0, 1);
        const Bytes file = run.Write();
        // Six more bytes are the two of the event and the four of the end of track. Even 16
        // fillers make only 113 + 6 = 119, so one byte holds the length.
        const auto length = static_cast<uint8_t>(c.encoded.size() + 6);
        const Bytes lastChunk = Cat(
            {kMTrk, Bytes{0x00, 0x00, 0x00, length}, c.encoded, Bytes{0xC1, 0x05}, kEndOfTrack});
        ASSERT_GE(file.size(), lastChunk.size());
        EXPECT_EQ(Bytes(file.end() - static_cast<long>(lastChunk.size()), file.end()), lastChunk)
            << "delta " << c.delta;
        // Read back, the event is as far from the first as it was.
        test::ReadRun back(file);
        ASSERT_TRUE(back.ok);
        // The reader adds up the fillers' deltas as well, so the split must not lose or gain a
        // tick.
        EXPECT_EQ(back.list.Tail()->eventTime, c.delta);
        // The low byte of the word is the status, the next one the first data byte.
        EXPECT_EQ(back.list.Tail()->eventWord & 0xFFFF, 0x05C1u);
    }
}

TEST(MidiFileWriter, EncodesEachKindOfEventWithItsOwnStatus) {
    WriteRun run(1, 1, 96);
    run.list.AddMetaEvent(0, 0, 0x51, Bytes{0x07, 0xA1, 0x20}, 0);
    run.list.AddMetaEvent(0, 0, 0x01, Bytes{'a', 'b', 'c'}, 0);
    // The data holds the closing F7 but not the leading F0, which the writer puts before the
    // length; the length of 8 therefore counts the F7.
    run.list.AddSysExEvent(0, 0, Bytes{0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 0);
    run.list.AddChannelEvent(0, 0, 0x90, 0x3C, 0x40, 0);
    run.list.AddChannelEvent(0, 0, 0x90, 0x3E, 0x40, 0); // no running status
    run.list.AddChannelEvent(0, 0, 0xA3, 0x3C, 0x10, 0);
    run.list.AddChannelEvent(0, 0, 0xBF, 0x07, 0x64, 0);
    // Statuses C0 to DF carry one data byte, so the zero passed as the second is not written.
    run.list.AddChannelEvent(0, 0, 0xC4, 0x05, 0, 0);
    run.list.AddChannelEvent(0, 0, 0xD5, 0x40, 0, 0);
    run.list.AddChannelEvent(0, 0, 0xE6, 0x00, 0x40, 0);
    // clang-format off
    const Bytes expect = {
        0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x01, 0x00, 0x60,
        0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x37,
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
        0x00, 0xFF, 0x01, 0x03, 0x61, 0x62, 0x63,
        0x00, 0xF0, 0x08, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7,
        0x00, 0x90, 0x3C, 0x40,
        0x00, 0x90, 0x3E, 0x40,
        0x00, 0xA3, 0x3C, 0x10,
        0x00, 0xBF, 0x07, 0x64,
        0x00, 0xC4, 0x05,
        0x00, 0xD5, 0x40,
        0x00, 0xE6, 0x00, 0x40,
        0x00, 0xFF, 0x2F, 0x00};
    // clang-format on
    EXPECT_EQ(run.Write(), expect);
}

// --- Failures ------------------------------------------------------------------

TEST(MidiFileWriter, AByteThatIsNotStoredStopsTheWriting) {
    // The limits stop the writing at the very first byte, at the last byte of the 14-byte header,
    // and at the second event's delta, after 14 + 8 + 4 bytes.
    for (std::size_t limit : {std::size_t{0}, std::size_t{13}, std::size_t{26}}) {
        WriteRun run(0, 35, 96);
        run.list.AddChannelEvent(0, 0, 0x90, 0x3C, 0x40, 0);
        run.list.AddChannelEvent(96, 0, 0x80, 0x3C, 0x00, 0);
        FaultyOutput out(limit);
        EXPECT_FALSE(run.Write(out));
        EXPECT_EQ(run.sink.messages, std::vector<std::string>{"error writing"});
        EXPECT_TRUE(run.list.MidiFileError());
        // After the refused byte the stored output is exactly the part before it.
        EXPECT_EQ(out.Stored().size(), limit);
    }
    // Written front to back: the header already has the chunk count, the
    // chunk its final length.
    WriteRun run(0, 35, 96);
    run.list.AddChannelEvent(0, 0, 0x90, 0x3C, 0x40, 0);
    // 24 bytes are the file header, the chunk header and the first two bytes of the event, so both
    // the count and the length are already on record when the failure comes.
    FaultyOutput out(24);
    EXPECT_FALSE(run.Write(out));
    // clang-format off
    const Bytes expect = {
        0x4D, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0x00, 0x60,
        0x4D, 0x54, 0x72, 0x6B, 0x00, 0x00, 0x00, 0x08,
        0x00, 0x90};
    // clang-format on
    EXPECT_EQ(out.Stored(), expect);
}

TEST(MidiFileWriter, NeverSeeksSoAPipeLikeOutputGetsTheSameBytes) {
    WriteRun run(1, 3, 96);
    run.list.AddChannelEvent(0, 0, 0x90, 0x3C, 0x40, 1);
    run.list.AddChannelEvent(0, 0, 0x90, 0x3C, 0x40, 2);
    FaultyOutput pipe(1000);
    EXPECT_TRUE(run.Write(pipe));
    // The second write also shows that writing leaves the list fit to be written again.
    EXPECT_EQ(pipe.Stored(), run.Write());
    // Each of the two chunks has an 8-byte header, a 4-byte event and 4 bytes for the end of
    // track; the empty track 0 adds nothing.
    EXPECT_EQ(pipe.Stored().size(), 14u + 2 * (8u + 4u + 4u));
}

TEST(MidiFileWriter, AChannelAbove15WritesItsStatusThenStops) {
    WriteRun run(1, 1, 96);
    run.list.AddChannelEvent(0, 0, 0xC0, 0x01, 0, 0);
    run.list.AddChannelEvent(0, 0, 0x90, 0x3C, 0x40, 0);
    run.list.AddChannelEvent(0, 0, 0x80, 0x3C, 0x00, 0);
    // Channel 16 added to 0x90 spills into the upper half and gives 0xA0, the last byte expected
    // below. Its data bytes and the third event are not written.
    run.list.Head()->nextEvent->eventChannel = 16;
    MemoryOutput out;
    EXPECT_FALSE(run.Write(out));
    EXPECT_EQ(run.sink.messages, std::vector<std::string>{"error: MIDI channel greater than 16"});
    const Bytes tail = {0x00, 0xC0, 0x01, 0x00, 0xA0};
    ASSERT_GE(out.Bytes().size(), tail.size());
    EXPECT_EQ(Bytes(out.Bytes().end() - 5, out.Bytes().end()), tail);
}

TEST(MidiFileWriter, AnUnknownKindWritesNothingOfItAndStops) {
    WriteRun run(1, 1, 96);
    run.list.AddChannelEvent(0, 0, 0xC0, 0x01, 0, 0);
    run.list.AddChannelEvent(5, 0, 0x90, 0x3C, 0x40, 0);
    run.list.Tail()->eventKind = 3;
    MemoryOutput out;
    EXPECT_FALSE(run.Write(out));
    EXPECT_EQ(run.sink.messages, std::vector<std::string>{"Unknown MIDI packet encounted"});
    // File header, chunk header and the first event only: not even the delta of 5 before the
    // unknown event is written, and no end of track follows.
    EXPECT_EQ(out.Bytes().size(), 14u + 8u + 3u);
    EXPECT_EQ(out.Bytes().back(), 0x01);
}

// --- Round trips ------------------------------------------------------------------

// What the reader gives back for a written list: events of equal time come
// back in track order, each track's in list order, and times count from the
// head's time.
std::vector<EventView> AfterRoundTrip(std::vector<EventView> events, uint16_t format) {
    // The list is in time order, so its front has the earliest time.
    const uint32_t start = events.empty() ? 0 : events.front().time;
    for (auto& e : events) {
        e.time -= start;
        // One chunk holds everything in format 0, so each event comes back on track 0, and the
        // sort below then keeps list order among equal times.
        if (format == 0) e.track = 0;
    }
    // Has to be stable: events with the same time and track compare equal and must keep their list
    // order.
    std::stable_sort(events.begin(), events.end(), [](const EventView& a, const EventView& b) {
        return a.time != b.time ? a.time < b.time : a.track < b.track;
    });
    return events;
}

void FillRandomSong(SongList& list, uint32_t seed, int events, uint8_t tracks) {
    // A fixed seed lets a failing song be built again.
    std::mt19937 rng(seed);
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    for (int i = 0; i < events; ++i) {
        // Times run from 50 to 20049, so the head is never at 0 and the shift in AfterRoundTrip is
        // put to use.
        const uint32_t time = 50 + pick(20000);
        const auto track = static_cast<uint8_t>(pick(tracks));
        switch (pick(5)) {
        case 0: {
            // The channel statuses tried here that take two data bytes; the next case covers C0
            // and D0, which take one.
            constexpr uint8_t kTwoByte[] = {0x80, 0x90, 0xA0, 0xB0, 0xE0};
            const auto status = static_cast<uint8_t>(kTwoByte[pick(5)] + pick(16));
            list.AddChannelEvent(time, 0, status, static_cast<uint8_t>(pick(128)),
                                 static_cast<uint8_t>(pick(128)), track);
            break;
        }
        case 1: {
            const auto high = static_cast<uint8_t>(0xC0 + 16 * pick(2) + pick(16));
            list.AddChannelEvent(time, 0, high, static_cast<uint8_t>(pick(128)), 0, track);
            break;
        }
        case 2: {
            // 1 to 600 bytes, never empty because the last one is overwritten with F7. Sizes above
            // 127 need a length of more than one byte.
            Bytes data(pick(600) + 1);
            for (auto& b : data) b = static_cast<uint8_t>(pick(128));
            data.back() = 0xF7;
            list.AddSysExEvent(time, 0, data, track);
            break;
        }
        case 3: {
            // May be empty, and unlike system exclusive data may hold bytes above 127.
            Bytes data(pick(400));
            for (auto& b : data) b = static_cast<uint8_t>(pick(256));
            uint8_t type = static_cast<uint8_t>(pick(128));
            // The reader drops end-of-track events (2F), so one would be missing after the round
            // trip. Tempo events (51) are made in the default case, which gives them their three
            // bytes.
            if (type == 0x2F || type == 0x51) type = 0x7F;
            list.AddMetaEvent(time, 0, type, data, track);
            break;
        }
        default:
            list.AddMetaEvent(time, 0, 0x51,
                              Bytes{static_cast<uint8_t>(pick(256)),
                                    static_cast<uint8_t>(pick(256)),
                                    static_cast<uint8_t>(pick(256))},
                              track);
        }
    }
}

TEST(MidiFileWriter, WhatIsWrittenReadsBackAsTheSameSong) {
    for (uint16_t format : {uint16_t{0}, uint16_t{1}}) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            WriteRun run(format, 16, 384);
            FillRandomSong(run.list, seed, 1500, 16);
            // Predicted from the list before it is written, so the expectation does not depend on
            // the writer.
            const auto expect = AfterRoundTrip(test::Events(run.list), format);
            const Bytes file = run.Write();

            test::ReadRun back(file);
            ASSERT_TRUE(back.ok) << back.sink.messages.front();
            EXPECT_EQ(back.list.header.smfFormat, format);
            EXPECT_EQ(back.list.header.division, 384);
            // Chunks in the file are counted, not tracks announced: with 1500 events, each of the
            // 16 tracks has something to write.
            EXPECT_EQ(back.list.header.trackCount, format == 0 ? 1 : 16);
            EXPECT_EQ(test::Events(back.list), expect) << "format " << format << " seed " << seed;
        }
    }
}

TEST(MidiFileWriter, FileOutputWritesTheSameBytesAsMemory) {
    WriteRun run(1, 4, 480);
    FillRandomSong(run.list, 7, 200, 4);
    const Bytes inMemory = run.Write();

    const auto path = (std::filesystem::temp_directory_path() / "ondrix-writer-test.mid").string();
    FileOutput file(path);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(WriteMidiFile(run.list, file));
    // Closed before the file is read back, so that bytes still buffered are on disk, and checked
    // because a write can fail as late as this.
    EXPECT_TRUE(file.Close());
    const auto onDisk = ReadWholeFile(path);
    // Removed before the next assertion, which would leave the test on failure and the file
    // behind.
    std::remove(path.c_str());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(*onDisk, inMemory);
}

TEST(MidiFileWriter, AFileThatDidNotOpenReportsAWriteError) {
    WriteRun run(1, 1, 96);
    FileOutput file("/nonexistent-folder/ondrix.mid");
    EXPECT_FALSE(file.IsOpen());
    // A file that never opened is reported by the writer with the same message as a byte that
    // could not be stored.
    EXPECT_FALSE(run.Write(file));
    EXPECT_EQ(run.sink.messages, std::vector<std::string>{"error writing"});
}

} // namespace
} // namespace ondrix
