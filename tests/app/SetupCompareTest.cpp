// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SetupCompare.h"

#include "app/EditHistory.h"
#include "support/CoreFixture.h"
#include "support/XgBytes.h"

#include <vector>

namespace ondrix {
namespace {

using test::Bytes;
using test::PartChange;

// Checks switching between the edited setup and the saved one. Edits go through history gestures,
// MarkSaved fixes the state that Enter shows, and Leave brings the edited image back. Both
// directions send only the parameters that differ and leave the history alone.
class SetupCompareTest : public test::CoreFixture {
  protected:
    // The gesture makes the change a single undo step. Mind the order of arguments: SetParam takes
    // the value first.
    void Edit(int row, int part, int value) {
        history.BeginGesture();
        core.SetParam(value, row, part);
        history.EndGesture();
    }

    EditHistory history{core};
    // Declared after history because members are built in this order and destroyed in reverse, so
    // the history outlives its user.
    SetupCompare compare{core, history};
};

TEST_F(SetupCompareTest, SwitchesBetweenEditedAndSavedSendingOnlyTheDifferences) {
    Edit(kRowVolume, 2, 77);
    history.MarkSaved();
    core.SetUnsavedEdits(false);
    Edit(kRowVolume, 2, 50);
    Edit(kRowPan, 4, 20);
    const ParamImage edited = core.WorkImage();

    ClearSent();
    ASSERT_TRUE(compare.Enter());
    EXPECT_TRUE(compare.Active());
    EXPECT_EQ(core.GetParam(kRowVolume, 2), 77);
    EXPECT_EQ(core.GetParam(kRowPan, 4), 64);
    // Pan was never saved with another value, so its saved state is the default 64.
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{PartChange(2, 0x0B, 77), PartChange(4, 0x0E, 64)}));
    EXPECT_TRUE(hooks.Has("invalidate"));

    ClearSent();
    compare.Leave();
    EXPECT_FALSE(compare.Active());
    EXPECT_EQ(core.WorkImage(), edited);
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{PartChange(2, 0x0B, 50), PartChange(4, 0x0E, 20)}));
    EXPECT_TRUE(core.UnsavedEdits());

    // The history is as it was: comparing made no step.
    EXPECT_EQ(history.UndoLabel(), "Part 5 Pan");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(core.GetParam(kRowPan, 4), 64);
}

TEST_F(SetupCompareTest, ComparesWithTheStartWhenNothingWasSavedSinceAndRefusesWithoutASavedState) {
    Edit(kRowVolume, 0, 10);
    // Toggle returns whether comparing is now active: true on entering, false on leaving.
    ASSERT_TRUE(compare.Toggle()) << "the set-up state counts as saved";
    EXPECT_EQ(core.GetParam(kRowVolume, 0), 100);
    EXPECT_FALSE(compare.Toggle());
    EXPECT_EQ(core.GetParam(kRowVolume, 0), 10);

    // Undo past the saved state, then edit: the saved state is out of reach.
    history.MarkSaved();
    ASSERT_TRUE(history.Undo());
    // The saved state, volume 10, was only reachable by redo, and a new edit after an undo drops
    // the redo steps.
    Edit(kRowVolume, 0, 11);
    ClearSent();
    EXPECT_FALSE(compare.Enter());
    EXPECT_FALSE(compare.Active());
    EXPECT_TRUE(Sent().Messages().empty());
    // Not during a drag either.
    history.BeginGesture();
    EXPECT_FALSE(compare.Enter());
    history.EndGesture();
}

TEST_F(SetupCompareTest, EqualSetupsSendNothing) {
    ClearSent();
    // Enter succeeds even with nothing to show, since the starting state counts as saved.
    ASSERT_TRUE(compare.Enter());
    compare.Leave();
    EXPECT_TRUE(SentSysEx().empty());
}

} // namespace
} // namespace ondrix
