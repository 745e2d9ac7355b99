// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SynthChange.h"

#include "support/CoreFixture.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::B;

// Plays the dialog's part by choosing a model, and logs the program's steps.
class ScriptedHost final : public SynthChangeHost {
  public:
    // The text is held as a view, not copied, so what the caller passes must outlive the host. The
    // tests pass string literals, which do.
    explicit ScriptedHost(std::string_view choice) : choice_(choice) {}
    void StopPlaybackAndClearMidi() override { steps.push_back("stop"); }
    // Writes the chosen model straight into the live edit state, so by the time ChangeSynth gets
    // control back the old model is already overwritten there. The name must be one that
    // FindSynthByConfig knows, because its result is dereferenced at once.
    void RunSynthDialog(EditState& state) override {
        steps.push_back("dialog");
        ApplySynthChoice(state, *FindSynthByConfig(choice_));
    }
    void CloseMixerDialog() override { steps.push_back("mixer"); }
    void RefillEffectBlocks(int blocks) override {
        steps.push_back("blocks " + std::to_string(blocks));
    }
    void RefillCtrlSources(int sources) override {
        steps.push_back("sources " + std::to_string(sources));
    }
    void SelectFirstPage() override { steps.push_back("page"); }
    // Filled in call order. Some tests compare the whole list and others index into it, so an
    // extra or reordered callback in ChangeSynth shows up here.
    std::vector<std::string> steps;

  private:
    std::string_view choice_;
};

class SynthChangeTest : public test::CoreFixture {
  protected:
    SynthChangeTest() : CoreFixture(1, MODEL_MU) {} // starts on the MU50

    // An edit that the reset must undo and one that it must keep.
    void MakeEdits() {
        core.SetParam(10, kRowMasterVolume, 0); // master volume
        core.WorkImage()[img::kMixer] = 99;    // mixer byte survives resets
        core.WorkImage()[img::kSoundCard] = 5; // restored from the defaults
        core.State().ctrlSource = SRC_AC2;
        // Empties the record of outgoing messages, so the counts in the tests cover ChangeSynth
        // alone and nothing from the edits above.
        ClearSent();
    }
};

// The fixture starts on the MU50, so choosing MU50 is no change. ChangeSynth must return right
// after the dialog: no question, no message, and none of the mixer, block, source or page steps.
TEST_F(SynthChangeTest, SameModelSendsNothingAndKeepsEdits) {
    MakeEdits();
    ScriptedHost host("MU50");
    EXPECT_EQ(ChangeSynth(core, host), SynthChangeResult::Unchanged);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"stop", "dialog"}));
    EXPECT_TRUE(prompt.questions.empty());
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_EQ(core.GetParam(kRowMasterVolume, 0), 10);
}

// The dialog has already put the MU80, a family 0 model, into the state when the question is
// asked. Declining therefore has to put back both the family and the model, and the edits must be
// untouched.
TEST_F(SynthChangeTest, AnsweringNoRestoresThePreviousModel) {
    MakeEdits();
    prompt.answer = false;
    ScriptedHost host("MU80");
    EXPECT_EQ(ChangeSynth(core, host), SynthChangeResult::Declined);
    EXPECT_EQ(prompt.questions,
              std::vector<std::string>{"Synth Will be Reset...Perform Synth Change?"});
    EXPECT_EQ(prompt.titles, std::vector<std::string>{"Warning"});
    EXPECT_EQ(core.State().synthFamily, 1);
    EXPECT_EQ(core.State().synthModel, MODEL_MU);
    EXPECT_EQ(Sent().Size(), 0u);
    EXPECT_EQ(core.GetParam(kRowMasterVolume, 0), 10);
    EXPECT_EQ(host.steps, (std::vector<std::string>{"stop", "dialog"}));
}

// MU50 and DB50 are both family 1, which shows that the question and the reset depend on the model
// changing and not on the family.
TEST_F(SynthChangeTest, YesWithinTheFamilyStillAsksSendsSystemOnAndResets) {
    MakeEdits();
    prompt.answer = true;
    ScriptedHost host("DB50");
    EXPECT_EQ(ChangeSynth(core, host), SynthChangeResult::Changed);
    EXPECT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(core.State().synthModel, MODEL_DB50);
    ASSERT_GE(Sent().Size(), 1u);
    // This is the XG System On message. The low four bits of its third byte, 0x10, carry the
    // device number, here 0.
    EXPECT_EQ(SentBytes(0), B({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));
    EXPECT_EQ(Sent().Size(), 1u); // the reset itself sends nothing
    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_EQ(core.GetParam(kRowMasterVolume, 0), 127);
    EXPECT_EQ(core.WorkImage()[img::kSoundCard], DefaultImage()[img::kSoundCard]);
    EXPECT_EQ(core.WorkImage()[img::kMixer], 99);
    EXPECT_EQ(core.State().ctrlSource, SRC_MW);
    EXPECT_EQ(core.State().effectBlock, FX_REVERB);
    // The panel steps come after the dialog in a fixed order: the mixer closes, the effect blocks
    // and controller sources are refilled, then the first page is selected.
    EXPECT_EQ(host.steps, (std::vector<std::string>{"stop", "dialog", "mixer", "blocks 3",
                                                    "sources 6", "page"}));
}

// Both changes run on the same core, going from family 1 to 0 and back to 1, so the second has to
// undo what the first one set up.
TEST_F(SynthChangeTest, ChangingFamilyReinitialisesForTheNewFamily) {
    prompt.answer = true;
    ScriptedHost toMu80("MU80");
    ASSERT_EQ(ChangeSynth(core, toMu80), SynthChangeResult::Changed);
    // Index 3 is the block refill, after stop, dialog and mixer. Family 0 gets four blocks where
    // family 1 gets three.
    EXPECT_EQ(toMu80.steps[3], "blocks 4");
    // Family 0 keeps the factory element reserve of part 10; family 1 clears it.
    EXPECT_EQ(core.WorkImage()[img::Part(9) + part::kElementReserve], 2);

    ScriptedHost toLevel1("LVL1");
    ASSERT_EQ(ChangeSynth(core, toLevel1), SynthChangeResult::Changed);
    EXPECT_EQ(toLevel1.steps[3], "blocks 3");
    // The LVL1 is family 1 like the DB50, which gets six sources in the test above, so the source
    // count follows the model and not the family.
    EXPECT_EQ(toLevel1.steps[4], "sources 2");
    EXPECT_EQ(core.WorkImage()[img::Part(9) + part::kElementReserve], 0);
}

// Covers the mapping in both directions: from the state to a button, and from a configuration name
// to the state. For family 0 the stored model is ignored, so even MODEL_DB50 gives the MU80
// button.
TEST(SynthChoice, DialogChecksTheButtonOfTheCurrentModel) {
    EditState s;
    s.synthFamily = 0;
    s.synthModel = MODEL_DB50; // family 0 is always the MU80 button
    EXPECT_EQ(CurrentSynthChoice(s).radioId, 20001);
    ApplySynthChoice(s, *FindSynthByConfig("SW60"));
    EXPECT_EQ(s.synthFamily, 1);
    EXPECT_EQ(s.synthModel, MODEL_SW60);
    EXPECT_EQ(CurrentSynthChoice(s).radioId, 20004);
}

} // namespace
} // namespace ondrix
