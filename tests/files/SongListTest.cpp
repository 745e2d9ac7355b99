// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SongList.h"

#include "files/SongTestSupport.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <type_traits>

namespace ondrix {
namespace {

using test::Bytes;
using test::EventView;
using test::RecordingSink;

// --- Record layout -------------------------------------------------------------
// The playback library reads the records in place, so the field order must be
// the record's, with no reordering and the padding only alignment demands.
struct Offsets {
    // Byte offsets of the record's fields, except the last member, which is the size of the whole
    // record.
    std::size_t deltaTicks, streamId, eventWord, eventData, eventKind, eventStatus, eventChannel,
        eventTrack, eventTime, nextEvent, prevEvent, size;
};
// With 4-byte pointers the fields follow one another without a gap: the four single bytes fill 16
// to 19 and eventTime starts at 20.
constexpr Offsets kLayout32{0, 4, 8, 12, 16, 17, 18, 19, 20, 24, 28, 32};
// With 8-byte pointers eventData has to start at a multiple of 8, so 12 to 15 are padding and the
// fields behind it move up. The two links take 32 to 47.
constexpr Offsets kLayout64{0, 4, 8, 16, 24, 25, 26, 27, 28, 32, 40, 48};
constexpr Offsets kLayout = sizeof(void*) == 8 ? kLayout64 : kLayout32;

// The choice above takes the 32-bit layout for any pointer size but 8, so other sizes are turned
// away here.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);
// offsetof is only sure to work on a standard-layout type, so the checks below rest on this one. A
// virtual function or a non-trivial copy in SongEvent stops the build here.
static_assert(std::is_standard_layout_v<SongEvent> && std::is_trivially_copyable_v<SongEvent>);
static_assert(offsetof(SongEvent, deltaTicks) == kLayout.deltaTicks);
static_assert(offsetof(SongEvent, streamId) == kLayout.streamId);
static_assert(offsetof(SongEvent, eventWord) == kLayout.eventWord);
static_assert(offsetof(SongEvent, eventData) == kLayout.eventData);
static_assert(offsetof(SongEvent, eventKind) == kLayout.eventKind);
static_assert(offsetof(SongEvent, eventStatus) == kLayout.eventStatus);
static_assert(offsetof(SongEvent, eventChannel) == kLayout.eventChannel);
static_assert(offsetof(SongEvent, eventTrack) == kLayout.eventTrack);
static_assert(offsetof(SongEvent, eventTime) == kLayout.eventTime);
static_assert(offsetof(SongEvent, nextEvent) == kLayout.nextEvent);
static_assert(offsetof(SongEvent, prevEvent) == kLayout.prevEvent);
static_assert(sizeof(SongEvent) == kLayout.size);

// --- Ordered insertion -----------------------------------------------------------

struct OrderCase {
    const char* name;
    std::vector<uint32_t> times;      // added in this order
    // For times {0, 10, 5, 10} this is {0, 2, 1, 3}: event 2 moves in front of event 1, and event
    // 3 goes behind event 1, which has the same time.
    std::vector<uint8_t> expectOrder; // indices into `times`, head to tail
};

class SongListOrder : public testing::TestWithParam<OrderCase> {};

// Added one by one, in one batch, or the first event alone and the rest in
// a batch: the order is the same.
enum class Adding { OneByOne, Batch, BatchAfterOne };

// Runs one case in all three ways of adding, with a new list for each, and reads the order back
// from the chain.
TEST_P(SongListOrder, KeepsTimeOrderAndAddingOrderOnTies) {
    const OrderCase& c = GetParam();
    for (const Adding adding : {Adding::OneByOne, Adding::Batch, Adding::BatchAfterOne}) {
        RecordingSink sink;
        SongList list(sink);
        list.StartList(ExportPoolLimits());
        if (adding == Adding::Batch) list.BeginBatch();
        for (std::size_t i = 0; i < c.times.size(); ++i) {
            // Opens the batch when one event is already linked, so the batch has to be merged into
            // a chain that is not empty.
            if (adding == Adding::BatchAfterOne && i == 1) list.BeginBatch();
            // The first data byte identifies the event.
            list.AddChannelEvent(c.times[i], 0, 0x90, static_cast<uint8_t>(i), 64, 0);
        }
        // Also called in the OneByOne run, where no batch was begun; it must then leave the list
        // as it is.
        list.EndBatch();
        std::vector<uint8_t> order;
        for (const SongEvent* e = list.Head(); e != nullptr; e = e->nextEvent) {
            // The first data byte sits in bits 8 to 15 of the event word. The cast drops the
            // second data byte above it, which leaves the index of the event.
            order.push_back(static_cast<uint8_t>(e->eventWord >> 8));
        }
        EXPECT_EQ(order, c.expectOrder) << static_cast<int>(adding);
        EXPECT_TRUE(test::LinksConsistent(list));
        EXPECT_TRUE(sink.messages.empty());
    }
}

// Many tracks read one after the other, with ties, dense and sparse times,
// crowded ticks and times near the top of the clock: a batch gives exactly
// the order of adding one by one.
TEST(SongList, BatchGivesTheOrderOfAddingOneByOne) {
    struct Shape {
        int tracks;
        int perTrack;
        uint32_t maxStep;
        uint32_t start;
    };
    // The shape with a step of 0 puts 256 x 12 = 3072 events on one tick, where adding order alone
    // decides. The one starting at 0xFFFFF000 rises by at most 400 and stays below the wrap, while
    // two steps of up to 0xF0000000 can pass it, so that a later event gets an earlier time.
    const Shape kShapes[] = {{1, 500, 4, 0},   {4, 300, 3, 0},           {64, 60, 40, 7},
                             {256, 12, 0, 0},  {33, 50, 1000000, 0},     {5, 200, 2, 0xFFFFF000u},
                             {8, 100, 100, 0}, {3, 400, 0x01000000u, 0}, {2, 2, 0xF0000000u, 0}};
    // A fixed seed, so a failing shape fails the same way on the next run.
    std::mt19937 rng(19);
    for (const Shape& shape : kShapes) {
        RecordingSink sink;
        SongList single(sink);
        SongList batch(sink);
        single.StartList(ExportPoolLimits());
        batch.StartList(ExportPoolLimits());
        batch.BeginBatch();
        for (int t = 0; t < shape.tracks; ++t) {
            uint32_t time = shape.start;
            for (int i = 0; i < shape.perTrack; ++i) {
                // Unsigned, as the reader's clock: it may wrap.
                time += shape.maxStep == 0 ? 0 : static_cast<uint32_t>(rng() % (shape.maxStep + 1));
                const auto id = static_cast<uint8_t>(i & 0x7F);
                // Both lists get the same values from one draw of the random numbers. The masks
                // keep the data bytes within 7 bits; the full track number, up to 255, goes into
                // the track argument and tells the tracks apart on ties.
                for (SongList* list : {&single, &batch})
                    list->AddChannelEvent(time, 0, 0x90, id, static_cast<uint8_t>(t & 0x7F),
                                          static_cast<uint8_t>(t));
            }
        }
        batch.EndBatch();
        EXPECT_EQ(test::Events(batch), test::Events(single)) << shape.tracks << " tracks";
        EXPECT_TRUE(test::LinksConsistent(batch));
    }
}

// In TieWithInnerRun the times {0, 4, 4, 9, 4} put the last event behind the two others at 4 but
// before the 9, which gives {0, 1, 2, 4, 3}. The names become part of the test names, so they must
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SongListOrder,
    testing::Values(OrderCase{"TiesGoBehind", {0, 10, 5, 10}, {0, 2, 1, 3}},
                    OrderCase{"BetweenHeadAndSecond", {0, 20, 30, 10}, {0, 3, 1, 2}},
                    OrderCase{"BeforeHead", {10, 20, 5}, {2, 0, 1}},
                    OrderCase{"TieWithHead", {5, 9, 5}, {0, 2, 1}},
                    OrderCase{"TieWithInnerRun", {0, 4, 4, 9, 4}, {0, 1, 2, 4, 3}},
                    OrderCase{"FromLastAdded", {0, 100, 10, 20, 30}, {0, 2, 3, 4, 1}},
                    OrderCase{"EarlierThanLastAdded", {0, 100, 10, 20, 15}, {0, 2, 4, 3, 1}},
                    OrderCase{"AllEqual", {7, 7, 7}, {0, 1, 2}},
                    OrderCase{"Falling", {3, 2, 1, 0}, {3, 2, 1, 0}},
                    OrderCase{"TwoTracksInterleaved",
                              {0, 10, 20, 30, 0, 10, 20, 30},
                              {0, 4, 1, 5, 2, 6, 3, 7}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SongList, UnlinkJoinsNeighboursAndAddingAfterwardsStaysOrdered) {
    RecordingSink sink;
    SongList list(sink);
    list.StartList(ExportPoolLimits());
    list.AddChannelEvent(0, 0, 0x90, 1, 1, 0);
    list.AddChannelEvent(50, 0, 0x90, 2, 1, 0);
    list.AddChannelEvent(20, 0, 0x90, 3, 1, 0); // the last added
    // The chain is 0, 20, 50 here, so the second record is also the one added last.
    SongEvent* middle = list.Head()->nextEvent;
    ASSERT_EQ(middle->eventTime, 20u);
    list.Unlink(*middle);
    EXPECT_EQ(middle->nextEvent, nullptr);
    EXPECT_EQ(middle->prevEvent, nullptr);

    // The search for 30 must not start from the record just taken out.
    list.AddChannelEvent(30, 0, 0x90, 4, 1, 0);
    std::vector<uint32_t> times;
    for (const auto& e : test::Events(list)) times.push_back(e.time);
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 30, 50}));
    EXPECT_TRUE(test::LinksConsistent(list));

    // Takes out the head, then the tail, then the single record that is both, so that each end and
    // the step to an empty list are covered. Both ends must be null afterwards.
    list.Unlink(*list.Head());
    list.Unlink(*list.Tail());
    ASSERT_EQ(list.Head(), list.Tail());
    EXPECT_EQ(list.Head()->eventTime, 30u);
    list.Unlink(*list.Head());
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.Tail(), nullptr);
}

// --- The Add operations ----------------------------------------------------------

struct ChannelCase {
    uint8_t status, data1, data2;
    uint8_t expectStatus, expectChannel;
    // The bytes packed with the status lowest: status, then data 1 from bit 8, data 2 from bit 16.
    // B2 07 64 becomes 0x006407B2.
    uint32_t expectWord;
};

TEST(SongList, AddChannelEventPacksTheMessage) {
    constexpr ChannelCase kCases[] = {
        {0x93, 0x3C, 0x00, 0x90, 3, 0x00003C93}, // note on, velocity 0: still a note on
        {0x80, 0x3C, 0x40, 0x80, 0, 0x00403C80}, {0xAF, 0x01, 0x7F, 0xA0, 15, 0x007F01AF},
        {0xB2, 0x07, 0x64, 0xB0, 2, 0x006407B2}, {0xC5, 0x07, 0x00, 0xC0, 5, 0x000007C5},
        {0xD1, 0x33, 0x00, 0xD0, 1, 0x000033D1}, {0xEE, 0x00, 0x40, 0xE0, 14, 0x004000EE},
    };
    for (const ChannelCase& c : kCases) {
        RecordingSink sink;
        SongList list(sink);
        list.StartList(ExportPoolLimits());
        list.AddChannelEvent(96, 12, c.status, c.data1, c.data2, 7);
        ASSERT_FALSE(list.Empty());
        const SongEvent& e = *list.Head();
        EXPECT_EQ(e.eventKind, SONG_KIND_CHANNEL);
        // The channel is split off for eventStatus and eventChannel, while the lowest byte of the
        // event word keeps the status as it came: 0x93 gives 0x90 and 3, and the word still ends
        // in 93.
        EXPECT_EQ(e.eventStatus, c.expectStatus);
        EXPECT_EQ(e.eventChannel, c.expectChannel);
        EXPECT_EQ(e.eventWord, c.expectWord);
        EXPECT_EQ(e.eventData, nullptr);
        EXPECT_EQ(e.eventTime, 96u);
        EXPECT_EQ(e.deltaTicks, 12u);
        EXPECT_EQ(e.eventTrack, 7);
        EXPECT_EQ(e.streamId, 0u);
        EXPECT_EQ(list.channelTrackMap[c.expectChannel], 7);
    }
}

TEST(SongList, AddChannelEventMapsTheChannelEvenWithoutAMessage) {
    RecordingSink sink;
    SongList list(sink);
    list.StartList(ExportPoolLimits());
    // StartList leaves the map empty, so the entries checked below come from the calls in this
    // test.
    EXPECT_EQ(list.channelTrackMap, EmptyChannelTrackMap());
    list.AddChannelEvent(0, 0, 0x94, 60, 1, 3);
    list.AddChannelEvent(0, 0, 0x94, 60, 1, 6); // the last message's track wins
    list.AddChannelEvent(0, 0, 0xF2, 0, 0, 9);  // not a channel message: mapped, not stored
    list.AddChannelEvent(0, 0, 0x45, 0, 0, 11); // a data byte: the same
    // The map is indexed by the low four bits of the status, whatever the high bits say: 0xF2 sets
    // entry 2 and 0x45 entry 5, though neither becomes an event.
    EXPECT_EQ(list.channelTrackMap[4], 6);
    EXPECT_EQ(list.channelTrackMap[2], 9);
    EXPECT_EQ(list.channelTrackMap[5], 11);
    EXPECT_EQ(list.channelTrackMap[0], kNoTrack);
    // The map reaches past the 16 channels. Index 16 exists, and no channel message can set it.
    EXPECT_EQ(list.channelTrackMap[16], kNoTrack);
    EXPECT_EQ(test::Events(list).size(), 2u);
}

TEST(SongList, AddMetaEventDropsEndOfTrackAndPacksTempo) {
    RecordingSink sink;
    SongList list(sink);
    list.StartList(ExportPoolLimits());
    list.AddMetaEvent(0, 0, 0x2F, {}, 0);
    EXPECT_TRUE(list.Empty());

    const uint8_t tempo[] = {0x07, 0xA1, 0x20};
    list.AddMetaEvent(5, 5, 0x51, tempo, 2);
    const uint8_t shortTempo[] = {0x07, 0xA1};
    list.AddMetaEvent(6, 1, 0x51, shortTempo, 2); // carries no tempo
    // One record is left from three calls: the end of track and the tempo with two bytes were both
    // dropped, and without a message, as the sink check at the end shows.
    ASSERT_EQ(list.Head(), list.Tail());
    const SongEvent& e = *list.Head();
    // The three tempo bytes, highest first, fill the low 24 bits: 07 A1 20 is 500000 us per
    // quarter. The top byte is 0x01 here, where events with data have 0x80, and no data are stored
    // for a tempo.
    EXPECT_EQ(e.eventWord, 0x0107A120u);
    EXPECT_EQ(SongWordValue(e.eventWord), 500000u);
    EXPECT_EQ(e.eventData, nullptr);
    EXPECT_EQ(e.eventKind, SONG_KIND_META);
    EXPECT_EQ(e.eventStatus, 0x51);
    EXPECT_EQ(e.eventChannel, 0);
    EXPECT_EQ(e.eventTrack, 2);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(SongList, DataEventsKeepTheirOwnCopy) {
    RecordingSink sink;
    SongList list(sink);
    list.StartList(ExportPoolLimits());
    Bytes text = {'P', '1', '-'};
    Bytes sysex = {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
    list.AddMetaEvent(0, 0, 0x03, text, 1);
    list.AddSysExEvent(0, 0, sysex, 4);
    list.AddMetaEvent(0, 0, 0x7F, {}, 1);
    // Overwrites the callers' buffers in place. An event that still pointed into them would now
    // read zeros.
    text.assign(3, 0);
    sysex.assign(8, 0);

    // In the event word of a data event the low 24 bits are the length and the top byte is 0x80,
    // so three bytes of text give 0x80000003. The events share one time and therefore stay in
    // adding order.
    const std::vector<EventView> expect = {
        {0, 1, SONG_KIND_META, 0x03, 0, 0x80000003, {'P', '1', '-'}},
        {0,
         4,
         SONG_KIND_SYSEX,
         0xF0,
         0,
         0x80000008,
         {0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}},
        {0, 1, SONG_KIND_META, 0x7F, 0, 0x80000000, {}},
    };
    EXPECT_EQ(test::Events(list), expect);
    EXPECT_NE(list.Tail()->eventData, nullptr); // length 0, still a valid pointer
}

// --- Pools -----------------------------------------------------------------------

TEST(SongPools, MergeLimitsFollowTheFileLength) {
    const PoolLimits small = MergePoolLimits(0);
    EXPECT_EQ(small.records, 4000u);
    EXPECT_EQ(small.bytes, 12500u);
    // Both points fit 4000 records plus half the file length and 12500 bytes plus the whole of it.
    // The odd length shows the half being cut down: 1001 / 2 = 500.
    const PoolLimits big = MergePoolLimits(1001);
    EXPECT_EQ(big.records, 4500u);
    EXPECT_EQ(big.bytes, 13501u);
    // A limit without a value means no bound, which is different from a limit of 0.
    EXPECT_FALSE(ExportPoolLimits().records.has_value());
    EXPECT_FALSE(ExportPoolLimits().bytes.has_value());
}

TEST(SongList, BoundedRecordPoolRefusesFromTheFirstMissingRecordOn) {
    RecordingSink sink;
    SongList list(sink);
    list.StartList(MergePoolLimits(0)); // 4000 records
    // Fills the pool to its last record; the 4000th must still go in without a message.
    for (uint32_t i = 0; i < 4000; ++i) list.AddChannelEvent(i, 1, 0x90, 60, 64, 0);
    EXPECT_TRUE(sink.messages.empty());
    EXPECT_FALSE(list.MidiFileError());

    list.AddChannelEvent(4000, 1, 0x90, 60, 64, 0);
    list.AddChannelEvent(4001, 1, 0x90, 60, 64, 0);
    list.AddMetaEvent(4002, 1, 0x51, Bytes{1, 2, 3}, 0);
    // One message for each refused event. The tempo event fails on records too, since it needs no
    // data memory.
    EXPECT_EQ(sink.messages, std::vector<std::string>(3, "Insufficient Event Memory"));
    EXPECT_TRUE(list.MidiFileError());
    EXPECT_EQ(list.Tail()->eventTime, 3999u);
    EXPECT_EQ(test::Events(list).size(), 4000u);
}

TEST(SongList, BoundedDataPoolStaysExhaustedAfterARefusal) {
    RecordingSink sink;
    SongList list(sink);
    // 100 records and 10 data bytes, so that the data run out long before the records do.
    list.StartList(PoolLimits{100, 10});
    const Bytes six = {1, 2, 3, 4, 5, 0xF7};
    list.AddSysExEvent(0, 0, six, 0);
    list.AddSysExEvent(1, 0, six, 0);         // 6 more do not fit the 4 left
    list.AddSysExEvent(2, 0, Bytes{0xF7}, 0); // would have fitted, refused all the same
    list.AddMetaEvent(3, 0, 0x01, Bytes{'a'}, 0);
    EXPECT_EQ(sink.messages, std::vector<std::string>(3, "Insufficient Data Memory"));
    // Refused data take no record; records and tempo events still go in.
    list.AddChannelEvent(4, 0, 0xC0, 1, 0, 0);
    list.AddMetaEvent(5, 0, 0x51, Bytes{1, 2, 3}, 0);
    std::vector<uint32_t> times;
    for (const auto& e : test::Events(list)) times.push_back(e.time);
    // The refused events left no gap or empty record behind, and the channel and tempo events went
    // in because they need no data bytes.
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 4, 5}));
    EXPECT_EQ(sink.messages.size(), 3u);
}

TEST(SongList, DataLongerThanTheEventWordCanSayIsRefused) {
    RecordingSink sink;
    SongList list(sink);
    list.StartList(ExportPoolLimits());
    // The export pools have no bound, so the refusal can only come from the length field. The
    // longest data it can describe are 0xFFFFFF bytes.
    const Bytes huge(0x1000000, 0x11); // 2^24 bytes: one more than 24 bits hold
    list.AddSysExEvent(0, 0, huge, 0);
    EXPECT_EQ(sink.messages, std::vector<std::string>{"Insufficient Data Memory"});
    EXPECT_TRUE(list.Empty());
}

TEST(SongList, ExportPoolsHoldAnyExportAndNeverMoveARecord) {
    // Far beyond the 4000 records and 14000 bytes the export once had.
    RecordingSink sink;
    SongList list(sink);
    list.StartList(ExportPoolLimits());
    constexpr uint32_t kEvents = 30000;
    // Holds bare pointers while the pools keep growing. If growth moved a record, these pointers
    // and the links between the records would dangle.
    std::vector<const SongEvent*> sysexRecords;
    for (uint32_t i = 0; i < kEvents; ++i) {
        list.AddChannelEvent(i, 1, 0xB0, 7, static_cast<uint8_t>(i & 0x7F), 1);
        // The fill stays below 0x80, so it cannot be mistaken for the closing F7 at index 299.
        Bytes dump(300, static_cast<uint8_t>(i & 0x7F));
        dump.back() = 0xF7;
        list.AddSysExEvent(i, 0, dump, 2);
        // The new event is the tail because it goes behind the channel event of the same time.
        sysexRecords.push_back(list.Tail());
    }
    EXPECT_TRUE(sink.messages.empty());
    // Every record is still where it was handed out, with its data intact.
    for (uint32_t i = 0; i < kEvents; ++i) {
        const SongEvent& e = *sysexRecords[i];
        ASSERT_EQ(e.eventTime, i);
        ASSERT_EQ(SongWordValue(e.eventWord), 300u);
        ASSERT_EQ(e.eventData[0], i & 0x7F);
        ASSERT_EQ(e.eventData[298], i & 0x7F);
        ASSERT_EQ(e.eventData[299], 0xF7);
    }
    EXPECT_EQ(test::Events(list).size(), 2 * kEvents);
    EXPECT_TRUE(test::LinksConsistent(list));
}

TEST(SongList, WithoutPoolsNothingIsStored) {
    // StartList is left out on purpose: a new list has no pools, and adding must then report a
    // message instead of failing. The data event complains about data memory, so its data are
    // asked for before its record.
    RecordingSink sink;
    SongList list(sink);
    list.AddChannelEvent(0, 0, 0x90, 60, 64, 0);
    list.AddSysExEvent(0, 0, Bytes{0xF7}, 0);
    EXPECT_EQ(sink.messages,
              (std::vector<std::string>{"Insufficient Event Memory", "Insufficient Data Memory"}));
    EXPECT_TRUE(list.Empty());
}

// --- Handing lists over ----------------------------------------------------------

TEST(SongList, TakenListKeepsItsRecordsAndCanBeAppended) {
    RecordingSink sink;
    SongList list(sink);
    list.StartList(MergePoolLimits(100));
    list.AddChannelEvent(10, 10, 0x90, 60, 64, 1);
    list.AddSysExEvent(30, 20, Bytes{0x7E, 0xF7}, 1);
    // The pools move along with the records, so the kept song owns the memory its chain lives in
    // and the list must get new pools before it can take events again.
    list.keptSong = list.TakeList();
    EXPECT_TRUE(list.Empty());
    EXPECT_FALSE(list.HasPools());
    ASSERT_FALSE(list.keptSong.Empty());
    ASSERT_NE(list.keptSong.pools, nullptr);

    // A new list in new pools; the kept song is still readable.
    list.StartList(ExportPoolLimits());
    list.AddMetaEvent(0, 0, 0x51, Bytes{0x07, 0xA1, 0x20}, 0);
    list.AddMetaEvent(5, 5, 0x06, Bytes{'E', 'n', 'd'}, 0);
    // Links the kept records themselves behind the list's tail; nothing is copied, as the tail
    // check below shows. The list now runs through two sets of pools, so the kept song has to live
    // as long as the chain is read.
    list.AppendChain(list.keptSong.head, list.keptSong.tail);
    std::vector<uint32_t> times;
    std::vector<uint8_t> kinds;
    for (const auto& e : test::Events(list)) {
        times.push_back(e.time);
        kinds.push_back(e.kind);
    }
    // The appended events keep their own times. The chain is in order because the kept song starts
    // at 10, after the list's last event at 5.
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 5, 10, 30}));
    EXPECT_EQ(kinds, (std::vector<uint8_t>{1, 1, 0, 2}));
    EXPECT_EQ(list.Tail(), list.keptSong.tail);
    EXPECT_EQ(list.Tail()->eventData[0], 0x7E);
    EXPECT_TRUE(test::LinksConsistent(list));
}

TEST(MidiFileErrors, StreamSinkPrintsCaptionAndMessage) {
    std::ostringstream out;
    StreamMidiFileErrorSink sink(out);
    SongList list(sink);
    list.ReportMidiFileError("Bad Header");
    EXPECT_EQ(out.str(), "Midi File Error: Bad Header\n");
    // Reporting also sets the list's error flag, which stays set until it is cleared explicitly.
    EXPECT_TRUE(list.MidiFileError());
    list.ClearMidiFileError();
    EXPECT_FALSE(list.MidiFileError());
}

} // namespace
} // namespace ondrix
