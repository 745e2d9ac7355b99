// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiMerge.h"

#include "app/EditorCore.h"
#include "files/SmfBuilder.h"
#include "files/SongTestSupport.h"
#include "model/EffectTypes.h"
#include "model/SynthModels.h"
#include "support/CoreFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using test::Ev;
using test::MetaEv;
using test::SmfBuilder;
using test::SmfBytes;
using test::SysExEv;

constexpr uint8_t kNoteOn = 0x90;

// Narrows nothing at run time: a table's -1 would turn into a huge offset, so rows using -1 as a
// marker must be sorted out before their number is passed here.
constexpr std::size_t Z(int v) {
    return static_cast<std::size_t>(v);
}

// Each test puts the editor in a known state, merges a small file built in memory and then looks
// at three results: the image bytes that differ, the events left in the kept song, and the
// settings and header copies. State set up before the merge is not counted as a change, because
// the snapshot is taken inside Merge.
class MergeTest : public test::CoreFixture, public test::MidiFileState {
  protected:
    // With port A closed a merge sends nothing, so image tests stay free of MIDI traffic. A test
    // of the sending has to open the port itself.
    MergeTest() { ports.a.SetOpen(false); }

    // A format 0 file: the setup events, then a note on and off on channel 0.
    static SmfBytes SetupFile(std::vector<SmfBytes> setup) {
        // The notes go last because merging stops at the first note: whatever is passed in is
        // therefore still setup. They also leave two events when all the setup is consumed, which
        // is the least a kept song may have.
        setup.push_back(Ev(0, {kNoteOn, 60, 100}));
        setup.push_back(Ev(96, {0x80, 60, 0}));
        return SmfBuilder(0, 96).Track(setup).Build();
    }

    // The snapshot must come directly before the merge. In tests that merge twice, Changed() then
    // reports the second merge against the image the first one left, not against the defaults.
    MergeResult Merge(const SmfBytes& file) {
        before = core.WorkImage();
        return MergeMidiFile(core, Files(), file, "C:\\SONGS\\SETUP.MID");
    }
    MergeResult MergeSetup(std::vector<SmfBytes> setup) {
        return Merge(SetupFile(std::move(setup)));
    }

    // Image offsets the merge changed.
    std::vector<std::size_t> Changed() const {
        // Compares values, not writes: a byte rewritten with what it already held is missing from
        // the result. Tests therefore preset a different value where a write has to show. The
        // offsets come out in ascending order, and expected lists must be in that order too.
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < kImageSize; ++i)
            if (core.WorkImage()[i] != before[i]) out.push_back(i);
        return out;
    }
    // The part index counts from 0, so index 16 is the part that comments call part 17.
    uint8_t PartByte(int p, std::size_t offset) const {
        return core.WorkImage()[img::Part(p) + offset];
    }
    std::vector<test::EventView> Kept() const { return test::Events(list.keptSong.head); }
    // The kept song is exactly the closing note on and off.
    bool OnlyTheNotesKept() const {
        // Compares whole status bytes, so the notes have to be on channel 0. Key and velocity are
        // not looked at.
        const auto events = Kept();
        return events.size() == 2 && events[0].status == kNoteOn && events[1].status == 0x80;
    }

    // Zero until the first Merge, so Changed() means nothing before one has run.
    ParamImage before{};
};

// ---- The address map ----------------------------------------------------------

TEST(XgAddressMap, AddressesLandOnTheirImageBytesWithTheLargestCounts) {
    // The largest count belongs to the range an address lies in, not to what is left after the
    // address. Offset 9 still has 14, since its range is bytes 7 to 20. An effect block index or
    // the EQ flag is expected just at the address where a type starts; -1 means no effect type
    // there.
    struct Row {
        int ah, am, al;
        std::size_t offset, maxCount;
        int effectBlock;
        bool eqType;
    };
    // The offsets follow from the block sizes. A part takes 41 + 63 = 104 bytes from 132 on, so 08
    // 03 0B is 132 + 3 * 104 + 11 = 455, and 08 03 30 opens the second range at byte 41, which
    // gives 485. A drum setup has 79 keys of 16 bytes, 1264 in all, so setup 2 starts at 3600 +
    // 1264 = 4864 and key 24h (36) lies (36 - 13) * 16 = 368 further on.
    const Row rows[] = {
        {0x00, 0x00, 0x00, 0, 7, -1, false},
        {0x00, 0x00, 0x06, 6, 7, -1, false},
        {0x02, 0x01, 0x00, 7, 14, 0, false},
        {0x02, 0x01, 0x02, 9, 14, -1, false},
        {0x02, 0x01, 0x10, 21, 6, -1, false},
        {0x02, 0x01, 0x20, 27, 15, 1, false},
        {0x02, 0x01, 0x2E, 41, 15, -1, false},
        {0x02, 0x01, 0x30, 42, 6, -1, false},
        {0x02, 0x01, 0x40, 48, 33, 2, false},
        {0x02, 0x01, 0x60, 80, 33, -1, false},
        {0x02, 0x01, 0x70, 81, 6, -1, false},
        {0x02, 0x01, 0x75, 86, 6, -1, false},
        {0x02, 0x40, 0x00, 87, 21, -1, true},
        {0x02, 0x40, 0x14, 107, 21, -1, false},
        {0x03, 0x00, 0x00, 108, 18, 3, false},
        {0x03, 0x00, 0x11, 125, 18, -1, false},
        {0x03, 0x00, 0x20, 126, 6, -1, false},
        {0x03, 0x00, 0x25, 131, 6, -1, false},
        {0x08, 0x00, 0x00, 132, 41, -1, false},
        {0x08, 0x03, 0x0B, 455, 41, -1, false},
        {0x08, 0x03, 0x30, 485, 63, -1, false},
        {0x08, 0x1F, 0x6E, 3459, 63, -1, false},
        {0x10, 0x00, 0x00, 3460, 21, -1, false},
        {0x10, 0x01, 0x30, 3551, 49, -1, false},
        {0x10, 0x01, 0x60, 3599, 49, -1, false},
        {0x30, 0x0D, 0x00, 3600, 16, -1, false},
        {0x31, 0x24, 0x05, 4864 + 368 + 5, 16, -1, false},
        {0x33, 0x5B, 0x0F, 8655, 16, -1, false},
    };
    for (const auto& r : rows) {
        const auto area = MapXgAddress(static_cast<uint8_t>(r.ah), static_cast<uint8_t>(r.am),
                                       static_cast<uint8_t>(r.al));
        // Has to be an ASSERT: the lines below dereference the optional, which must not happen
        // when it is empty. A failure here ends the test and leaves the remaining rows unchecked.
        ASSERT_TRUE(area.has_value()) << std::hex << r.ah << " " << r.am << " " << r.al;
        EXPECT_EQ(area->offset, r.offset) << std::hex << r.ah << " " << r.am << " " << r.al;
        EXPECT_EQ(area->maxCount, r.maxCount) << std::hex << r.ah << " " << r.am << " " << r.al;
        EXPECT_EQ(area->effectBlock, r.effectBlock) << std::hex << r.al;
        EXPECT_EQ(area->eqType, r.eqType) << std::hex << r.al;
    }
}

TEST(XgAddressMap, AddressesOutsideTheMapLandNowhere) {
    // Many of these lie just past an edge of the map: 00 00 07 follows the last system byte, 30 0C
    // and 30 5C are keys 12 and 92 around the range 13 to 91, and 30 0D 10 is a seventeenth byte
    // of a key.
    const int none[][3] = {{0x00, 0x00, 0x07}, {0x00, 0x01, 0x00}, {0x01, 0x00, 0x00},
                           {0x02, 0x00, 0x00}, {0x02, 0x01, 0x76}, {0x02, 0x40, 0x15},
                           {0x03, 0x00, 0x26}, {0x03, 0x01, 0x00}, {0x08, 0x20, 0x00},
                           {0x08, 0x00, 0x6F}, {0x10, 0x02, 0x00}, {0x10, 0x00, 0x61},
                           {0x30, 0x0C, 0x00}, {0x30, 0x5C, 0x00}, {0x30, 0x0D, 0x10},
                           {0x34, 0x0D, 0x00}, {0x11, 0x00, 0x00}, {0x7F, 0x7F, 0x7F}};
    for (const auto& a : none)
        EXPECT_FALSE(MapXgAddress(static_cast<uint8_t>(a[0]), static_cast<uint8_t>(a[1]),
                                  static_cast<uint8_t>(a[2])))
            << std::hex << a[0] << " " << a[1] << " " << a[2];
}

// ---- XG system exclusive --------------------------------------------------------

// A bulk dump of `count` values (all `value`) at an address, with its checksum.
SmfBytes BulkDump(int ah, int am, int al, int count, int value, int claimedCount = -1) {
    // A claimed count that differs from the real one makes a dump whose length field is false. The
    // default of -1 claims the real count.
    const int claimed = claimedCount < 0 ? count : claimedCount;
    // The values start at index 8, after three ID bytes, two count bytes and three address bytes.
    // The count is split by 256, so a claim of 266 becomes the bytes 1 and 10.
    SmfBytes m{0x43,
               0x00,
               0x4C,
               static_cast<uint8_t>(claimed / 256),
               static_cast<uint8_t>(claimed % 256),
               static_cast<uint8_t>(ah),
               static_cast<uint8_t>(am),
               static_cast<uint8_t>(al)};
    // The sum starts at the count bytes and leaves out 43 00 4C. It uses the claimed count, so a
    // dump with a false count still has a matching checksum and cannot be refused for its checksum
    // instead.
    int sum = m[3] + m[4] + ah + am + al;
    for (int i = 0; i < count; ++i) {
        m.push_back(static_cast<uint8_t>(value));
        sum += value;
    }
    // Brings the sum up to a multiple of 128. Fourteen values of 2 at 02 01 00 add up to 14 + 3 +
    // 28 = 45, which gives 83. The outer remainder turns 128 into 0 when the sum is already a
    // multiple, keeping the byte below 80h.
    m.push_back(static_cast<uint8_t>((128 - sum % 128) % 128));
    m.push_back(0xF7);
    return m;
}

TEST_F(MergeTest, ParameterChangeWritesPart3Volume) {
    core.WorkImage()[img::Part(3) + 11] = 50; // 100 is its default
    // Address 08 03 0B is byte 11 of the part with index 3, and 64h is 100, so the preset 50 has
    // to change.
    MergeSetup({SysExEv(0, {0x43, 0x10, 0x4C, 0x08, 0x03, 0x0B, 0x64, 0xF7})});
    EXPECT_EQ(Changed(), (std::vector<std::size_t>{img::Part(3) + 11}));
    EXPECT_EQ(PartByte(3, 11), 100);
    EXPECT_TRUE(OnlyTheNotesKept());
}

TEST_F(MergeTest, BulkDumpOf41BytesFillsThePartsFirstRangeAnd42IsIgnored) {
    // Part 6's first range as it stands, with volume and pan 22h.
    std::vector<uint8_t> run(core.WorkImage().begin() + img::Part(5),
                             core.WorkImage().begin() + img::Part(5) + 41);
    run[11] = 0x22;
    run[14] = 0x22;
    // Built with zeros to get the header and the length; the copy then lays the real values over
    // them from index 8.
    SmfBytes dump = BulkDump(0x08, 0x05, 0x00, 41, 0);
    std::copy(run.begin(), run.end(), dump.begin() + 8);
    int sum = 0;
    // The checksum made for the zeros no longer fits, so it is worked out again over the count,
    // address and values, stopping before the checksum byte and F7.
    for (std::size_t i = 3; i < dump.size() - 2; ++i) sum += dump[i];
    dump[dump.size() - 2] = static_cast<uint8_t>((128 - sum % 128) % 128);
    MergeSetup({SysExEv(0, dump)});
    // All 41 bytes are sent, but 39 of them carry what the part already held, so just the volume
    // and pan show up as different.
    EXPECT_EQ(Changed(), (std::vector<std::size_t>{img::Part(5) + 11, img::Part(5) + 14}));
    for (std::size_t k = 0; k <= 40; ++k) EXPECT_EQ(PartByte(5, k), run[k]) << k;
    EXPECT_TRUE(OnlyTheNotesKept());

    MergeSetup({SysExEv(0, BulkDump(0x08, 0x05, 0x00, 42, 0x22))});
    EXPECT_TRUE(Changed().empty());
    EXPECT_TRUE(OnlyTheNotesKept()) << "ignored, but taken out of the song";

    // 22h in every byte puts values out of their ranges (Mono/Poly Mode,
    // Part Mode): the whole dump is refused.
    MergeSetup({SysExEv(0, BulkDump(0x08, 0x05, 0x00, 41, 0x22))});
    EXPECT_TRUE(Changed().empty());
    EXPECT_TRUE(OnlyTheNotesKept());
}

TEST_F(MergeTest, MessagesThatWouldLeaveTheirAreaWriteNothing) {
    // The dump at 28h starts on byte 40, the last of a part's first range. Byte 41 is its direct
    // neighbour in the image, yet the message is refused, because the limit is the address range
    // and not the image layout.
    const std::vector<SmfBytes> cases{
        // the last byte of part 32, then one more
        SysExEv(0, {0x43, 0x10, 0x4C, 0x08, 0x1F, 0x6E, 0x01, 0x02, 0xF7}),
        // key 91 of drum setup 4, byte 15, then one more
        SysExEv(0, {0x43, 0x10, 0x4C, 0x33, 0x5B, 0x0F, 0x01, 0x02, 0xF7}),
        // past the first range of a part into its second
        SysExEv(0, BulkDump(0x08, 0x02, 0x28, 2, 0x11)),
        // the unused reverb addresses 0E and 0F
        SysExEv(0, {0x43, 0x10, 0x4C, 0x02, 0x01, 0x0E, 0x01, 0xF7}),
        // a dump claiming more bytes than it carries
        SysExEv(0, BulkDump(0x08, 0x02, 0x00, 10, 0x11, 12)),
        // a count high byte makes it 256 + 10
        SysExEv(0, BulkDump(0x08, 0x02, 0x00, 10, 0x11, 266)),
        // frames too short for an address
        SysExEv(0, {0x43, 0x10, 0x4C, 0x08, 0x02, 0xF7}),
        SysExEv(0, {0x43, 0x00, 0x4C, 0x00, 0x01, 0x08, 0x02, 0xF7}),
    };
    // No reset is needed between cases, since a refused message leaves the image as it was. Each
    // case also checks that the refused message is gone from the song.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        MergeSetup({cases[i]});
        EXPECT_TRUE(Changed().empty()) << i;
        EXPECT_TRUE(OnlyTheNotesKept()) << i;
    }
}

TEST_F(MergeTest, AnyDeviceNumberIsAccepted) {
    // The device number is the low half of the second byte, 0Fh here where the other parameter
    // changes in these tests use 0. Address 00 00 04 is image byte 4.
    MergeSetup({SysExEv(0, {0x43, 0x1F, 0x4C, 0x00, 0x00, 0x04, 0x33, 0xF7})});
    EXPECT_EQ(core.WorkImage()[4], 0x33);
}

TEST_F(MergeTest, OtherSystemExclusiveIsTakenOutAndChangesNothing) {
    MergeSetup({
        // GS reset
        SysExEv(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}),
        // GM System On
        SysExEv(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7}),
        // Yamaha, another model (the sound card's 49h)
        SysExEv(0, {0x43, 0x10, 0x49, 0x01, 0x00, 0x00, 0x01, 0xF7}),
        // XG, at an address outside the image
        SysExEv(0, {0x43, 0x10, 0x4C, 0x01, 0x00, 0x00, 0x01, 0xF7}),
    });
    EXPECT_TRUE(Changed().empty());
    EXPECT_TRUE(OnlyTheNotesKept());
}

TEST_F(MergeTest, AnEffectTypeLoadsItsDefaultsBeforeTheMessagesOwnValues) {
    // Reverb type ROOM 1 (02 00) alone: the type and its default parameters.
    EditorCore expected;
    // The reference image is built by hand: the defaults of the type first, then the two type
    // bytes. Comparing whole images also catches a stray write outside the reverb block.
    expected.LoadTypeDefaults(FX_REVERB, 0x0200);
    expected.WorkImage()[7] = 0x02;
    expected.WorkImage()[8] = 0x00;
    MergeSetup({SysExEv(0, {0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x02, 0x00, 0xF7})});
    EXPECT_EQ(core.WorkImage(), expected.WorkImage());

    // A reverb dump with the type: its own parameters win over the defaults.
    MergeSetup({SysExEv(0, BulkDump(0x02, 0x01, 0x00, 14, 0x02))});
    for (std::size_t k = 7; k <= 20; ++k) EXPECT_EQ(core.WorkImage()[k], 0x02) << k;
    EditorCore reference;
    reference.LoadTypeDefaults(FX_REVERB, 0x0202);
    for (std::size_t k = 21; k <= 26; ++k)
        EXPECT_EQ(core.WorkImage()[k], reference.WorkImage()[k]) << "parameters 11-16, " << k;
}

TEST_F(MergeTest, AnEqTypeLoadsItsPresets) {
    MergeSetup({SysExEv(0, {0x43, 0x10, 0x4C, 0x02, 0x40, 0x00, 0x03, 0xF7})});
    EXPECT_EQ(core.WorkImage()[87], 3);
    const auto rock = EqPreset(3);
    // The type is byte 87 and its 20 preset values follow at 88 to 107, which together make up the
    // 21-byte EQ range.
    for (std::size_t k = 0; k < 20; ++k) EXPECT_EQ(core.WorkImage()[88 + k], rock[k]) << k;
}

// ---- Channel messages -------------------------------------------------------------

TEST_F(MergeTest, ControllersWriteTheirPartBytes) {
    struct Row {
        int controller, value;
        std::size_t offset;
        int stored;
    };
    // Two controllers are converted on the way. Pan 0 is stored as 1, the lowest value expected
    // here, and controller 65 becomes a switch: 64 and above give 1, 63 gives 0.
    const Row rows[] = {
        {5, 33, 97, 33},  {7, 90, 11, 90},  {10, 20, 14, 20}, {10, 0, 14, 1},   {32, 3, 2, 3},
        {65, 127, 96, 1}, {65, 64, 96, 1},  {65, 63, 96, 0},  {71, 80, 25, 80}, {72, 81, 28, 81},
        {73, 82, 26, 82}, {74, 83, 24, 83}, {91, 84, 19, 84}, {93, 85, 18, 85}, {94, 86, 20, 86},
    };
    for (const auto& r : rows) {
        // Drops the byte written for the row before, so that each row starts from the same image.
        core.ResetEditor();
        // Part 2 leaves the value it would get, so the write is seen.
        core.WorkImage()[img::Part(2) + r.offset] = 77;
        // Status B2 reaches this part through its receive channel. The single changed offset
        // expected below also shows that no other part took the message.
        SetReceiveChannel(2, 2);
        MergeSetup({Ev(0, {0xB2, r.controller, r.value})});
        EXPECT_EQ(Changed(), (std::vector<std::size_t>{img::Part(2) + r.offset}))
            << "controller " << r.controller;
        EXPECT_EQ(PartByte(2, r.offset), r.stored) << "controller " << r.controller;
        EXPECT_TRUE(OnlyTheNotesKept()) << r.controller;
    }
}

TEST_F(MergeTest, EveryPartOfTheModelOnTheChannelIsATarget) {
    SetReceiveChannel(4, 0);
    SetReceiveChannel(20, 0); // a part of 17-32 set to a port A channel
    MergeSetup({Ev(0, {0xB0, 7, 55})});
    EXPECT_EQ(PartByte(0, 11), 55);
    EXPECT_EQ(PartByte(4, 11), 55);
    EXPECT_EQ(PartByte(20, 11), 55);
    EXPECT_NE(PartByte(16, 11), 55); // receives B1, not A1
    // Three changes for three targets: nothing else in the image may move.
    EXPECT_EQ(Changed().size(), 3u);
}

// A format 1 file whose first track says port B and whose second says
// nothing (port A): the same channel on both.
SmfBytes TwoPortFile() {
    // Both tracks use status B0, so only the port tells their channels apart. The note waits until
    // tick 1, which puts it after the setup of both tracks at tick 0, whichever track is merged
    // first.
    return SmfBuilder(1, 96)
        .Track({MetaEv(0, 0x21, {1}), Ev(0, {0xB0, 7, 55}), Ev(0, {0xC0, 12}),
                Ev(0, {0xB0, 101, 0}), Ev(0, {0xB0, 100, 0}), Ev(0, {0xB0, 6, 8})})
        .Track({Ev(0, {0xB0, 7, 66}), Ev(1, {kNoteOn, 60, 100}), Ev(96, {0x80, 60, 0})})
        .Build();
}

TEST_F(MergeTest, PortMetaPutsATracksChannelsOnPortB) {
    const MergeResult r = Merge(TwoPortFile());
    ASSERT_TRUE(r.read);
    EXPECT_EQ(PartByte(16, 11), 55); // part 17 receives B1
    EXPECT_EQ(PartByte(16, part::kProgram), 12);
    EXPECT_EQ(PartByte(16, 35), 64 + 8); // its own RPN state: bend range +8
    EXPECT_EQ(PartByte(0, 11), 66);      // A1 from the other track
    // The parameter number and data entry on port B must not reach the part on the same channel of
    // port A.
    EXPECT_EQ(PartByte(0, 35), before[img::Part(0) + 35]);
    // Volume, program and bend range of part 17, and the volume of part 1.
    EXPECT_EQ(Changed().size(), 4u);
    EXPECT_TRUE(OnlyTheNotesKept()); // the port event is taken out with the setup
}

TEST_F(MergeTest, PortBChannelsStayInTheSongOnASixteenPartModel) {
    core.State().synthFamily = FAMILY_SMALL;
    core.State().synthModel = MODEL_DB50;
    SetReceiveChannel(0, 0);
    const MergeResult r = Merge(TwoPortFile());
    ASSERT_TRUE(r.read);
    // The 66 from the second track still reaches part 1; the messages for port B find no part on
    // this model.
    EXPECT_EQ(Changed(), (std::vector<std::size_t>{img::Part(0) + 11}));
    const auto events = Kept();
    ASSERT_EQ(events.size(), 7u); // port B's five messages, then the notes
    // The word holds the status in its lowest byte and the data bytes above it: 0x3707B0 is B0 07
    // 37, controller 7 with 37h = 55.
    EXPECT_EQ(events[0].word, 0x3707B0u);
    EXPECT_EQ(events[5].status, kNoteOn);
}

TEST_F(MergeTest, ExpressionIsTakenOutAndOtherControllersStay) {
    MergeSetup({Ev(0, {0xB0, 11, 90}), Ev(0, {0xB0, 1, 20}), Ev(0, {0xB0, 64, 127})});
    EXPECT_TRUE(Changed().empty());
    const auto events = Kept();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].word, 0x1401B0u); // modulation
    EXPECT_EQ(events[1].word, 0x7F40B0u); // sustain
}

TEST_F(MergeTest, BankSelectMsbAndProgramMakeDrumParts) {
    // Two parts now share channel 10, so a drum bank has to hand out two different drum setups.
    SetReceiveChannel(3, 9); // part 10 receives channel 10 already
    MergeSetup({Ev(0, {0xB9, 0, 127}), Ev(0, {0xC9, 0})});
    // Part modes 2, 3 and 4 stand for drum setups 1, 2 and 3. Part 10 stays on setup 1 and part 4
    // is given setup 2.
    EXPECT_EQ(PartByte(9, part::kPartMode), 2);
    EXPECT_EQ(PartByte(9, part::kBankMsb), 127);
    EXPECT_EQ(PartByte(9, part::kProgram), 0);
    EXPECT_EQ(PartByte(3, part::kPartMode), 3);
    EXPECT_EQ(PartByte(3, part::kBankMsb), 127);
    EXPECT_TRUE(OnlyTheNotesKept());

    // A normal bank back to normal mode; a program reaches only its channel.
    MergeSetup({Ev(0, {0xB9, 0, 125}), Ev(0, {0xC3, 17})});
    EXPECT_EQ(PartByte(9, part::kPartMode), 0);
    EXPECT_EQ(PartByte(3, part::kPartMode), 0);
    EXPECT_EQ(PartByte(3, part::kProgram), 0) << "part 4 is on channel 10 now";
}

TEST_F(MergeTest, DataEntryFollowsTheChannelsParameterNumber) {
    // Each row sends the number's two halves and then a data entry. The flag says whether the data
    // entry leaves the song, which can be so even when nothing is written, as with RPN 0/1.
    struct Row {
        int numberMsbCc, msb, numberLsbCc, lsb, value;
        int offset; // -1: nothing written
        int stored;
        bool consumed;
    };
    const Row rows[] = {
        {101, 0, 100, 0, 12, 35, 76, true},     // RPN 0/0 pitch bend range, + 64
        {101, 0, 100, 1, 12, -1, 0, true},      // other RPNs: taken out unused
        {99, 1, 98, 8, 80, 21, 80, true},       // vibrato rate
        {99, 1, 98, 9, 81, 22, 81, true},       // vibrato depth
        {99, 1, 98, 10, 82, 23, 82, true},      // vibrato delay
        {99, 1, 98, 32, 83, 24, 83, true},      // cutoff
        {99, 1, 98, 33, 84, 25, 84, true},      // resonance
        {99, 1, 98, 99, 85, 26, 85, true},      // attack
        {99, 1, 98, 100, 86, 27, 86, true},     // decay
        {99, 1, 98, 102, 87, 28, 87, true},     // release
        {99, 1, 98, 11, 88, -1, 0, false},      // no such NRPN
        {101, 127, 100, 127, 40, -1, 0, false}, // RPN null
        {99, 5, 98, 0, 40, -1, 0, false},       // unknown MSB
    };
    for (const auto& r : rows) {
        core.ResetEditor();
        MergeSetup({Ev(0, {0xB0, r.numberMsbCc, r.msb}), Ev(0, {0xB0, r.numberLsbCc, r.lsb}),
                    Ev(0, {0xB0, 6, r.value})});
        const auto changed = Changed();
        if (r.offset < 0) {
            EXPECT_TRUE(changed.empty()) << r.msb << "/" << r.lsb;
        } else {
            // The negative offsets were handled in the branch above, so the conversion gets a real
            // part byte here. Pitch bend range stores 12 + 64 = 76 at byte 35.
            EXPECT_EQ(changed, (std::vector<std::size_t>{img::Part(0) + Z(r.offset)}))
                << r.msb << "/" << r.lsb;
            EXPECT_EQ(PartByte(0, Z(r.offset)), r.stored) << r.msb << "/" << r.lsb;
        }
        // The controllers that set the number are taken out in all rows, known number or not. A
        // third event is therefore the data entry left in front of the two notes.
        EXPECT_EQ(Kept().size(), r.consumed ? 2u : 3u) << r.msb << "/" << r.lsb;
    }
}

TEST_F(MergeTest, Nrpn1_8WritesEveryPartOnTheChannelAndALaterDataEntryAgain) {
    SetReceiveChannel(6, 0);
    MergeSetup({Ev(0, {0xB0, 99, 1}), Ev(0, {0xB0, 98, 8}), Ev(0, {0xB0, 6, 80})});
    EXPECT_EQ(PartByte(0, 21), 80);
    EXPECT_EQ(PartByte(6, 21), 80);

    // The second data entry comes without a new number: the one set before stays in force, and the
    // later value wins.
    MergeSetup(
        {Ev(0, {0xB0, 99, 1}), Ev(0, {0xB0, 98, 8}), Ev(0, {0xB0, 6, 80}), Ev(0, {0xB0, 6, 90})});
    EXPECT_EQ(PartByte(0, 21), 90);
    EXPECT_EQ(PartByte(6, 21), 90);
}

TEST_F(MergeTest, DataEntryWithoutAParameterNumberStays) {
    MergeSetup({Ev(0, {0xB0, 6, 70})});
    EXPECT_TRUE(Changed().empty());
    EXPECT_EQ(Kept().size(), 3u);
    // Numbers are kept per channel: channel 1's do not serve channel 0.
    MergeSetup({Ev(0, {0xB1, 99, 1}), Ev(0, {0xB1, 98, 8}), Ev(0, {0xB0, 6, 70})});
    EXPECT_TRUE(Changed().empty());
}

TEST_F(MergeTest, DrumDataEntryWritesTheKeyOfTheDrumSetupsOfTheTargets) {
    struct Row {
        int msb;
        int keyByte; // -1: the entry stays in the song
    };
    // The byte within the key is the MSB minus 9 for 20 to 23 and the MSB minus 24 from 24 on. MSB
    // 27 would be byte 3, which has no such message.
    const Row rows[] = {{20, 11}, {21, 12}, {22, 13}, {23, 14}, {24, 0}, {25, 1},
                        {26, 2},  {27, -1}, {28, 4},  {29, 5},  {30, 6}, {31, 7}};
    constexpr int kKey = 50;
    for (const auto& r : rows) {
        core.ResetEditor();
        // Part 10 on drum setup 1 (its default), part 4 on drum setup 3, part 6 normal.
        SetReceiveChannel(3, 9);
        core.WorkImage()[img::Part(3) + part::kPartMode] = 4;
        // A third part on the channel, but not a drum part: it must neither change itself nor add
        // a drum setup to the expected offsets.
        SetReceiveChannel(5, 9);
        MergeSetup({Ev(0, {0xB9, 99, r.msb}), Ev(0, {0xB9, 98, kKey}), Ev(0, {0xB9, 6, 33})});
        if (r.keyByte < 0) {
            EXPECT_TRUE(Changed().empty()) << r.msb;
            EXPECT_EQ(Kept().size(), 3u) << r.msb;
            continue;
        }
        // The LSB names the key. For key 50 and MSB 20 this is (50 - 13) * 16 + 11 = 603 within
        // each setup.
        const std::size_t d = (kKey - 13) * 16 + Z(r.keyByte);
        std::vector<std::size_t> expected{img::DrumSetup(0) + d, img::DrumSetup(2) + d};
        // A byte that already held 33 does not show as changed.
        std::erase_if(expected, [&](std::size_t o) { return before[o] == 33; });
        EXPECT_EQ(Changed(), expected) << r.msb;
        // Needed besides the comparison of changes, because a byte dropped from the expected list
        // for already holding 33 is checked nowhere else.
        EXPECT_EQ(core.WorkImage()[img::DrumSetup(0) + d], 33) << r.msb;
        EXPECT_EQ(core.WorkImage()[img::DrumSetup(2) + d], 33) << r.msb;
        EXPECT_TRUE(OnlyTheNotesKept()) << r.msb;
    }
}

TEST_F(MergeTest, DrumDataEntryOutsideTheKeysWritesNothing) {
    // Pitch coarse of key 13 is byte 0 of the setup, which is not written;
    // keys outside 13..91 have no bytes.
    for (int key : {13, 12, 92, 126}) {
        core.ResetEditor();
        // Key 92 would work out as (92 - 13) * 16 = 1264, the first byte of the next drum setup,
        // and key 12 as 16 bytes before the setup. The key range has to be checked before the
        // offset is used.
        MergeSetup({Ev(0, {0xB9, 99, 24}), Ev(0, {0xB9, 98, key}), Ev(0, {0xB9, 6, 33})});
        EXPECT_TRUE(Changed().empty()) << key;
        EXPECT_TRUE(OnlyTheNotesKept()) << key;
    }
    MergeSetup({Ev(0, {0xB9, 99, 25}), Ev(0, {0xB9, 98, 13}), Ev(0, {0xB9, 6, 33})});
    EXPECT_EQ(Changed(), (std::vector<std::size_t>{img::DrumSetup(0) + 1})) << "pitch fine, key 13";
}

// ---- The walk -----------------------------------------------------------------------

TEST_F(MergeTest, TheWalkStopsAtTheFirstNote) {
    // Set to an odd value so that the 120 expected at the end shows the merge replaced it.
    settings.tempo = 97.0;
    const SmfBytes file = SmfBuilder(0, 96)
                              .Track({Ev(0, {kNoteOn, 60, 100}), Ev(0, {0xB0, 7, 10}),
                                      MetaEv(0, 0x51, {0x07, 0xA1, 0x20}), Ev(96, {0x80, 60, 0})})
                              .Build();
    const MergeResult r = Merge(file);
    EXPECT_TRUE(r.read);
    EXPECT_TRUE(r.songKept);
    EXPECT_TRUE(Changed().empty());
    // The controller and the tempo event share tick 0 with the note but come after it, so they
    // stay in the song like the two notes.
    EXPECT_EQ(Kept().size(), 4u);
    EXPECT_DOUBLE_EQ(settings.tempo, 120.0) << "the reader's tempo";
}

TEST_F(MergeTest, PitchBendAndOtherMessagesBeforeTheFirstNoteStay) {
    MergeSetup({Ev(0, {0xE0, 0, 0x40}), Ev(0, {0xD0, 5}), Ev(0, {0xA0, 60, 5}),
                MetaEv(0, 0x01, {'h', 'i'})});
    EXPECT_TRUE(Changed().empty());
    const auto events = Kept();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].status, 0xE0);
    EXPECT_EQ(events[1].status, 0xD0);
    EXPECT_EQ(events[2].status, 0xA0);
    // For a meta event the status field holds the meta type, here 01 for text.
    EXPECT_EQ(events[3].status, 0x01);
}

TEST_F(MergeTest, HeaderMetaEventsAreKeptAsCopies) {
    MergeSetup({MetaEv(0, 0x03, {'S', 'e', 't'}), MetaEv(0, 0x02, {'(', 'c', ')'}),
                MetaEv(0, 0x54, {1, 2, 3, 4, 5}), MetaEv(0, 0x58, {3, 2, 24, 8}),
                MetaEv(0, 0x59, {0xFE, 1}), MetaEv(0, 0x06, {'m'}),
                MetaEv(0, 0x51, {0x09, 0x27, 0xC0})});
    // All seven meta events leave the song, including the track name and the marker. The ones
    // checked below live on in the kept copies or the settings.
    EXPECT_TRUE(OnlyTheNotesKept());
    EXPECT_EQ(test::Bytes(kept.copyright.View().begin(), kept.copyright.View().end()),
              (test::Bytes{'(', 'c', ')'}));
    EXPECT_EQ(test::Bytes(kept.smpteOffset.View().begin(), kept.smpteOffset.View().end()),
              (test::Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(test::Bytes(kept.timeSignature.View().begin(), kept.timeSignature.View().end()),
              (test::Bytes{3, 2, 24, 8}));
    EXPECT_EQ(test::Bytes(kept.keySignature.View().begin(), kept.keySignature.View().end()),
              (test::Bytes{0xFE, 1}));
    EXPECT_DOUBLE_EQ(settings.tempo, 100.0); // 600000 microseconds per quarter
    EXPECT_EQ(settings.division, 96);
    EXPECT_EQ(settings.format, 0);
    EXPECT_EQ(kept.fileTrackCount, 1);
}

TEST_F(MergeTest, ShortHeaderEventsAndAZeroTempoAreTakenOutUnkept) {
    settings.tempo = 97.0;
    // Each of the first three is shorter than the full event, which has 5, 4 and 2 data bytes. A
    // tempo of zero cannot be turned into beats per minute, so the reader's 120 remains.
    MergeSetup({MetaEv(0, 0x54, {1, 2, 3}), MetaEv(0, 0x58, {3, 2}), MetaEv(0, 0x59, {1}),
                MetaEv(0, 0x51, {0, 0, 0})});
    EXPECT_TRUE(OnlyTheNotesKept());
    EXPECT_FALSE(kept.smpteOffset.Kept());
    EXPECT_FALSE(kept.timeSignature.Kept());
    EXPECT_FALSE(kept.keySignature.Kept());
    EXPECT_DOUBLE_EQ(settings.tempo, 120.0);
}

TEST_F(MergeTest, ClearMidiForgetsTheSongAndTheCopies) {
    MergeSetup({MetaEv(0, 0x58, {3, 3, 24, 8}), MetaEv(0, 0x02, {'x'})});
    // Without a song to begin with, the checks after ClearMidi would pass even if it did nothing.
    ASSERT_FALSE(list.keptSong.Empty());
    ClearMidi(Files());
    EXPECT_TRUE(list.keptSong.Empty());
    EXPECT_EQ(list.keptSong.pools, nullptr);
    EXPECT_FALSE(kept.copyright.Kept());
    EXPECT_FALSE(kept.timeSignature.Kept());
    // Forgetting the time signature puts the default bytes back, so a reader of the field still
    // finds a usable value.
    EXPECT_EQ(kept.timeSignature.bytes, kDefaultTimeSignature);
}

TEST_F(MergeTest, ASongOfFewerThanTwoEventsIsNotKept) {
    // The controller is consumed, which leaves a single note on: the count that matters is taken
    // after the setup is removed.
    const SmfBytes oneNote =
        SmfBuilder(0, 96).Track({Ev(0, {0xB0, 7, 1}), Ev(0, {kNoteOn, 1, 1})}).Build();
    EXPECT_FALSE(Merge(oneNote).songKept);
    EXPECT_TRUE(list.keptSong.Empty());
    // There is no note to stop at, so the walk runs through to the end and leaves nothing to keep.
    const SmfBytes allSetup =
        SmfBuilder(0, 96).Track({Ev(0, {0xB0, 7, 1}), Ev(0, {0xB0, 10, 9})}).Build();
    EXPECT_FALSE(Merge(allSetup).songKept);
    EXPECT_EQ(PartByte(0, 14), 9) << "the last event, consumed, is still merged";
}

TEST_F(MergeTest, AReaderErrorKeepsTheEventsReadAndMergesNothing) {
    SmfBytes file = SetupFile({Ev(0, {0xB0, 7, 1})});
    // The track header still states the full length, so the reader runs out of data.
    file.resize(file.size() - 6); // cut inside the note off
    const MergeResult r = Merge(file);
    EXPECT_FALSE(r.read);
    EXPECT_EQ(fileErrors.messages.size(), 1u);
    // The controller was read before the error, but the setup is not walked after a failed read.
    // It stays in the song instead and makes up the two events needed to keep it.
    EXPECT_TRUE(Changed().empty());
    EXPECT_TRUE(r.songKept);
    EXPECT_EQ(Kept().size(), 2u) << "the controller and the note on";
}

TEST_F(MergeTest, TheChannelMapKeepsTheTrackOfEachChannelsLastMessage) {
    const SmfBytes file = SmfBuilder(1, 96)
                              .Track({MetaEv(0, 0x03, {'a'})})
                              .Track({Ev(0, {0xB2, 7, 1}), Ev(0, {kNoteOn, 1, 1})})
                              .Track({Ev(0, {0xC4, 1}), Ev(10, {0x82, 1, 1})})
                              .Build();
    // A leftover on a channel this file does not use: the map has to be emptied before it is
    // filled.
    list.channelTrackMap[7] = 9; // from an earlier merge
    Merge(file);
    ChannelTrackMap expected = EmptyChannelTrackMap();
    // Tracks count from 0, and the first holds just a name, so the tracks with channel messages
    // are 1 and 2. Channel index 2 has messages in both, and the later one at tick 10 decides.
    expected[0] = 1;
    expected[2] = 2; // the note off on channel 3 came from track 2
    expected[4] = 2;
    EXPECT_EQ(list.channelTrackMap, expected);
    EXPECT_EQ(kept.fileTrackCount, 3);
    EXPECT_EQ(settings.format, 1);
}

// ---- The update at the end -------------------------------------------------------------

TEST_F(MergeTest, WithoutAPortNothingIsSentAndNothingWaited) {
    // Set beforehand so that the cleared flag below is the work of the merge.
    core.SetUnsavedEdits(true);
    MergeSetup({Ev(0, {0xB0, 7, 1})});
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_TRUE(clock.Waits().empty());
    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_EQ(core.FramePath(), "C:\\SONGS\\SETUP.MID");
    EXPECT_TRUE(hooks.Has("mixer"));
    EXPECT_TRUE(hooks.Has("invalidate"));
}

TEST_F(MergeTest, WithPortAOpenTheWholeImageIsSent) {
    ports.a.SetOpen(true);
    MergeSetup({Ev(0, {0xB0, 7, 1})});
    // The refresh's bulk dumps carry the merged volume of part 1.
    bool found = false;
    for (const auto& m : Sent().Messages()) {
        const auto& b = m.bytes;
        // Sent messages start with F0, so the address is at index 6 to 8 and the values begin at
        // 9, one place later than in BulkDump. The last dump that matches decides the result.
        if (b.size() > 8 + 11 && b[0] == 0xF0 && b[6] == 0x08 && b[7] == 0x00 && b[8] == 0x00)
            found = b[9 + 11] == 1;
    }
    EXPECT_TRUE(found);
}

TEST_F(MergeTest, PartsAreDerivedFromTheImageWithoutKitDefaults) {
    // Part 2 becomes a drum part on drum setup 2 playing kit 1 (program 1):
    // setup 2 keeps the bytes it had, although its kit changed.
    core.WorkImage()[img::DrumSetup(1) + 100] = 3;
    SetReceiveChannel(1, 1);
    MergeSetup({Ev(0, {0xB1, 0, 127}), Ev(0, {0xC1, 1})});
    EXPECT_EQ(core.Parts().sel[1].kind, VOICE_DRUM);
    EXPECT_EQ(core.Parts().sel[1].bank, 3);
    // Indexes count from 0: entry 1 is drum setup 2, and its kit is the program number just
    // received.
    EXPECT_EQ(core.State().setupKit[1], 1);
    EXPECT_EQ(core.WorkImage()[img::DrumSetup(1) + 100], 3);
    // The flag is on once the merge is over, although the kit change during it left the marker
    // alone.
    EXPECT_TRUE(core.Parts().fillDrumDefaults);
}

} // namespace
} // namespace ondrix
