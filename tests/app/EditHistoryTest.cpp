// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EditHistory.h"

#include "files/EditorFiles.h"
#include "files/FileIo.h"
#include "model/DrumKits.h"
#include "support/CoreFixture.h"
#include "support/FileUiFakes.h"
#include "support/TempDir.h"

#include <functional>
#include <string>
#include <vector>

namespace ondrix {
namespace {

using test::B;
using test::Bytes;

class EditHistoryTest : public test::CoreFixture {
  protected:
    // A knob drag: several values, one gesture.
    void Drag(int row, int part, std::initializer_list<int> values) {
        history.BeginGesture();
        for (int v : values) core.SetParam(v, row, part);
        history.EndGesture();
    }
    // A setup file from the defaults with one change, loaded as the Load command does.
    std::string WriteSetup(const std::string& name,
                           const std::function<void(ParamImage&)>& change) {
        ParamImage image{};
        InitWorkImage(image, 0);
        change(image);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(WriteFileAtomic(path, Bytes(image.begin(), image.end())));
        return path;
    }
    void Load(const std::string& path, const std::string& label) {
        history.Record(label, [&] {
            ASSERT_TRUE(ReadEditorFile(core, path, messages));
            core.UpdateAfterFileRead(true);
        });
    }

    EditHistory history{core};
    test::TempDir dir;
    test::RecordingFileMessages messages;
};

// Knobs on two parts, a file load and a reset, undone to the start and redone
// to the end: each step restores its image, names itself and sends what changed.
TEST_F(EditHistoryTest, UndoAndRedoAcrossKnobsLoadAndReset) {
    const std::string song = WriteSetup("MYSONG.XGS", [](ParamImage& w) {
        w[img::Part(0) + part::kVolume] = 50;
        w[img::DrumKey(0, 36) + 2] = 110;
    });
    struct Gesture {
        std::string label;
        std::function<void()> run;
    };
    const std::vector<Gesture> gestures{
        {"Part 3 Volume",
         [&] {
             Drag(kRowVolume, 2, {90, 80, 77});
         }},
        {"Part 1 Pan",
         [&] {
             Drag(kRowPan, 0, {60, 54});
         }},
        {"Load MYSONG.XGS", [&] { Load(song, "Load MYSONG.XGS"); }},
        {"Part 5 Volume", [&] { Drag(kRowVolume, 4, {30}); }},
        {"Reset All",
         [&] {
             prompt.answer = true;
             history.Record("Reset All", [&] { core.ResetAll(); });
         }},
    };
    std::vector<ParamImage> images{core.WorkImage()};
    for (const auto& g : gestures) {
        g.run();
        EXPECT_EQ(history.UndoLabel(), g.label);
        images.push_back(core.WorkImage());
    }
    ASSERT_EQ(history.UndoSteps(), gestures.size());

    for (std::size_t i = gestures.size(); i-- > 0;) {
        ClearSent();
        EXPECT_EQ(history.UndoLabel(), gestures[i].label);
        ASSERT_TRUE(history.Undo());
        EXPECT_EQ(core.WorkImage(), images[i]) << "after undoing " << gestures[i].label;
        EXPECT_EQ(history.RedoLabel(), gestures[i].label);
        EXPECT_FALSE(SentSysEx().empty()) << gestures[i].label;
    }
    EXPECT_FALSE(history.Undo());
    // The last state without unsaved edits was the reset; the start is not it.
    EXPECT_TRUE(core.UnsavedEdits());

    for (std::size_t i = 0; i < gestures.size(); ++i) {
        ASSERT_TRUE(history.Redo());
        EXPECT_EQ(core.WorkImage(), images[i + 1]) << "after redoing " << gestures[i].label;
    }
    EXPECT_FALSE(history.Redo());
    EXPECT_FALSE(core.UnsavedEdits());
}

TEST_F(EditHistoryTest, UndoSendsTheRestoredValueInTheFormOfTheEdit) {
    Drag(kRowVolume, 2, {90, 77});
    ClearSent();
    ASSERT_TRUE(history.Undo());
    // One parameter change: part 3 volume back to 100.
    ASSERT_EQ(SentSysEx(),
              (std::vector<Bytes>{B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 100, 0xF7})}));
    ClearSent();
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(SentSysEx(),
              (std::vector<Bytes>{B({0xF0, 0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 77, 0xF7})}));
    // Multi-byte parameters go as one change of all their bytes.
    history.Record("Reverb Type", [&] {
        core.WorkImage()[img::kReverb] = 0x02;
        core.WorkImage()[img::kReverb + 1] = 0x01;
    });
    ClearSent();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{
                               B({0xF0, 0x43, 0x10, 0x4C, 0x02, 0x01, 0x00, 0x01, 0x00, 0xF7})}));
    EXPECT_TRUE(hooks.Has("invalidate"));
    EXPECT_TRUE(hooks.Has("parts"));
}

TEST_F(EditHistoryTest, UndoOfManyChangesSendsTheAffectedBlocksPaced) {
    const std::string song = WriteSetup("MYSONG.XGS", [](ParamImage& w) {
        for (int p = 0; p < 3; ++p)
            for (std::size_t k = 11; k < 21; ++k)
                w[img::Part(p) + k] = 33; // 30 parameters of parts 1-3
    });
    Load(song, "Load MYSONG.XGS");
    ClearSent();
    ASSERT_TRUE(history.Undo());
    const auto sent = SentSysEx();
    ASSERT_FALSE(sent.empty());
    std::vector<int> partsDumped;
    for (const Bytes& m : sent) {
        ASSERT_GE(m.size(), 9u);
        EXPECT_EQ(m[2], 0x00) << "bulk dumps only";
        EXPECT_EQ(m[6], 0x08) << "multi part blocks only";
        if (std::find(partsDumped.begin(), partsDumped.end(), m[7]) == partsDumped.end())
            partsDumped.push_back(m[7]);
    }
    EXPECT_EQ(partsDumped, (std::vector<int>{0, 1, 2}));
    // Paced as a refresh: the block waits are on the clock, not skipped.
    EXPECT_FALSE(clock.Waits().empty());
}

TEST_F(EditHistoryTest, UnsavedFlagFollowsTheSavedState) {
    EXPECT_FALSE(core.UnsavedEdits());
    Drag(kRowVolume, 0, {90});
    Drag(kRowVolume, 1, {91});
    EXPECT_TRUE(core.UnsavedEdits());
    history.MarkSaved(); // saved after two edits
    core.SetUnsavedEdits(false);
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(core.UnsavedEdits());
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(core.UnsavedEdits()) << "the start is not what was saved";
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_FALSE(core.UnsavedEdits());
    // A new edit after undoing past the saved state leaves it out of reach.
    ASSERT_TRUE(history.Undo());
    Drag(kRowVolume, 5, {20});
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(core.UnsavedEdits());
}

TEST_F(EditHistoryTest, ChangesOutsideAGestureBecomeTheirOwnStep) {
    core.SetParam(70, kRowVolume, 6);
    core.SetParam(71, kRowVolume, 6);
    EXPECT_TRUE(history.CanUndo());
    EXPECT_EQ(history.UndoLabel(), "Part 7 Volume");
    Drag(kRowPan, 6, {10});
    ASSERT_EQ(history.UndoSteps(), 2u);
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(core.GetParam(kRowVolume, 6), 100);
    // Undo is refused in the middle of a drag; an edit since the last undo ends redo.
    history.BeginGesture();
    EXPECT_FALSE(history.Undo());
    history.EndGesture();
    core.SetParam(5, kRowVolume, 6);
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(history.RedoSteps(), 0u);
    // A gesture that changes nothing is no step.
    Drag(kRowVolume, 6, {5});
    EXPECT_EQ(history.UndoSteps(), 1u);
}

// A kit change fills the drum setup with the new kit's defaults; undoing it
// brings back the drum edits made before, not the old kit's defaults.
TEST_F(EditHistoryTest, UndoOfAKitChangeKeepsTheDrumEdits) {
    const std::size_t drumPart = img::Part(9); // part 10 plays drum setup 1
    const std::size_t level = img::DrumKey(0, 36) + 2;
    core.RefreshParts();
    history.Record("", [&] { core.WorkImage()[level] = 110; });
    const ParamImage edited = core.WorkImage();
    history.Record("Part 10 Program Number", [&] {
        core.WorkImage()[drumPart + part::kProgram] = Kit(1).program;
        core.RefreshParts();
    });
    ASSERT_NE(core.WorkImage()[level], 110) << "the new kit's defaults";
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(core.WorkImage(), edited);
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(core.WorkImage()[level], 110);
}

TEST_F(EditHistoryTest, HistoryIsBounded) {
    struct Case {
        HistoryLimits limits;
        std::size_t kept;
    };
    const Case cases[] = {
        {{.maxSteps = 10, .maxBytes = 1u << 20}, 10},
        {{.maxSteps = 1000, .maxBytes = 0}, 1}, // the newest step is always kept
    };
    int value = 0;
    for (const auto& c : cases) {
        EditHistory bounded(core, c.limits);
        for (int i = 0; i < 25; ++i) {
            bounded.BeginGesture();
            core.SetParam(++value, kRowVolume, i % kParts);
            bounded.EndGesture();
        }
        EXPECT_EQ(bounded.UndoSteps(), c.kept);
        EXPECT_LE(bounded.MemoryBytes(), c.kept * 256u);
        while (bounded.Undo()) {
        }
        EXPECT_TRUE(core.UnsavedEdits()) << "the evicted start is out of reach";
        while (bounded.Redo()) {
        }
        EXPECT_FALSE(bounded.CanRedo());
    }
}

} // namespace
} // namespace ondrix
