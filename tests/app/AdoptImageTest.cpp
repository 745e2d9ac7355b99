// SPDX-License-Identifier: GPL-3.0-or-later
// The one path after the image was replaced: per cause, what is read again,
// what the unsaved-edits flag becomes, whether the drum-key edit ends, the
// drum data of the image stays, the mixer reloads and the panel update runs.

#include "model/BindingRows.h"
#include "support/CoreFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

class AdoptImageTest : public test::CoreFixture {
  protected:
    // Part 1 plays drum setup 1 with a drum byte of its own, which a part
    // refresh that fills kit defaults would overwrite (the setup's kit is
    // taken for unknown); the drum-key edit is on and the FREE counter stale.
    void Prepare(bool unsaved) {
        core.WorkImage()[img::Part(0) + part::kPartMode] = 2; // drum setup 1
        core.RefreshParts();
        core.SetParam(1, kRowDrumKeyMode, 0);
        core.WorkImage()[img::DrumSetup(0) + 16 * 23 + 2] = 5; // key 36's level
        core.State().setupKit[0] = -1;
        core.WorkImage()[img::Part(3) + part::kElementReserve] = 7;
        core.State().freeElements = -1;
        core.SetUnsavedEdits(unsaved);
        hooks.lines.clear();
        ClearSent();
    }
    int ExpectedFree() const {
        int reserved = 0;
        for (int p = 0; p < 16; ++p)
            reserved += core.WorkImage()[img::Part(p) + part::kElementReserve];
        return 32 - reserved;
    }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(hooks.lines.begin(), hooks.lines.end(), line));
    }
};

TEST_F(AdoptImageTest, EachCauseDoesWhatItSays) {
    struct Case {
        ImageCause cause;
        bool unsavedAfter; // from a setup with unsaved edits (true) or without (false)
        bool unsavedAfterClean;
        bool drumKeyOff;
        bool drumDataKept;
        bool mixer;
    };
    const Case cases[] = {
        {ImageCause::FileLoad, false, false, true, true, true},
        {ImageCause::Merge, false, false, true, true, true},
        {ImageCause::Syx, true, true, true, true, true},
        {ImageCause::Pull, true, true, true, true, true},
        {ImageCause::Received, true, true, false, true, true},
        {ImageCause::Undo, true, false, false, false, true},
        {ImageCause::Paste, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cause " << static_cast<int>(c.cause));
        for (bool unsaved : {true, false}) {
            Prepare(unsaved);
            core.AdoptImage(c.cause);
            EXPECT_EQ(core.UnsavedEdits(), unsaved ? c.unsavedAfter : c.unsavedAfterClean);
            EXPECT_EQ(core.State().drumKeyMode == 0, c.drumKeyOff);
            EXPECT_EQ(core.WorkImage()[img::DrumSetup(0) + 16 * 23 + 2] == 5, c.drumDataKept);
            EXPECT_EQ(core.State().freeElements, ExpectedFree()) << "FREE recounted";
            EXPECT_EQ(Count("mixer"), c.mixer ? 1 : 0);
            EXPECT_EQ(Count("invalidate"), 1);
            EXPECT_EQ(Count("effects"), 1);
            EXPECT_EQ(Count("eqtype 0"), 1);
            EXPECT_GE(Count("update"), 1);
            EXPECT_EQ(Sent().Size(), 0u) << "nothing sent without sendAll";
        }
    }
}

TEST_F(AdoptImageTest, ResetLeavesAFreshSavedImageOnBandOne) {
    Prepare(true);
    core.State().eqBand = 3;
    core.ResetEditor();
    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_EQ(core.State().drumKeyMode, 0);
    EXPECT_EQ(core.State().eqBand, 0);
    EXPECT_EQ(Count("mixer"), 0); // the reset's own callers reload the mixer
    EXPECT_EQ(Count("invalidate"), 1);
}

TEST_F(AdoptImageTest, SendAllSendsTheWholeImage) {
    Prepare(false);
    core.AdoptImage(ImageCause::FileLoad, false);
    EXPECT_EQ(Sent().Size(), 0u);
    core.AdoptImage(ImageCause::FileLoad, true);
    EXPECT_GT(Sent().Size(), 0u);
}

} // namespace
} // namespace ondrix
