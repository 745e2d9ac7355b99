// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/XgMessages.h"

#include "support/CoreFixture.h"

#include <chrono>
#include <gtest/gtest.h>
#include <numeric>

namespace ondrix {
namespace {

using std::chrono::milliseconds;
using test::B;
using test::Bytes;

// Checks the path from the parameter image to the wire. A block plan lists areas of the image,
// staging copies an area behind its address, and framing adds the header, the checksum for dumps,
// and the closing F7. The later tests run the same path through SendBlock on a fake clock and
// recording ports, where the waits between messages matter. While an export is open the messages
// go to a sink instead, without waiting, until EndExport leads them back to the ports.
Bytes Framed(std::initializer_list<int> staged, bool bulk, uint8_t model, int device) {
    const Bytes s = B(staged);
    XgMessage m;
    // Not an ASSERT, because fatal assertions return without a value and so work only in functions
    // returning void.
    EXPECT_TRUE(FrameXgMessage(s, bulk, model, device, m));
    return Bytes(m.View().begin(), m.View().end());
}

// ---- Framing ---------------------------------------------------------------

TEST(XgFraming, ParameterChangeAndBulkDumpBytes) {
    // A parameter change is staged as three address bytes and the value, and gets no checksum. The
    // dump after it is staged with a two-byte count in front; its bytes add up to 7 + 4 + 127 + 64
    // = 202, which is 74 past 128, so the checksum is 128 - 74 = 54, or 36 hex.
    EXPECT_EQ(Framed({0x00, 0x00, 0x04, 100}, false, kModelXg, 0),
              B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7}));
    // The system dump of the factory image (tune 00 04 00 00, volume 127,
    // attenuator 0, transpose 64): checksum 36.
    EXPECT_EQ(Framed({0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x7F, 0x00, 0x40}, true,
                     kModelXg, 0),
              B({0xF0, 0x43, 0x00, 0x4C, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x7F,
                 0x00, 0x40, 0x36, 0xF7}));
}

TEST(XgFraming, DeviceNumberUsesItsLowFourBits) {
    struct Case {
        int device;
        uint8_t change;
        uint8_t dump;
    };
    // 19 is 13 hex, so it ends up as device 3, and 16 as device 0. If the upper bits were kept
    // they would alter the high half of the byte, which tells a change (1n) from a dump (0n).
    for (const Case c : {Case{3, 0x13, 0x03}, Case{15, 0x1F, 0x0F}, Case{19, 0x13, 0x03},
                         Case{255, 0x1F, 0x0F}, Case{16, 0x10, 0x00}}) {
        SCOPED_TRACE(c.device);
        EXPECT_EQ(Framed({0, 0, 4, 1}, false, kModelXg, c.device)[2], c.change);
        EXPECT_EQ(Framed({0, 1, 0, 0, 0, 5}, true, kModelXg, c.device)[2], c.dump);
    }
}

TEST(XgFraming, ChecksumMakesDumpSumAMultipleOf128) {
    // Sums that land on 0, just past a multiple and just before one.
    for (const Bytes& staged :
         {B({0x00, 0x01, 0x00, 0x00, 0x00, 0x7F}), B({0x00, 0x01, 0, 0, 0, 0}),
          B({0x00, 0x02, 0x08, 0x1F, 0x00, 0x7F, 0x7F})}) {
        XgMessage m;
        ASSERT_TRUE(FrameXgMessage(staged, true, kModelXg, 0, m));
        unsigned sum = 0;
        // The sum starts at the count, after F0 43 0n 4C, and takes in the checksum but not the
        // closing F7.
        for (std::size_t i = 4; i + 1 < m.length; ++i) sum += m.bytes[i];
        EXPECT_EQ(sum % 128, 0u);
        // The first case adds up to 1 + 127 = 128, where a plain 128 - sum % 128 would give 80
        // hex, a status byte in the middle of the message. The checksum has to wrap to 0 there.
        EXPECT_LT(m.bytes[m.length - 2], 0x80);
    }
}

TEST(XgFraming, StrayHighBitNeverReachesTheWire) {
    XgMessage m;
    ASSERT_TRUE(FrameXgMessage(B({0x08, 0x00, 0x0B, 0xC8}), false, kModelXg, 0, m));
    // F0 and F7 at the two ends are the only bytes allowed to have bit 7 set, so the loop leaves
    // both out.
    for (std::size_t i = 1; i + 1 < m.length; ++i) EXPECT_LT(m.bytes[i], 0x80) << i;
    EXPECT_EQ(m.bytes[m.length - 1], 0xF7);
}

TEST(XgFraming, RefusesStagingLongerThanTheBuffer) {
    XgMessage m;
    const Bytes fits(kMaxStaging, 0);
    const Bytes tooLong(kMaxStaging + 1, 0);
    // A dump is the longer of the two forms because of its checksum, so it is the one that fills
    // the buffer to the last byte.
    EXPECT_TRUE(FrameXgMessage(fits, true, kModelXg, 0, m));
    EXPECT_EQ(m.length, kMessageBufferSize);
    EXPECT_FALSE(FrameXgMessage(tooLong, true, kModelXg, 0, m));
    // The same message object held a full dump a moment ago. A refusal has to clear the length, or
    // the old message could be sent in place of the refused one.
    EXPECT_EQ(m.length, 0u);
}

// ---- Block plans -----------------------------------------------------------

BlockItem Dump(int h, int m, int l, int offset, int count, uint8_t model = kModelXg) {
    // The order is model, bulk flag, address, image offset, byte count. The casts are needed
    // because braces do not allow narrowing from int.
    return {model, true, {uint8_t(h), uint8_t(m), uint8_t(l)}, uint16_t(offset), uint16_t(count)};
}
// The count is fixed at 1, as the parameter changes in these plans carry a single image byte.
BlockItem Change(uint8_t model, int h, int m, int l, int offset) {
    return {model, false, {uint8_t(h), uint8_t(m), uint8_t(l)}, uint16_t(offset), 1};
}

TEST(XgBlocks, PlansListTheAreasInSendingOrder) {
    struct Case {
        int kind;
        int index;
        std::vector<BlockItem> items;
    };
    // The offsets can be checked by adding up. A part takes 41 + 63 = 104 bytes, so part index 31
    // starts at 132 + 31 * 104 = 3356. The effects block jumps from 81 + 6 = 87 to 108 because the
    // 21 bytes between are the EQ block, kind 2. Kind 6 mixes three models and does not follow the
    // image order: 8658, then 8659 to 8670, then 8657.
    const Case cases[] = {
        {0, 0, {Dump(0x00, 0x00, 0x00, 0, 7)}},
        {1,
         0,
         {Dump(0x02, 0x01, 0x00, 7, 14), Dump(0x02, 0x01, 0x10, 21, 6),
          Dump(0x02, 0x01, 0x20, 27, 15), Dump(0x02, 0x01, 0x30, 42, 6),
          Dump(0x02, 0x01, 0x40, 48, 33), Dump(0x02, 0x01, 0x70, 81, 6),
          Dump(0x03, 0x00, 0x00, 108, 18), Dump(0x03, 0x00, 0x20, 126, 6)}},
        {2, 0, {Dump(0x02, 0x40, 0x00, 87, 21)}},
        {3, 0, {Dump(0x08, 0, 0x00, 132, 41), Dump(0x08, 0, 0x30, 173, 63)}},
        {3, 31, {Dump(0x08, 31, 0x00, 3356, 41), Dump(0x08, 31, 0x30, 3397, 63)}},
        {5,
         0,
         {Dump(0x10, 0, 0x00, 3460, 21), Dump(0x10, 0, 0x30, 3481, 49),
          Dump(0x10, 1, 0x00, 3530, 21), Dump(0x10, 1, 0x30, 3551, 49)}},
        {6,
         0,
         {Change(kModelXg, 0x11, 0x00, 0x00, 8658), Dump(0x00, 0x00, 0x00, 8659, 12, kModelMixer),
          Change(kModelSoundCard, 0x01, 0x00, 0x01, 8657)}},
        {7, 0, {Change(kModelSoundCard, 0x01, 0x00, 0x00, 8656)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        const BlockPlan plan = PlanBlock(c.kind, c.index);
        // Stops here on a different count, before the loop compares items that the plan does not
        // hold.
        ASSERT_EQ(plan.count, static_cast<int>(c.items.size()));
        for (std::size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(plan.items[i], c.items[i]) << i;
        EXPECT_FALSE(plan.waitAfterEach);
    }
}

TEST(XgBlocks, DrumSetupIsOneDumpPerKey) {
    const BlockPlan plan = PlanBlock(BLOCK_DRUM, 2);
    // Keys 13 to 91 make 79 dumps of 16 bytes, so a setup takes 1264 bytes. Setup index 2
    // therefore starts at 3600 + 2528 = 6128 and is addressed as 30 + 2 = 32 hex.
    ASSERT_EQ(plan.count, 79);
    EXPECT_TRUE(plan.waitAfterEach);
    EXPECT_EQ(plan.items[0], Dump(0x32, 13, 0x00, 3600 + 1264 * 2, 16));
    EXPECT_EQ(plan.items[78], Dump(0x32, 91, 0x00, 3600 + 1264 * 2 + 16 * 78, 16));
    for (int i = 1; i < 79; ++i)
        EXPECT_EQ(plan.items[i].address[1], plan.items[i - 1].address[1] + 1);
}

TEST(XgBlocks, OutOfRangeGivesNothing) {
    // Both sides of the valid ranges: kinds run from 0 to 7, parts from 0 to 31 and drum setups
    // from 0 to 3.
    for (auto [kind, index] : {std::pair{3, -1}, {3, 32}, {4, 4}, {4, -1}, {8, 0}, {-1, 0}})
        EXPECT_EQ(PlanBlock(kind, index).count, 0) << kind << " " << index;
}

TEST(XgBlocks, StagingCarriesCountAddressAndImageBytes) {
    ParamImage image{};
    // The values stay below 80 hex and repeat only after 101 bytes, so an offset that is slightly
    // wrong gives different bytes.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i % 101);
    std::array<uint8_t, kMaxStaging> staging{};
    const BlockPlan part = PlanBlock(BLOCK_PART, 1);
    // Two count bytes, three address bytes and 63 data bytes. The second run of part index 1
    // starts at 132 + 104 + 41 = 277 in the image.
    ASSERT_EQ(StageBlockItem(part.items[1], image, staging), 2u + 3u + 63u);
    EXPECT_EQ(Bytes(staging.begin(), staging.begin() + 6),
              B({0x00, 0x3F, 0x08, 0x01, 0x30, 277 % 101}));
    EXPECT_EQ(staging[2 + 3 + 62], (277 + 62) % 101);

    const BlockPlan card = PlanBlock(BLOCK_SOUND_CARD, 0);
    // A parameter change is staged without a count: three address bytes and one value. The buffer
    // is used again here, so the returned length says how much of it belongs to this item.
    ASSERT_EQ(StageBlockItem(card.items[0], image, staging), 4u);
    EXPECT_EQ(Bytes(staging.begin(), staging.begin() + 4), B({0x01, 0x00, 0x00, 8656 % 101}));
}

TEST(XgBlocks, WholeSetupDumpSequenceHas394MessagesOf12990Bytes) {
    // The SYX file order: system, effects, EQ, parts, A/D parts, drum setups.
    ParamImage image{};
    int messages = 0;
    std::size_t bytes = 0;
    // Runs plan, staging and framing for one block and adds to the totals outside. It returns
    // nothing, which the ASSERT inside needs.
    auto add = [&](int kind, int index) {
        const BlockPlan plan = PlanBlock(kind, index);
        for (const auto& item : plan.Items()) {
            std::array<uint8_t, kMaxStaging> staging{};
            XgMessage m;
            ASSERT_TRUE(FrameXgMessage(
                std::span<const uint8_t>(staging.data(), StageBlockItem(item, image, staging)),
                item.bulk, item.model, 0, m));
            ++messages;
            bytes += m.length;
        }
    };
    add(BLOCK_SYSTEM, 0);
    add(BLOCK_EFFECTS, 0);
    add(BLOCK_EQ, 0);
    for (int p = 0; p < 32; ++p) add(BLOCK_PART, p);
    add(BLOCK_AD_PARTS, 0);
    for (int k = 0; k < 4; ++k) add(BLOCK_DRUM, k);
    // System 1, effects 8, EQ 1, parts 64, A/D parts 4 and drum keys 4 * 79 = 316.
    EXPECT_EQ(messages, 394);
    // A dump has 11 bytes around its data: four of header, two of count, three of address, the
    // checksum and F7. So 394 * 11 = 4334, plus the 8656 image bytes from 0 up to the end of the
    // drum setups.
    EXPECT_EQ(bytes, 12990u);
}

// ---- SendBlock: pacing, delivery, export -----------------------------------

class SendBlockTest : public test::CoreFixture {};

TEST_F(SendBlockTest, DrumSetupWaitsAfterEveryKey) {
    core.SendBlock(BLOCK_DRUM, 1);
    ASSERT_EQ(Sent().Size(), 79u);
    for (std::size_t i = 0; i < 79; ++i) {
        const auto& m = Sent()[i];
        EXPECT_EQ(m.port, OutPort::A);
        // The 16 bytes of a key plus 11 of framing.
        ASSERT_EQ(m.bytes.size(), 27u);
        EXPECT_EQ(Bytes(m.bytes.begin(), m.bytes.begin() + 9),
                  B({0xF0, 0x43, 0x00, 0x4C, 0x00, 0x10, 0x31, int(13 + i), 0x00}));
        // Sent after the lead-in and the waits of the keys before it.
        EXPECT_EQ(m.time, std::chrono::microseconds(milliseconds(120 + 10 * i)));
    }
    std::vector<milliseconds> expected{milliseconds(120)};
    // There are as many short waits as keys, so the last key is followed by one too, and the block
    // takes 120 + 790 = 910 ms.
    expected.insert(expected.end(), 79, milliseconds(10));
    EXPECT_EQ(clock.Waits(), expected);
    EXPECT_GE(clock.TotalWaited(), milliseconds(120 + 79 * 10));
}

TEST_F(SendBlockTest, OtherBlocksWaitBetweenMessagesOnly) {
    struct Case {
        int kind;
        std::vector<milliseconds> waits;
    };
    const milliseconds lead{120}, gap{50};
    // The list holds the lead-in and one gap for each message after the first. No wait follows the
    // last message, in contrast to the drum setup.
    for (const Case& c : {Case{BLOCK_SYSTEM, {lead}}, Case{BLOCK_PART, {lead, gap}},
                          Case{BLOCK_EFFECTS, {lead, gap, gap, gap, gap, gap, gap, gap}},
                          Case{BLOCK_AD_PARTS, {lead, gap, gap, gap}},
                          Case{BLOCK_AD_SOUND, {lead, gap, gap}}, Case{BLOCK_SOUND_CARD, {lead}}}) {
        SCOPED_TRACE(c.kind);
        // The whole list of waits and the whole count are compared, so nothing of the case before
        // may remain.
        ClearSent();
        core.SendBlock(c.kind, 0);
        EXPECT_EQ(clock.Waits(), c.waits);
        // One lead-in plus n - 1 gaps makes n waits, so the two sizes match.
        EXPECT_EQ(Sent().Size(), c.waits.size());
    }
}

TEST_F(SendBlockTest, SoundCardAndMixerMessages) {
    auto& work = core.WorkImage();
    // Three different values show which byte went into which message. The A/D sound block sends 33
    // first and 22 last, and 11 follows with the sound card block.
    work[8656] = 0x11;
    work[8657] = 0x22;
    work[8658] = 0x33;
    for (int i = 0; i < 12; ++i)
        work[8659 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(i + 1);
    core.SendBlock(BLOCK_AD_SOUND, 0);
    core.SendBlock(BLOCK_SOUND_CARD, 0);
    ASSERT_EQ(Sent().Size(), 4u);
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x11, 0x00, 0x00, 0x33, 0xF7}));
    // Count 12 plus data 1..12 (78) = 90, checksum 128 - 90 = 38.
    EXPECT_EQ(SentBytes(1), B({0xF0, 0x43, 0x00, 0x7A, 0x00, 0x0C, 0x00, 0x00, 0x00, 1,  2,   3,
                               4,    5,    6,    7,    8,    9,    10,   11,   12,   38, 0xF7}));
    EXPECT_EQ(SentBytes(2), B({0xF0, 0x43, 0x10, 0x49, 0x01, 0x00, 0x01, 0x22, 0xF7}));
    EXPECT_EQ(SentBytes(3), B({0xF0, 0x43, 0x10, 0x49, 0x01, 0x00, 0x00, 0x11, 0xF7}));
}

TEST_F(SendBlockTest, DeviceNumberReachesTheDumps) {
    core.State().deviceNumber = 3;
    core.SendBlock(BLOCK_SYSTEM, 0);
    core.SendXgSystemOn();
    // The same device number shows as 03 in a dump and as 13 in the parameter change below.
    EXPECT_EQ(SentBytes(0)[2], 0x03);
    EXPECT_EQ(SentBytes(1), B({0xF0, 0x43, 0x13, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
}

TEST_F(SendBlockTest, ClosedPortStillWaitsButSendsNothing) {
    ports.a.SetOpen(false);
    core.SendBlock(BLOCK_PART, 3);
    EXPECT_EQ(Sent().Size(), 0u);
    // Sent being empty would not be enough, as a failing port records nothing either; the port
    // must not be called at all.
    EXPECT_EQ(ports.a.SendCalls(), 0);
    // The lead-in of 120 and one gap of 50 between the two messages of a part.
    EXPECT_EQ(clock.TotalWaited(), milliseconds(170));

    core.SetOutPort(OutPort::A, nullptr);
    core.SendBlock(BLOCK_SYSTEM, 0);
    // The total runs on from above: 170 + 120. A detached port keeps the same timing as a closed
    // one.
    EXPECT_EQ(clock.TotalWaited(), milliseconds(290));
}

TEST_F(SendBlockTest, SendErrorIsReportedAndTheBlockGoesOn) {
    ports.a.FailWith(67);
    core.SendBlock(BLOCK_EFFECTS, 0);
    EXPECT_EQ(ports.a.SendCalls(), 8);
    // One report for each of the eight messages, so a failure neither ends the block nor hides the
    // later ones.
    EXPECT_EQ(errors.codes, std::vector<int>(8, 67));
    EXPECT_EQ(Sent().Size(), 0u);
}

TEST_F(SendBlockTest, SongExportStampsWithoutWaiting) {
    // Has to outlive the export, since the core writes to it until EndExport.
    RecordingSongSink song;
    core.BeginSongExport(song, 24);
    core.SetExportTime(100);
    core.SendBlock(BLOCK_PART, 0);
    core.SendBlock(BLOCK_DRUM, 0);
    EXPECT_TRUE(clock.Waits().empty());
    EXPECT_EQ(Sent().Size(), 0u);
    // Two messages for the part and 79 for the drum setup.
    ASSERT_EQ(song.events.size(), 81u);
    for (std::size_t i = 0; i < song.events.size(); ++i) {
        EXPECT_TRUE(song.events[i].sysEx);
        // The time moves on by the 24 ticks given at the start, also across the two blocks: the
        // last event is at 100 + 24 * 80 = 2020.
        EXPECT_EQ(song.events[i].time, 100u + 24u * i);
        EXPECT_EQ(song.events[i].bytes.front(), 0x43); // the F0 is left out
        EXPECT_EQ(song.events[i].bytes.back(), 0xF7);
    }
    EXPECT_EQ(song.events[0].bytes.size(), 52u - 1u);
    // The step is added after the last message as well, giving 2044, so whatever is exported next
    // does not share its time.
    EXPECT_EQ(core.ExportTime(), 100u + 24u * 81u);

    core.EndExport();
    core.SendBlock(BLOCK_SYSTEM, 0);
    EXPECT_EQ(Sent().Size(), 1u);
    // After EndExport the block goes to the port again and the sink gets nothing more.
    EXPECT_EQ(song.events.size(), 81u);
}

TEST_F(SendBlockTest, ParameterChangesInAnExportTakeTheCurrentTime) {
    RecordingSongSink song;
    ports.a.SetOpen(false); // an export does not need the port
    core.BeginSongExport(song, 24);
    core.SetExportTime(7);
    core.SetParam(100, kRowMasterVolume, 0);
    // The value packs two limits, the low one in the low byte: 20 + 256 * 90 splits into 20 for
    // address 0F and 90 for address 10.
    core.SetParam(20 + 256 * 90, kRowNoteLimits, 0); // two messages, both at the same time
    core.SendXgSystemOn();
    core.EndExport();
    ASSERT_EQ(song.events.size(), 4u);
    EXPECT_EQ(song.events[0].bytes, B({0x43, 0x10, 0x4C, 0x00, 0x00, 0x04, 0x64, 0xF7}));
    EXPECT_EQ(song.events[1].bytes, B({0x43, 0x10, 0x4C, 0x08, 0x00, 0x0F, 20, 0xF7}));
    EXPECT_EQ(song.events[2].bytes, B({0x43, 0x10, 0x4C, 0x08, 0x00, 0x10, 90, 0xF7}));
    EXPECT_EQ(song.events[3].bytes, B({0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    for (const auto& e : song.events) EXPECT_EQ(e.time, 7u);
    // Parameter changes leave the export time where it was; in the test above the blocks moved it
    // on.
    EXPECT_EQ(core.ExportTime(), 7u);
    EXPECT_TRUE(clock.Waits().empty());
    EXPECT_EQ(ports.a.SendCalls(), 0);
}

TEST_F(SendBlockTest, SyxExportWritesWholeMessages) {
    RecordingSyxSink syx;
    core.BeginSyxExport(syx);
    core.SendBlock(BLOCK_PART, 4);
    core.SendBlock(BLOCK_DRUM, 3);
    core.EndExport();
    EXPECT_TRUE(clock.Waits().empty());
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(syx.messages, 81);
    // The part gives 41 + 11 = 52 and 63 + 11 = 74 bytes, the drum setup 79 messages of 27.
    EXPECT_EQ(syx.bytes.size(), 126u + 79u * 27u);
    EXPECT_EQ(syx.bytes.front(), 0xF0);
    // The first message ends at byte 51 and the next begins right behind it, F0 included, which
    // the song export leaves out.
    EXPECT_EQ(syx.bytes[52 - 1], 0xF7);
    EXPECT_EQ(syx.bytes[52], 0xF0);
}

TEST(ExportTicks, IntegerStepsOfTheFileExport) {
    // Tempo 120, timebase 480: q = 500000 us, u = 1041 us per tick.
    EXPECT_EQ(ExportTicks(25000, 120.0, 480), 24u);
    EXPECT_EQ(ExportTicks(200000, 120.0, 480), 192u);
    // 51000 / 1041 is 48.99, so the result is cut off and not rounded.
    EXPECT_EQ(ExportTicks(51000, 120.0, 480), 48u);
    // q = trunc(60000000 / 97) = 618556, u = 6443 at 96.
    EXPECT_EQ(ExportTicks(25000, 97.0, 96), 3u);
    // Degenerate settings stay defined.
    EXPECT_EQ(ExportTicks(25000, 120.0, 0), 0u);
    EXPECT_EQ(ExportTicks(25000, 0.0, 480), 0u);
    // Here 500000 / 1000000 is cut off to 0 microseconds per tick. The expected result is that of
    // a step of 1, so there is no division by zero.
    EXPECT_EQ(ExportTicks(25000, 120.0, 1000000), 25000u);
}

} // namespace
} // namespace ondrix
