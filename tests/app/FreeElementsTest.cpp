// SPDX-License-Identifier: GPL-3.0-or-later
// The FREE counter follows the image whenever the image is replaced: a synth
// change, a file load, a merge (both adopt the image as a file load does), the resets,
// an undo, a pasted part and a parameter change received from the synth.

#include "app/EditHistory.h"
#include "app/PartClipboard.h"
#include "app/SynthChange.h"
#include "files/EditorFiles.h"
#include "files/FileIo.h"
#include "midi/XgReceive.h"
#include "model/BindingRows.h"
#include "support/CoreFixture.h"
#include "support/FileUiFakes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ondrix {
namespace {

class ChooseModel final : public SynthChangeHost {
  public:
    explicit ChooseModel(std::string_view choice) : choice_(choice) {}
    void StopPlaybackAndClearMidi() override {}
    void RunSynthDialog(EditState& state) override {
        ApplySynthChoice(state, *FindSynthByConfig(choice_));
    }
    void CloseMixerDialog() override {}
    void RefillEffectBlocks(int) override {}
    void RefillCtrlSources(int) override {}
    void SelectFirstPage() override {}

  private:
    std::string_view choice_;
};

class FreeElementsTest : public test::CoreFixture {
  protected:
    FreeElementsTest() : CoreFixture(0, MODEL_MU) { prompt.answer = true; } // MU80
    int Free() const { return core.GetParam(kRowFreeElements, 0); }
};

TEST_F(FreeElementsTest, SynthChangeTakesTheNewModelsReserves) {
    ASSERT_EQ(Free(), 8); // 6 + 9 x 2 of 32
    ChooseModel sw60("SW60");
    ASSERT_EQ(ChangeSynth(core, sw60), SynthChangeResult::Changed);
    EXPECT_EQ(Free(), 2); // 15 x 2 of 32
    ChooseModel mu80("MU80");
    ASSERT_EQ(ChangeSynth(core, mu80), SynthChangeResult::Changed);
    EXPECT_EQ(Free(), 8);
}

TEST_F(FreeElementsTest, ResetsUndoAnEditedReserve) {
    core.SetParam(4, kRowElementReserve + 1, 0); // part 2: 2 -> 4
    ASSERT_EQ(Free(), 6);
    EXPECT_TRUE(core.ResetAll());
    EXPECT_EQ(Free(), 8);
    core.SetParam(0, kRowElementReserve + 0, 0); // part 1: 6 -> 0
    ASSERT_EQ(Free(), 14);
    core.SetUnsavedEdits(false);
    EXPECT_TRUE(core.XgReset());
    EXPECT_EQ(Free(), 8);
}

TEST_F(FreeElementsTest, LoadedFileAndMergedImageAreCounted) {
    test::TempDir dir;
    ParamImage file = DefaultImage();
    for (int p = 0; p < 16; ++p) file[img::Part(p) + part::kElementReserve] = 1;
    file[img::Part(16) + part::kElementReserve] = 32; // the other port's pool
    const auto path = (dir / "FULL.XGS").string();
    ASSERT_TRUE(WriteFileAtomic(path, std::span<const uint8_t>(file)));
    test::ScriptedDialogs dialogs;
    test::RecordingFileMessages messages;
    dialogs.answers = {path};
    LoadEditorFile(core, dialogs, messages);
    ASSERT_TRUE(messages.shown.empty());
    EXPECT_EQ(Free(), 16);

    // A merge writes into the image and then updates the editor as a load does.
    core.WorkImage()[img::Part(3) + part::kElementReserve] = 9;
    core.UpdateAfterFileRead(false);
    EXPECT_EQ(Free(), 8);
}

TEST_F(FreeElementsTest, UndoAndRedoOfAReserveAreCounted) {
    EditHistory history(core);
    history.BeginGesture("Reserve");
    core.SetParam(4, kRowElementReserve + 1, 0); // part 2: 2 -> 4
    history.EndGesture();
    ASSERT_EQ(Free(), 6);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Free(), 8);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Free(), 6);
}

TEST_F(FreeElementsTest, APastedPartsReserveIsCounted) {
    EditHistory history(core);
    core.SetParam(4, kRowElementReserve + 1, 0); // part 2: 2 -> 4
    ASSERT_EQ(Free(), 6);
    const PartCopy copy = CopyPart(core.WorkImage(), 1);
    ASSERT_TRUE(PastePart(core, history, copy, 2)); // part 3: 2 -> 4
    EXPECT_EQ(Free(), 4);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Free(), 6);
}

TEST_F(FreeElementsTest, AReserveReceivedFromTheSynthIsCounted) {
    // Parameter change: part 2's element reserve (08 01 00) to 4.
    const std::vector<uint8_t> message{0xF0, 0x43, 0x10, 0x4C, 0x08, 0x01, 0x00, 0x04, 0xF7};
    ASSERT_EQ(core.ReceiveSysEx(message), XgCheck::Ok);
    ASSERT_EQ(core.WorkImage()[img::Part(1) + part::kElementReserve], 4);
    EXPECT_EQ(Free(), 6);
}

} // namespace
} // namespace ondrix
