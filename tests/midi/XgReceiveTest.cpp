// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/XgReceive.h"

#include "midi/XgMessages.h"
#include "model/EditState.h"
#include "model/EffectTypeResolution.h"
#include "model/ParamNames.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

// A bulk dump after F0 framed by hand: count, address, data and a checksum
// that makes them add up, plus `checksumError` to break it.
Bytes Dump(int device, std::array<uint8_t, 3> address, const Bytes& data, int checksumError = 0) {
    // The count is split into two 7-bit halves to keep bit 7 clear: 41 data bytes give 00 29, and
    // 130 would give 01 02.
    Bytes m{0xF0,
            0x43,
            static_cast<uint8_t>(device),
            0x4C,
            static_cast<uint8_t>(data.size() >> 7),
            static_cast<uint8_t>(data.size() & 0x7F)};
    for (uint8_t a : address) m.push_back(a);
    for (uint8_t d : data) m.push_back(d);
    // Added up from the count on, behind the four header bytes, and before the checksum itself is
    // appended.
    const int sum = std::accumulate(m.begin() + 4, m.end(), 0);
    // The outer remainder turns 128 into 0 when the sum is already a multiple of 128. A sum of 202
    // gives 54, and 55 with an error of 1.
    m.push_back(static_cast<uint8_t>((128 - sum % 128 + checksumError) % 128));
    m.push_back(0xF7);
    return m;
}

// Frames a parameter change by hand, so the decoder is not tested against the editor's own
// framing. There is no count and no checksum. The device must be 0 to 15, because it is merged
// into the low half of the 1n byte. The data may be empty, which one case below uses.
Bytes Change(int device, std::array<uint8_t, 3> address, const Bytes& data) {
    Bytes m{0xF0, 0x43, static_cast<uint8_t>(0x10 | device), 0x4C};
    for (uint8_t a : address) m.push_back(a);
    for (uint8_t d : data) m.push_back(d);
    m.push_back(0xF7);
    return m;
}

// Part() counts from 0, so index 2 is part 3, addressed in the messages below as 08 02 0B.
constexpr std::size_t kDecodedPart3Volume = img::Part(2) + part::kVolume;

// `n` bytes of the default image from `offset`: values in their ranges.
Bytes Defaults(std::size_t offset, std::size_t n) {
    const ParamImage d = DefaultImage();
    // Returns a copy, since the image is local. The range from offset to offset + n has to lie
    // within it.
    return Bytes(d.begin() + static_cast<std::ptrdiff_t>(offset),
                 d.begin() + static_cast<std::ptrdiff_t>(offset + n));
}

// ---- The checks -------------------------------------------------------------

TEST(XgDecode, EveryCheckOnATableOfMessages) {
    struct Case {
        const char* what;
        Bytes message;
        XgReceivePolicy policy;
        XgCheck check;
        std::size_t offset; // of the first written byte when Ok
    };
    // The default policy takes device 0 and applies the strict checks, as the rows about checksum
    // and size show.
    const XgReceivePolicy any{};
    const XgReceivePolicy device3{3, true};
    // The second field switches the strict checks off. Checksum, unit size and trailing bytes then
    // no longer matter, but addresses and value ranges are still checked.
    const XgReceivePolicy lenient{kAnyDevice, false};
    Bytes noF7 = Change(0, {0x08, 0x02, 0x0B}, {100});
    // Overwritten and not removed, so the length is right and the missing F7 is the one thing
    // wrong.
    noF7.back() = 0x00;
    Bytes longDump = Dump(0, {0x08, 0x02, 0x00}, Bytes(4, 1));
    // The count still says 4 and the checksum still fits, so the extra byte is the only fault. A
    // later row cuts this dump after 11 bytes, which leaves two of its four data bytes.
    longDump.insert(longDump.end() - 1, 0x00); // a byte after the checksum
    const Bytes volume = Change(0, {0x08, 0x02, 0x0B}, {100});
    // Taken from the defaults because the decoder also checks values; arbitrary filler could fail
    // as out of range.
    const Bytes drumKey = Defaults(img::DrumKey(1, 36), img::kDrumKeySize);
    Bytes badKey = drumKey;
    // One bad byte among 16 is enough to have the whole dump refused.
    badKey[9] = 2; // Rcv Note Off
    Bytes highBit = Change(0, {0x08, 0x02, 0x0B}, {100});
    // Index 7 is the value, behind four header bytes and three address bytes.
    highBit[7] = 0x90;
    // Many rows sit right at a limit. Part 33 is index 32, one past the last, and drum key 92 is
    // one past 91. The key dump starting at 1 with 16 bytes runs one byte into the next key.
    // Device 19 matches a message for device 3 because only the low four bits count.
    const Case cases[] = {
        {"part 3 volume", Change(0, {0x08, 0x02, 0x0B}, {100}), any, XgCheck::Ok,
         kDecodedPart3Volume},
        {"without F0", Bytes(volume.begin() + 1, volume.end()), any, XgCheck::Ok,
         kDecodedPart3Volume},
        {"system dump", Dump(0, {0, 0, 0}, {0, 4, 0, 0, 127, 0, 64}), any, XgCheck::Ok, 0},
        {"drum key 36 of setup 2", Dump(0, {0x31, 36, 0}, drumKey), any, XgCheck::Ok,
         img::DrumKey(1, 36)},
        {"second part run",
         Dump(0, {0x08, 31, 0x30}, Defaults(img::Part(31) + img::kPartRun2, img::kPartRun2Size)),
         any, XgCheck::Ok, img::Part(31) + img::kPartRun2},
        {"master tune, its four bytes", Change(0, {0, 0, 0}, {0, 4, 0, 1}), any, XgCheck::Ok, 0},
        {"A/D part 2", Change(0, {0x10, 1, 0x30}, {9}), any, XgCheck::Ok,
         img::AdPart(1) + img::kAdRun2},
        {"device 3 for device 3", Change(3, {0x08, 0x02, 0x0B}, {100}), device3, XgCheck::Ok,
         kDecodedPart3Volume},
        {"device 0 for device 3", Change(0, {0x08, 0x02, 0x0B}, {100}), device3,
         XgCheck::OtherDevice, 0},
        {"device 19 stored, 3 sent",
         Change(3, {0x08, 0x02, 0x0B}, {100}),
         {19, true},
         XgCheck::Ok,
         kDecodedPart3Volume},
        {"GM system on", B({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), any, XgCheck::NotXg, 0},
        {"other Yamaha model", B({0xF0, 0x43, 0x10, 0x49, 0, 0, 0x12, 1, 0xF7}), any,
         XgCheck::NotXg, 0},
        {"dump request", B({0xF0, 0x43, 0x20, 0x4C, 0x08, 0x02, 0x00, 0xF7}), any, XgCheck::Request,
         0},
        {"parameter request", B({0xF0, 0x43, 0x30, 0x4C, 0x08, 0x02, 0x0B, 0xF7}), any,
         XgCheck::Request, 0},
        {"change without data", Change(0, {0x08, 0x02, 0x0B}, {}), any, XgCheck::BadFrame, 0},
        {"change without F7", noF7, any, XgCheck::BadFrame, 0},
        {"byte with bit 7 inside", highBit, any, XgCheck::BadFrame, 0},
        {"dump shorter than its count", Bytes(longDump.begin(), longDump.begin() + 11), any,
         XgCheck::BadFrame, 0},
        {"dump longer than its count", longDump, any, XgCheck::BadFrame, 0},
        {"truncated header", B({0xF0, 0x43, 0x00, 0x4C, 0x00, 0xF7}), any, XgCheck::BadFrame, 0},
        {"system information", Dump(0, {0x01, 0x00, 0x00}, Bytes(14, 0x41)), any,
         XgCheck::UnknownAddress, 0},
        {"part 33", Change(0, {0x08, 32, 0x0B}, {1}), any, XgCheck::UnknownAddress, 0},
        {"drum key 92", Change(0, {0x30, 92, 0}, {1}), any, XgCheck::UnknownAddress, 0},
        {"system dump one too long", Dump(0, {0, 0, 0}, Bytes(8, 0)), any, XgCheck::OutsideArea, 0},
        {"drum key dump into the next key", Dump(0, {0x30, 36, 1}, Bytes(16, 0)), any,
         XgCheck::OutsideArea, 0},
        {"checksum off by one", Dump(0, {0x08, 0x02, 0x00}, Bytes(41, 3), 1), any,
         XgCheck::BadChecksum, 0},
        {"checksum ignored without the strict checks",
         Dump(0, {0x08, 0x02, 0x00}, Defaults(img::Part(2), img::kPartRun1Size), 1), lenient,
         XgCheck::Ok, img::Part(2)},
        {"four bytes at part 3 volume", Change(0, {0x08, 0x02, 0x0B}, {1, 2, 3, 4}), any,
         XgCheck::WrongSize, 0},
        {"one byte of the two-byte reverb type", Change(0, {0x02, 0x01, 0x00}, {1}), any,
         XgCheck::WrongSize, 0},
        {"the second byte of Detune alone", Change(0, {0x08, 0x02, 0x0A}, {1}), any,
         XgCheck::WrongSize, 0},
        {"four bytes at part 3 volume taken by the merge",
         Change(0, {0x08, 0x02, 0x0B}, {1, 2, 3, 4}), lenient, XgCheck::Ok, kDecodedPart3Volume},
        {"dump from inside a unit", Dump(0, {0x08, 0x02, 0x05}, {1, 1, 1}), any, XgCheck::NotAUnit,
         0},
        {"dump of a unit's first bytes", Dump(0, {0x08, 0x02, 0x00}, {0, 0, 0, 1}), any,
         XgCheck::NotAUnit, 0},
        {"cut off after the sub-status", B({0xF0, 0x43, 0x10, 0xF7}), any, XgCheck::BadFrame, 0},
        {"cut off before the model", B({0xF0, 0x43, 0x10}), any, XgCheck::BadFrame, 0},
        {"100 into an on/off switch", Change(0, {0x08, 0x02, 0x30}, {100}), any,
         XgCheck::OutOfRange, 0},
        {"100 into an on/off switch, by the merge too", Change(0, {0x08, 0x02, 0x30}, {100}),
         lenient, XgCheck::OutOfRange, 0},
        {"a dump with one value out of range", Dump(0, {0x31, 36, 0}, badKey), any,
         XgCheck::OutOfRange, 0},
        {"transpose below its range", Change(0, {0, 0, 6}, {0x27}), any, XgCheck::OutOfRange, 0},
        {"XG System On is a command", B({0xF0, 0x43, 0x10, 0x4C, 0, 0, 0x7E, 0, 0xF7}), any,
         XgCheck::Ok, 0},
        {"All Parameter Reset is a command", B({0xF0, 0x43, 0x10, 0x4C, 0, 0, 0x7F, 0, 0xF7}), any,
         XgCheck::Ok, 0},
        {"XG System On is no parameter for the merge",
         B({0xF0, 0x43, 0x10, 0x4C, 0, 0, 0x7E, 0, 0xF7}), lenient, XgCheck::UnknownAddress, 0},
        {"trailing bytes taken without the strict checks", longDump, lenient, XgCheck::Ok,
         img::Part(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const XgDecoded d = DecodeXg(c.message, c.policy);
        EXPECT_EQ(d.check, c.check);
        // A refused message has no area to compare, and the 0 in those rows is a filler.
        if (c.check == XgCheck::Ok) {
            EXPECT_EQ(d.area.offset, c.offset);
        }

        // A fresh image and fresh counts for each row, so what one message writes cannot hide the
        // result of the next.
        ParamImage image = DefaultImage();
        const ParamImage before = image;
        XgReceiveCounts counts;
        // Runs the same message through the function that writes. It must come to the same verdict
        // as decoding alone.
        EXPECT_EQ(ReceiveXg(image, c.message, c.policy, 0, MODEL_MU, counts), c.check);
        EXPECT_EQ(counts.Of(c.check), 1);
        // A refusal and a failure are not the same thing: IsXgFailure decides which results add to
        // the failure count.
        EXPECT_EQ(counts.Failed(), IsXgFailure(c.check) ? 1 : 0);
        if (c.check != XgCheck::Ok) {
            EXPECT_EQ(image, before) << "a message that fails a check changes nothing";
        } else {
            for (std::size_t i = 0; i < d.values.size(); ++i)
                EXPECT_EQ(image[c.offset + i], d.values[i]) << i;
        }
    }
}

TEST(XgDecode, XgSystemOnAndAllParameterResetSetTheDefaults) {
    for (const uint8_t low : {uint8_t{0x7E}, uint8_t{0x7F}}) {
        ParamImage image = DefaultImage();
        // One value in a part and one in a drum setup, far apart in the image, so a reset of a
        // single area would not pass the comparison below.
        image[kDecodedPart3Volume] = 5;
        image[img::DrumKey(0, 40)] = 9;
        XgReceiveCounts counts;
        EXPECT_EQ(ReceiveXg(image, B({0xF0, 0x43, 0x10, 0x4C, 0, 0, low, 0, 0xF7}), {}, 0, MODEL_MU,
                            counts),
                  XgCheck::Ok);
        EXPECT_EQ(image, DefaultImage());
        // A command is counted as a reset, apart from the failures.
        EXPECT_EQ(counts.resets, 1);
        EXPECT_EQ(counts.Failed(), 0);
    }
    // With a data byte other than 00 it is no command.
    ParamImage image = DefaultImage();
    XgReceiveCounts counts;
    // Which check refuses it is left open; what matters is that the message is not taken as a
    // reset.
    EXPECT_NE(
        ReceiveXg(image, B({0xF0, 0x43, 0x10, 0x4C, 0, 0, 0x7E, 1, 0xF7}), {}, 0, MODEL_MU, counts),
        XgCheck::Ok);
    EXPECT_EQ(counts.resets, 0);
}

TEST(XgDecode, NeverReadsPastAnyPrefixOfAMessage) {
    // Every prefix of a valid dump is refused without touching the image.
    const Bytes whole = Dump(0, {0x30, 13, 0}, Bytes(16, 7));
    // Runs from the empty message up to the one that lacks nothing but the closing F7; the whole
    // message is left out.
    for (std::size_t n = 0; n + 1 < whole.size(); ++n) {
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        ParamImage image = DefaultImage();
        XgReceiveCounts counts;
        // The container holds exactly n bytes, so a read past the end is one a memory checker can
        // catch.
        EXPECT_NE(ReceiveXg(image, prefix, {}, 0, MODEL_MU, counts), XgCheck::Ok) << n;
        EXPECT_EQ(image, DefaultImage()) << n;
    }
}

// ---- Writing ----------------------------------------------------------------

TEST(XgWrite, AnEffectTypeLoadsItsDefaultsBeforeTheMessagesBytes) {
    // Reverb type HALL 2 (01 01) by parameter change: the type's defaults, as
    // the device resets them.
    ParamImage expected = DefaultImage();
    // The order matters: the type's defaults go in first and the two bytes of the message over
    // them, here at offsets 7 and 8.
    LoadTypeDefaults(expected, FX_REVERB, 0x0101, 0, MODEL_MU);
    expected[7] = 0x01;
    expected[8] = 0x01;
    ParamImage image = DefaultImage();
    XgReceiveCounts counts;
    ASSERT_EQ(
        ReceiveXg(image, Change(0, {0x02, 0x01, 0x00}, {0x01, 0x01}), {}, 0, MODEL_MU, counts),
        XgCheck::Ok);
    // Comparing whole images also shows that nothing outside the reverb's defaults was changed.
    EXPECT_EQ(image, expected);

    // The EQ type brings its preset's bands.
    ParamImage eq = DefaultImage();
    ASSERT_EQ(ReceiveXg(eq, Change(0, {0x02, 0x40, 0x00}, {2}), {}, 0, MODEL_MU, counts),
              XgCheck::Ok);
    EXPECT_EQ(eq[img::kEq], 2);
    // The type is the first byte of the EQ area and the bands of the preset follow directly behind
    // it.
    const auto preset = EqPreset(2);
    EXPECT_TRUE(std::equal(preset.begin(), preset.end(), eq.begin() + img::kEq + 1));
}

TEST(XgWrite, TheBlocksOfTheRefreshRebuildARandomImage) {
    // Every message of every block, framed as the editor sends it, carries
    // its bytes back into an image; the checksum check passes on each.
    std::mt19937 random(15);
    ParamImage source = DefaultImage();
    for (std::size_t i = 0; i < source.size(); ++i) {
        const ByteRange r = FieldByteRange(i);
        // Both ends of the range can come up: for a range of 0 to 1 the remainder is taken by 2.
        // Values outside the range would make the receiver refuse the message.
        source[i] = static_cast<uint8_t>(r.low + random() % (r.high - r.low + 1u));
    }
    ParamImage target = DefaultImage();
    struct Block {
        int kind;
        int count;
    };
    XgReceiveCounts counts;
    // The second number is how many indexes to walk: 32 parts and 4 drum setups, but one each for
    // the A/D parts and the system.
    for (const Block block : {Block{BLOCK_PART, 32}, Block{BLOCK_DRUM, 4}, Block{BLOCK_AD_PARTS, 1},
                              Block{BLOCK_SYSTEM, 1}}) {
        for (int index = 0; index < block.count; ++index) {
            const BlockPlan plan = PlanBlock(block.kind, index);
            for (const BlockItem& item : plan.Items()) {
                std::array<uint8_t, kMaxStaging> staging{};
                const std::size_t n = StageBlockItem(item, source, staging);
                XgMessage m;
                // Only the n bytes just staged are framed, not the rest of the buffer. Device 5 is
                // used here and in the policy below; a difference would be refused as another
                // device.
                ASSERT_TRUE(FrameXgMessage({staging.data(), n}, item.bulk, item.model, 5, m));
                EXPECT_EQ(ReceiveXg(target, m.View(), {5, true}, 0, MODEL_MU, counts), XgCheck::Ok);
                // Checks the area of this item right after it is received, so a failure points to
                // the message that caused it.
                EXPECT_TRUE(std::equal(source.begin() + item.imageOffset,
                                       source.begin() + item.imageOffset + item.count,
                                       target.begin() + item.imageOffset));
            }
        }
    }
    // Covers the whole run of 64 part, 316 drum, 4 A/D part and 1 system messages.
    EXPECT_EQ(counts.Failed(), 0);
}

} // namespace
} // namespace ondrix
