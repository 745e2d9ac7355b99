// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SyxExport.h"

#include "files/FileIo.h"
#include "support/CoreFixture.h"
#include "support/FileUiFakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <random>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

// The messages of a SYX file: each from F0 to F7. Fails the test on bytes
// outside a message.
std::vector<Bytes> SplitMessages(const Bytes& file) {
    std::vector<Bytes> out;
    // The walk moves on through i = end + 1 below. A byte that is not F0 fails the test but does
    // not stop the walk, which goes on after the next F7.
    for (std::size_t i = 0; i < file.size();) {
        EXPECT_EQ(file[i], 0xF0) << "at " << i;
        std::size_t end = i;
        while (end < file.size() && file[end] != 0xF7) ++end;
        // With no F7 left, end is file.size() and end + 1 would lie past the last byte, so the
        // minimum clips the cut. The unfinished tail still counts as a message; i then passes the
        // size and the loop ends.
        out.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(i),
                         file.begin() +
                             static_cast<std::ptrdiff_t>(std::min(end + 1, file.size())));
        i = end + 1;
    }
    return out;
}

// Address bytes (high, mid, low) of a bulk dump.
Bytes Address(const Bytes& m) {
    // The address follows F0 43 0n 4C and the two count bytes, hence offset 6. A parameter change
    // has no count, so this does not fit one. The message must have at least 9 bytes.
    return Bytes(m.begin() + 6, m.begin() + 9);
}

class SyxExportTest : public test::CoreFixture {};

TEST_F(SyxExportTest, WholeSetupIs394MessagesAnd12990BytesForAnyImage) {
    std::mt19937 random(7);
    // The rounds share one core: the image as the fixture leaves it, then 7F throughout, then
    // random bytes that may exceed 7F, then a SetUp call on top of those. The sizes must not
    // depend on what the image holds.
    for (int round = 0; round < 4; ++round) {
        if (round == 1) core.WorkImage().fill(0x7F);
        if (round == 2)
            for (auto& b : core.WorkImage()) b = static_cast<uint8_t>(random());
        if (round == 3) core.SetUp(1, MODEL_LVL1);
        const Bytes file = BuildSyxFile(core, EXPORT_SETUP);
        // The 394 messages carry 11 bytes of framing each, 4334 together, around 8656 bytes of
        // data: 4334 + 8656 = 12990.
        EXPECT_EQ(file.size(), 12990u) << round;
        const auto messages = SplitMessages(file);
        ASSERT_EQ(messages.size(), 394u) << round;
        for (const auto& m : messages) {
            // Length = byte count + 11; every data byte 7-bit.
            ASSERT_GE(m.size(), 11u);
            // The count is split into 7-bit halves, high first: 00 29 hex means 41 data bytes and
            // a message of 52. The 11 others are F0 43 0n 4C, two count bytes, three address
            // bytes, the checksum and F7.
            EXPECT_EQ(m.size(), std::size_t(m[4] * 128 + m[5]) + 11u);
            EXPECT_EQ(Bytes(m.begin(), m.begin() + 4), B({0xF0, 0x43, 0x00, 0x4C}));
            unsigned sum = 0;
            // Starts after the four header bytes and stops before the closing F7, which would fail
            // the 7-bit check.
            for (std::size_t i = 4; i + 1 < m.size(); ++i) {
                EXPECT_LT(m[i], 0x80u);
                sum += m[i];
            }
            EXPECT_EQ(sum % 128, 0u); // count, address, data and checksum
        }
    }
    // Building a file must stay apart from sending: after four builds nothing has gone out, no
    // wait was asked of the clock and no export is left running.
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_TRUE(clock.Waits().empty());
    EXPECT_FALSE(core.ExportRunning());
}

TEST_F(SyxExportTest, WholeSetupOrder) {
    const auto m = SplitMessages(BuildSyxFile(core, EXPORT_SETUP));
    ASSERT_EQ(m.size(), 394u);
    // The indices follow from the block sizes. Ten messages come first, then two for each of 32
    // parts: part p, from 0, is at 10 + 2p and 11 + 2p, so part 31 ends at 73. Four more reach 77,
    // and the drum keys 13 to 91 take 79 per setup: setup k, from 0, starts at 78 + 79k, and 78 +
    // 4 * 79 = 394.
    const std::vector<std::pair<std::size_t, Bytes>> expected{
        {0, B({0x00, 0x00, 0x00})},  {1, B({0x02, 0x01, 0x00})},  {2, B({0x02, 0x01, 0x10})},
        {3, B({0x02, 0x01, 0x20})},  {4, B({0x02, 0x01, 0x30})},  {5, B({0x02, 0x01, 0x40})},
        {6, B({0x02, 0x01, 0x70})},  {7, B({0x03, 0x00, 0x00})},  {8, B({0x03, 0x00, 0x20})},
        {9, B({0x02, 0x40, 0x00})},  {10, B({0x08, 0x00, 0x00})}, {11, B({0x08, 0x00, 0x30})},
        {73, B({0x08, 0x1F, 0x30})}, {74, B({0x10, 0x00, 0x00})}, {75, B({0x10, 0x00, 0x30})},
        {77, B({0x10, 0x01, 0x30})}, {78, B({0x30, 13, 0x00})},   {156, B({0x30, 91, 0x00})},
        {157, B({0x31, 13, 0x00})},  {393, B({0x33, 91, 0x00})},
    };
    for (const auto& [i, address] : expected) EXPECT_EQ(Address(m[i]), address) << i;
}

TEST_F(SyxExportTest, SystemDumpChecksum) {
    // Master tune 00 04 00 00, volume 127, attenuator 0, transpose 64:
    // -(7 + 4 + 127 + 64) mod 128 = 0x36.
    auto& w = core.WorkImage();
    const Bytes system{0x00, 0x04, 0x00, 0x00, 127, 0, 64};
    // The system block is the first seven bytes of the image, and its dump is message 0.
    std::copy(system.begin(), system.end(), w.begin());
    core.State().deviceNumber = 0x13; // the low four bits go into the message
    const auto m = SplitMessages(BuildSyxFile(core, EXPORT_SETUP));
    EXPECT_EQ(m[0], B({0xF0, 0x43, 0x03, 0x4C, 0x00, 0x07, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00,
                       0x7F, 0x00, 0x40, 0x36, 0xF7}));
}

TEST_F(SyxExportTest, PartAndDrumPartKinds) {
    core.State().currentPart = 9; // part 10: drum setup 1 in the default image
    // The part is on a drum setup, yet EXPORT_PART gives just its two dumps: 41 + 11 = 52 bytes
    // and 63 + 11 = 74, together 126.
    const Bytes part = BuildSyxFile(core, EXPORT_PART);
    ASSERT_EQ(part.size(), 126u);
    auto m = SplitMessages(part);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(Address(m[0]), B({0x08, 9, 0x00}));
    EXPECT_EQ(m[0].size(), 52u);
    EXPECT_EQ(Address(m[1]), B({0x08, 9, 0x30}));
    EXPECT_EQ(m[1].size(), 74u);

    // On drum setup 3 the drum dumps follow the part's.
    core.WorkImage()[img::Part(9) + part::kPartMode] = 4;
    const Bytes drum = BuildSyxFile(core, EXPORT_DRUM);
    // The 126 bytes of the part, then 79 keys of 16 + 11 = 27 bytes: 126 + 2133 = 2259.
    ASSERT_EQ(drum.size(), 2259u);
    m = SplitMessages(drum);
    ASSERT_EQ(m.size(), 81u);
    for (int k = 0; k < 79; ++k) {
        EXPECT_EQ(Address(m[static_cast<std::size_t>(2 + k)]), B({0x32, 13 + k, 0x00}));
        EXPECT_EQ(m[static_cast<std::size_t>(2 + k)].size(), 27u);
    }
    // A part on no drum setup has no drum dumps to add; unknown kinds give nothing.
    core.WorkImage()[img::Part(9) + part::kPartMode] = 1;
    EXPECT_EQ(BuildSyxFile(core, EXPORT_DRUM).size(), 126u);
    EXPECT_TRUE(BuildSyxFile(core, 3).empty());
}

TEST_F(SyxExportTest, FileWriteAndItsFailure) {
    test::TempDir dir;
    test::RecordingFileMessages messages;
    const auto path = (dir / "OUT.SYX").string();
    ASSERT_TRUE(WriteSyxFile(core, path, EXPORT_PART, messages));
    // The second build must give the same bytes as the one that was written, so this also needs a
    // build to leave the core's dumps unchanged.
    EXPECT_EQ(ReadWholeFile(path), BuildSyxFile(core, EXPORT_PART));
    EXPECT_TRUE(messages.shown.empty());

    // The directory "missing" was never made in the temporary directory, so the file cannot be
    // opened. The recorder was empty until here, so the one message comes from this call.
    EXPECT_FALSE(WriteSyxFile(core, (dir / "missing/OUT.SYX").string(), EXPORT_SETUP, messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (test::ShownMessage{"Unable to open SYX file for saving",
                                                     "File Error", MessageIcon::Warning}));
}

TEST(SyxFileDialog, TitleFilterAndInitialName) {
    const FileDialogSpec spec = SaveSyxFileDialog("C:\\SONGS.V2\\MIX");
    EXPECT_TRUE(spec.save);
    EXPECT_EQ(spec.title, "Save SYX File");
    EXPECT_EQ(spec.filter, "CakeWalk SYX File (*.SYX)|*.SYX|");
    EXPECT_EQ(spec.defaultExtension, "SYX");
    EXPECT_EQ(spec.filterIndex, 1);
    EXPECT_EQ(spec.initialName, "C:\\SONGS.SYX");
}

} // namespace
} // namespace ondrix
