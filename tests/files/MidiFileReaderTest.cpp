// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileReader.h"

#include "files/SmfCorpus.h"
#include "files/SongTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>

namespace ondrix {
namespace corpus {
// Test names say which file; gtest shows the name instead of raw bytes.
void PrintTo(const BrokenFile& f, std::ostream* os) {
    *os << f.name;
}
} // namespace corpus

namespace {

using test::Bytes;
using test::EventView;
using test::ReadRun;
using test::RecordingSink;

constexpr uint8_t kCh = SONG_KIND_CHANNEL;
constexpr uint8_t kMeta = SONG_KIND_META;
constexpr uint8_t kSysEx = SONG_KIND_SYSEX;

// A single-track format 0 file at 96 ticks per quarter around `events`.
Bytes OneTrackFile(const Bytes& events) {
    // clang-format off
    Bytes file = {0x4D, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60,
                  0x4D, 0x54, 0x72, 0x6B};
    // clang-format on
    const auto n = static_cast<uint32_t>(events.size());
    for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(n >> shift));
    file.insert(file.end(), events.begin(), events.end());
    return file;
}

TEST(MidiFileReader, ReadsEveryTrackIntoOneTimeOrderedList) {
    ReadRun run(corpus::kGoodFormat1);
    ASSERT_TRUE(run.ok);
    EXPECT_TRUE(run.sink.messages.empty());
    EXPECT_FALSE(run.list.MidiFileError());
    EXPECT_EQ(run.list.header.smfFormat, 1);
    EXPECT_EQ(run.list.header.trackCount, 3);
    EXPECT_EQ(run.list.header.division, 96);
    EXPECT_EQ(run.tempo, 120.0f);

    // Equal times keep the order of the tracks; end-of-track events are gone.
    const std::vector<EventView> expect = {
        {0, 0, kMeta, 0x51, 0, 0x0107A120, {}},
        {0, 0, kMeta, 0x03, 0, 0x80000002, {0x41, 0x62}},
        {0, 1, kCh, 0xC0, 0, 0x000005C0, {}},
        {0, 1, kCh, 0x90, 0, 0x00403C90, {}},
        {0, 2, kSysEx, 0xF0, 0, 0x80000008, {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}},
        {96, 1, kCh, 0x90, 0, 0x00403E90, {}}, // running status
        {96, 2, kCh, 0xE0, 1, 0x004000E1, {}},
        {192, 2, kCh, 0xB0, 1, 0x006407B1, {}},
    };
    EXPECT_EQ(test::Events(run.list), expect);
    EXPECT_TRUE(test::LinksConsistent(run.list));
    EXPECT_EQ(run.list.Head()->nextEvent->nextEvent->nextEvent->nextEvent->nextEvent->deltaTicks,
              96u);
    EXPECT_EQ(run.list.channelTrackMap[0], 1);
    EXPECT_EQ(run.list.channelTrackMap[1], 2);
    EXPECT_EQ(run.list.channelTrackMap[2], kNoTrack);
}

TEST(MidiFileReader, SkipsHeaderExtraAndReadsEscapedSysExAndZeroVelocity) {
    ReadRun run(corpus::kGoodFormat0);
    ASSERT_TRUE(run.ok) << (run.sink.messages.empty() ? "" : run.sink.messages[0]);
    EXPECT_EQ(run.list.header.smfFormat, 0);
    EXPECT_EQ(run.list.header.division, 480);
    const std::vector<EventView> expect = {
        {0, 0, kSysEx, 0xF0, 0, 0x80000005, {0x7E, 0x7F, 0x09, 0x01, 0xF7}},
        {0, 0, kCh, 0x90, 9, 0x007F2499, {}},
        {480, 0, kCh, 0x90, 9, 0x00002499, {}}, // a note off as note on, velocity 0
    };
    EXPECT_EQ(test::Events(run.list), expect);
}

TEST(MidiFileReader, EventsBeyondTheOldBufferAreReadWhole) {
    Bytes events = {0x00, 0xFF, 0x01, 0x82, 0x2C}; // text of 300 bytes
    for (int i = 0; i < 300; ++i) events.push_back(static_cast<uint8_t>('a' + i % 26));
    events.insert(events.end(), {0x00, 0xF0, 0x87, 0x68}); // sysex of 1000 bytes
    for (int i = 0; i < 999; ++i) events.push_back(static_cast<uint8_t>(i & 0x7F));
    events.push_back(0xF7);
    events.insert(events.end(), {0x00, 0xF7, 0x03, 0x43, 0x10, 0xF7}); // escape without F0
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    ReadRun run(OneTrackFile(events));
    ASSERT_TRUE(run.ok);
    const auto got = test::Events(run.list);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].word, 0x8000012Cu);
    EXPECT_EQ(got[0].data, Bytes(events.begin() + 5, events.begin() + 305));
    EXPECT_EQ(got[1].word, 0x800003E8u);
    EXPECT_EQ(got[1].data, Bytes(events.begin() + 309, events.begin() + 1309));
    EXPECT_EQ(got[2].kind, kSysEx);
    EXPECT_EQ(got[2].data, (Bytes{0x43, 0x10, 0xF7}));
}

TEST(MidiFileReader, RunningStatusCarriesAcrossEvents) {
    ReadRun run(OneTrackFile({0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E, 0x40, 0x10, 0xC2, 0x01, 0x10,
                              0x02, 0x00, 0xFF, 0x2F, 0x00}));
    ASSERT_TRUE(run.ok);
    const std::vector<EventView> expect = {
        {0, 0, kCh, 0x90, 0, 0x00403C90, {}},
        {0, 0, kCh, 0x90, 0, 0x00403E90, {}},
        {16, 0, kCh, 0xC0, 2, 0x000001C2, {}},
        {32, 0, kCh, 0xC0, 2, 0x000002C2, {}},
    };
    EXPECT_EQ(test::Events(run.list), expect);
}

TEST(MidiFileReader, EmptyTrackListReadsAsSuccess) {
    // 15 bytes: a header announcing no tracks and one byte beyond it.
    const Bytes file = {0x4D, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 1, 0, 0, 0x01, 0xE0, 0x00};
    ReadRun run(file);
    EXPECT_TRUE(run.ok);
    EXPECT_TRUE(run.list.Empty());
    EXPECT_EQ(run.list.header.trackCount, 0);
}

class BrokenFile : public testing::TestWithParam<corpus::BrokenFile> {};

TEST_P(BrokenFile, ReportsItsMessageAndKeepsWhatCameBefore) {
    const corpus::BrokenFile& f = GetParam();
    ReadRun run(f.bytes);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.sink.messages, std::vector<std::string>{std::string(f.message)});
    EXPECT_TRUE(run.list.MidiFileError());
    EXPECT_EQ(run.tempo, 120.0f); // reset even when the file is refused
    std::vector<uint8_t> statuses;
    for (const auto& e : test::Events(run.list)) statuses.push_back(e.status);
    EXPECT_EQ(statuses,
              std::vector<uint8_t>(f.keptStatuses.begin(), f.keptStatuses.begin() + f.eventsKept));
    if (f.eventsKept > 0) {
        EXPECT_EQ(run.list.Head()->eventWord, 0x00403C90u);
    }
    EXPECT_TRUE(test::LinksConsistent(run.list));
}

INSTANTIATE_TEST_SUITE_P(Corpus, BrokenFile, testing::ValuesIn(corpus::kBrokenFiles),
                         [](const auto& param) {
                             std::string name(param.param.name);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(MidiFileReader, EveryCutOfAGoodFileFailsWithoutReadingPastIt) {
    // Each prefix sits in a heap block of exactly its size, so that the
    // sanitizer sees any read beyond it.
    for (const auto& good : corpus::kGoodFiles) {
        for (std::size_t n = 0; n < good.bytes.size(); ++n) {
            auto block = std::make_unique<uint8_t[]>(n);
            std::copy_n(good.bytes.begin(), n, block.get());
            ReadRun run(std::span<const uint8_t>(block.get(), n));
            EXPECT_FALSE(run.ok) << good.name << " cut at " << n;
            EXPECT_EQ(run.sink.messages.size(), 1u) << good.name << " cut at " << n;
        }
    }
}

TEST(MidiFileReader, LengthsThatClaimMoreThanTheFileHoldsAreRefused) {
    struct Case {
        Bytes events;
        const char* message;
    };
    const Case kCases[] = {
        {{0x00, 0xF0, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0xF7}, "Bad Sysex Event"},
        {{0x00, 0xF7, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0xF7}, "Bad Sysex Event"},
        {{0x00, 0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x41}, "Bad Meta Event"},
        {{0x00, 0xFF, 0x01, 0x81}, "Unexpected End Of File"},
        {{0x00, 0xF0, 0x81}, "Unexpected End Of File"},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "Unexpected End Of File"},
    };
    for (const Case& c : kCases) {
        ReadRun run(OneTrackFile(c.events));
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.sink.messages, std::vector<std::string>{c.message});
    }
}

TEST(MidiFileReader, ChunkLengthsDecideWhereTheNextChunkIsLookedFor) {
    // Track 0 claims 4 bytes but holds 8: its second event is taken as the next chunk.
    // clang-format off
    const Bytes tooShort = {
        0x4D, 0x54, 0x68, 0x64, 0, 0, 0, 6, 0, 1, 0, 2, 0, 0x60,
        0x4D, 0x54, 0x72, 0x6B, 0, 0, 0, 4,
        0x00, 0x90, 0x3C, 0x40,
        0x00, 0xFF, 0x2F, 0x00,
        0x4D, 0x54, 0x72, 0x6B, 0, 0, 0, 0};
    // clang-format on
    ReadRun shortRun(tooShort);
    EXPECT_FALSE(shortRun.ok);
    EXPECT_EQ(shortRun.sink.messages, std::vector<std::string>{"Bad Header"});
    EXPECT_EQ(test::Events(shortRun.list).size(), 1u);

    // Track 0 claims 12 bytes but holds 8: reading runs on into track 1's header.
    Bytes tooLong = tooShort;
    tooLong[21] = 12;
    ReadRun longRun(tooLong);
    EXPECT_FALSE(longRun.ok);
    EXPECT_EQ(longRun.sink.messages, std::vector<std::string>{"Bad Byte Encountered"});
}

TEST(MidiFileReader, StopsAtTheNextEventWhenAPoolRunsOut) {
    const Bytes file = OneTrackFile({0x00, 0x90, 0x3C, 0x40, 0x00, 0x90, 0x3E, 0x40, 0x00, 0x90,
                                     0x40, 0x40, 0x00, 0x90, 0x41, 0x40, 0x00, 0xFF, 0x2F, 0x00});
    ReadRun run(file, PoolLimits{2, 100});
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.sink.messages, std::vector<std::string>{"Insufficient Event Memory"});
    EXPECT_EQ(test::Events(run.list).size(), 2u);
}

TEST(MidiFileReader, APoolRunningOutAtTheLastEventStillFails) {
    // No end-of-track event: the failing event is the last thing in the file.
    ReadRun run(OneTrackFile({0x00, 0xF0, 0x02, 0x7E, 0xF7}), PoolLimits{10, 1});
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.sink.messages, std::vector<std::string>{"Insufficient Data Memory"});
    EXPECT_TRUE(run.list.Empty());
}

TEST(MidiFileReader, StartsFromAnEmptyListAndAClearFlag) {
    RecordingSink sink;
    SongList list(sink);
    list.StartList(ExportPoolLimits());
    list.AddChannelEvent(5, 0, 0x90, 1, 1, 0);
    list.ReportMidiFileError("earlier");
    double tempo = 60.0;
    EXPECT_TRUE(ReadMidiFile(list, corpus::kGoodFormat0, tempo));
    EXPECT_FALSE(list.MidiFileError());
    EXPECT_EQ(test::Events(list).size(), 3u);
    EXPECT_EQ(tempo, 120.0f);
}

// ---- Side by side and track by track ----------------------------------------
// The reader takes a file's tracks side by side when its pools can hold any
// file of that size, else track by track (and falls back to that on anything
// unusual). Both must give the same list, map, header, result and message.

// Pools one record short of the bound for any file: the track-by-track
// reader, with room enough for what the generated files hold.
PoolLimits TrackByTrackLimits(std::size_t size) {
    PoolLimits limits = MergePoolLimits(size);
    --*limits.records;
    return limits;
}

// A random format 1 file: running status, zero deltas and ties across
// tracks, system exclusive in both forms, meta events (end of track too, not
// only last), now and then a track opening with running status, a delta past
// the 32-bit clock or a broken event.
Bytes RandomFile(std::mt19937& rng, int tracks, bool oddities) {
    auto pick = [&](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
    auto varLen = [](Bytes& out, uint32_t v) {
        Bytes groups{static_cast<uint8_t>(v & 0x7F)};
        while ((v >>= 7) != 0)
            groups.insert(groups.begin(), static_cast<uint8_t>(0x80 | (v & 0x7F)));
        out.insert(out.end(), groups.begin(), groups.end());
    };
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<uint8_t>(tracks), 0, 96};
    for (int t = 0; t < tracks; ++t) {
        Bytes body;
        int status = -1;
        const int events = static_cast<int>(pick(40));
        for (int i = 0; i < events; ++i) {
            const bool odd = oddities && pick(60) == 0;
            varLen(body, odd && pick(2) == 0 ? 0xF0000000u : (pick(3) == 0 ? 0 : pick(20)));
            const uint32_t what = pick(10);
            if (odd && pick(2) == 0) {
                body.push_back(0xF4); // not an event
            } else if ((i == 0 && t > 0 && oddities && pick(4) == 0) || (status >= 0 && what < 4)) {
                // Running status; at a track's start, carried over from the track before.
                body.push_back(static_cast<uint8_t>(pick(128)));
                if (status < 0 || (status & 0xE0) != 0xC0)
                    body.push_back(static_cast<uint8_t>(pick(128)));
            } else if (what < 7) {
                status = static_cast<int>(0x80 + 16 * pick(7) + pick(16));
                body.push_back(static_cast<uint8_t>(status));
                body.push_back(static_cast<uint8_t>(pick(128)));
                if ((status & 0xE0) != 0xC0) body.push_back(static_cast<uint8_t>(pick(128)));
            } else if (what == 7) {
                body.insert(body.end(), {0xF0, 0x04, 0x43, 0x10, 0x4C, 0xF7});
                status = -1; // running status ends here
            } else if (what == 8) {
                body.insert(body.end(), {0xF7, 0x04, 0xF0, 0x7E, 0x7F, 0xF7});
                status = -1;
            } else {
                const auto type = static_cast<uint8_t>(pick(3) == 0 ? 0x2F : pick(0x60));
                body.insert(body.end(), {0xFF, type, 0x02, 0x01, 0x02});
                status = -1;
            }
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        for (int shift = 24; shift >= 0; shift -= 8)
            file.push_back(static_cast<uint8_t>(body.size() >> shift));
        file.insert(file.end(), body.begin(), body.end());
    }
    return file;
}

TEST(MidiFileReader, SideBySideAndTrackByTrackReadTheSame) {
    std::mt19937 rng(1919);
    for (int round = 0; round < 300; ++round) {
        const int tracks = 1 + static_cast<int>(rng() % (round % 3 == 0 ? 40 : 6));
        Bytes file = RandomFile(rng, tracks, round % 2 == 1);
        if (round % 5 == 4) file.resize(file.size() - 1 - rng() % (file.size() / 2)); // cut short
        ReadRun sideBySide(file);
        ReadRun trackByTrack(file, TrackByTrackLimits(file.size()));
        EXPECT_EQ(sideBySide.ok, trackByTrack.ok) << round;
        EXPECT_EQ(sideBySide.sink.messages, trackByTrack.sink.messages) << round;
        EXPECT_EQ(test::Events(sideBySide.list), test::Events(trackByTrack.list)) << round;
        EXPECT_EQ(sideBySide.list.channelTrackMap, trackByTrack.list.channelTrackMap) << round;
        EXPECT_EQ(sideBySide.list.header.trackCount, trackByTrack.list.header.trackCount);
        EXPECT_TRUE(test::LinksConsistent(sideBySide.list)) << round;
    }
}

} // namespace
} // namespace ondrix
