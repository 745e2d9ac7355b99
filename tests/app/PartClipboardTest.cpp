// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PartClipboard.h"

#include "support/CoreFixture.h"

namespace ondrix {
namespace {

// Checks copying one part's settings onto another and the text form of a part. The tests change
// the core, take a copy from its work image, paste it, and then look at the image bytes, the
// messages sent and the undo label. The history works on the same core, so an undo has to restore
// the image and send messages again.
class PartClipboardTest : public test::CoreFixture {
  protected:
    EditHistory history{core};
};

TEST_F(PartClipboardTest, PasteKeepsTheReceiveChannelIsOneStepAndSends) {
    core.SetParam(77, kRowVolume, 0);
    core.SetParam(20, kRowPan, 0);
    // Written straight into the image, so this change sends nothing and makes no undo step; the
    // copy reads the image and picks it up anyway.
    core.WorkImage()[img::Part(0) + part::kProgram] = 5;
    const PartCopy copy = CopyPart(core.WorkImage(), 0);
    const ParamImage before = core.WorkImage();
    ClearSent();
    ASSERT_TRUE(PastePart(core, history, copy, 4));
    const ParamImage& w = core.WorkImage();
    EXPECT_EQ(w[img::Part(4) + part::kVolume], 77);
    EXPECT_EQ(w[img::Part(4) + part::kPan], 20);
    EXPECT_EQ(w[img::Part(4) + part::kProgram], 5);
    EXPECT_EQ(w[img::Part(4) + part::kRcvChannel], 4) << "part 5 keeps its own channel";
    EXPECT_FALSE(Sent().Messages().empty());
    // Only the kPartSize bytes of the target part may differ, so a paste that runs into a
    // neighbouring part fails here.
    for (std::size_t o = 0; o < kImageSize; ++o) {
        if (o < img::Part(4) || o >= img::Part(4) + img::kPartSize) {
            ASSERT_EQ(w[o], before[o]) << o;
        }
    }
    EXPECT_EQ(core.Parts().sel[4], core.Parts().sel[0]) << "the part list shows the pasted voice";

    EXPECT_EQ(history.UndoLabel(), "Paste Part 5");
    ClearSent();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_FALSE(Sent().Messages().empty());

    // Asked to, the channel comes along; out of range, nothing.
    ASSERT_TRUE(PastePart(core, history, copy, 4, {.receiveChannel = true}));
    EXPECT_EQ(core.WorkImage()[img::Part(4) + part::kRcvChannel], 0);
    EXPECT_FALSE(PastePart(core, history, copy, kParts));
}

TEST_F(PartClipboardTest, TextFormNamesEveryParameterOfThePart) {
    core.SetParam(77, kRowVolume, 2);
    const std::string text = PartCopyText(core.WorkImage(), 2, 0, MODEL_MU);
    EXPECT_NE(text.find("Part 3 Volume: 77\n"), std::string::npos);
    EXPECT_NE(text.find("Part 3 Program Number: 1 Grand Piano\n"), std::string::npos);
    // Index 2 is printed as part 3, so "Part 4 " would mean the next part leaked in.
    EXPECT_EQ(text.find("Part 4 "), std::string::npos);
    EXPECT_EQ(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), 103u);
}

} // namespace
} // namespace ondrix
