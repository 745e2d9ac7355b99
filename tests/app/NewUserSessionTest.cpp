// SPDX-License-Identifier: GPL-3.0-or-later
// A first session as a new user has it, through the core alone: knobs turned
// on two parts, a file loaded, everything undone back to the start and redone
// to the end, Compare switched on and off, part 1 copied to part 5. Each step
// is checked for what it sends and for the unsaved-edits flag.

#include "app/EditHistory.h"
#include "app/PartClipboard.h"
#include "app/SetupCompare.h"
#include "files/EditorFiles.h"
#include "support/CoreFixture.h"
#include "support/FileUiFakes.h"
#include "support/SetupFiles.h"
#include "support/TempDir.h"
#include "support/XgBytes.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

namespace ondrix {
namespace {

using test::Bytes;
using test::PartChange;

constexpr uint8_t kVolumeAddress = 0x0B;
constexpr uint8_t kPanAddress = 0x0E;
constexpr int kLoadedVolume = 33;
constexpr int kLoadedOtherVolume = 50;
constexpr int kFirstOtherPart = 8; // the file changes parts 9..32 too

class NewUserSessionTest : public test::CoreFixture {
  protected:
    NewUserSessionTest() {
        ParamImage image = DefaultImage();
        InitWorkImage(image, 0);
        image[img::Part(0) + part::kVolume] = kLoadedVolume;
        for (int p = kFirstOtherPart; p < kParts; ++p)
            image[img::Part(p) + part::kVolume] = kLoadedOtherVolume;
        file = dir.path() / "MYSONG.XGS";
        test::WriteBytesFile(file, image);
        history.Clear();
        start = core.WorkImage();
    }

    // A knob drag: several values, one gesture.
    void Turn(int row, int part, std::initializer_list<int> values) {
        history.BeginGesture();
        for (int v : values) core.SetParam(v, row, part);
        history.EndGesture();
    }
    void Load() {
        files.answers = {file.string()};
        history.BeginGesture();
        LoadEditorFile(core, files, messages);
        history.SetGestureLabel("Load MYSONG.XGS");
        history.EndGesture();
    }
    // The parts whose bulk dumps were sent (XG address 08 p ..), and whether
    // everything sent was a bulk dump.
    std::pair<std::set<int>, bool> PartDumps() const {
        std::set<int> parts;
        bool allBulk = true;
        for (const Bytes& m : SentSysEx()) {
            constexpr std::size_t kHigh = 6; // F0 43 0n 4C size size HIGH MID LOW
            allBulk = allBulk && (m[2] & 0xF0) == 0x00;
            if (m.size() > kHigh + 1 && m[kHigh] == 0x08) parts.insert(m[kHigh + 1]);
        }
        return {parts, allBulk};
    }
    static std::set<int> LoadChangedParts() {
        std::set<int> parts{0, 1};
        for (int p = kFirstOtherPart; p < kParts; ++p) parts.insert(p);
        return parts;
    }

    test::TempDir dir;
    std::filesystem::path file;
    ParamImage start{}; // the image the session starts from
    test::ScriptedDialogs files;
    test::RecordingFileMessages messages;
    EditHistory history{core};
    SetupCompare compare{core, history};
};

TEST_F(NewUserSessionTest, KnobsALoadUndoneToTheStartRedoneToTheEndCompareAndCopyAPart) {
    // Two knobs on two parts: each drag sends every value it passes.
    EXPECT_FALSE(core.UnsavedEdits());
    ClearSent();
    Turn(kRowVolume, 0, {95, 90, 80});
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{PartChange(0, kVolumeAddress, 95),
                                               PartChange(0, kVolumeAddress, 90),
                                               PartChange(0, kVolumeAddress, 80)}));
    EXPECT_TRUE(core.UnsavedEdits());
    ClearSent();
    Turn(kRowPan, 1, {50, 20});
    EXPECT_EQ(SentSysEx(),
              (std::vector<Bytes>{PartChange(1, kPanAddress, 50), PartChange(1, kPanAddress, 20)}));

    // The load sends the whole setup and leaves nothing unsaved.
    ClearSent();
    Load();
    ASSERT_TRUE(messages.shown.empty());
    EXPECT_EQ(core.GetParam(kRowVolume, 0), kLoadedVolume);
    EXPECT_FALSE(core.UnsavedEdits());
    EXPECT_GT(SentSysEx().size(), static_cast<std::size_t>(kParts));
    const ParamImage loaded = core.WorkImage();
    EXPECT_EQ(history.UndoLabel(), "Load MYSONG.XGS");

    // Undo the load: 26 parts changed, sent as their bulk dumps; the edits
    // before it were never saved.
    ClearSent();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(core.GetParam(kRowVolume, 0), 80);
    EXPECT_EQ(core.GetParam(kRowPan, 1), 20);
    EXPECT_EQ(core.GetParam(kRowVolume, kParts - 1), 100);
    const auto [undoneParts, undoneBulk] = PartDumps();
    EXPECT_EQ(undoneParts, LoadChangedParts());
    EXPECT_TRUE(undoneBulk);
    EXPECT_TRUE(core.UnsavedEdits());
    EXPECT_GT(clock.TotalWaited().count(), 0) << "paced as a refresh";

    // Undo the drags: one parameter change each, to the value before the drag.
    ClearSent();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{PartChange(1, kPanAddress, 64)}));
    EXPECT_TRUE(core.UnsavedEdits());
    ClearSent();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{PartChange(0, kVolumeAddress, 100)}));
    EXPECT_EQ(core.WorkImage(), start);
    EXPECT_FALSE(history.CanUndo());
    // The file is the saved state now: the start differs from it.
    EXPECT_TRUE(core.UnsavedEdits());

    // Redo to the end, in the same forms.
    ClearSent();
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{PartChange(0, kVolumeAddress, 80)}));
    EXPECT_TRUE(core.UnsavedEdits());
    ClearSent();
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{PartChange(1, kPanAddress, 20)}));
    EXPECT_TRUE(core.UnsavedEdits());
    ClearSent();
    ASSERT_TRUE(history.Redo());
    const auto [redoneParts, redoneBulk] = PartDumps();
    EXPECT_EQ(redoneParts, LoadChangedParts());
    EXPECT_TRUE(redoneBulk);
    EXPECT_EQ(core.WorkImage(), loaded);
    EXPECT_FALSE(core.UnsavedEdits()) << "the file loaded is the saved state";
    EXPECT_FALSE(history.CanRedo());

    // An edit, then Compare: the file's value and back, only the difference each way.
    Turn(kRowVolume, 2, {70});
    ClearSent();
    ASSERT_TRUE(compare.Enter());
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{PartChange(2, kVolumeAddress, 100)}));
    EXPECT_EQ(core.WorkImage(), loaded);
    ClearSent();
    compare.Leave();
    EXPECT_EQ(SentSysEx(), (std::vector<Bytes>{PartChange(2, kVolumeAddress, 70)}));
    EXPECT_TRUE(core.UnsavedEdits());

    // Part 1 copied to part 5: its volume comes along, its channel stays.
    ClearSent();
    ASSERT_TRUE(PastePart(core, history, CopyPart(core.WorkImage(), 0), 4));
    EXPECT_EQ(core.GetParam(kRowVolume, 4), kLoadedVolume);
    EXPECT_EQ(core.WorkImage()[img::Part(4) + part::kRcvChannel], 4);
    const auto sent = SentSysEx();
    EXPECT_NE(std::find(sent.begin(), sent.end(), PartChange(4, kVolumeAddress, kLoadedVolume)),
              sent.end());
    EXPECT_EQ(history.UndoLabel(), "Paste Part 5");
    ClearSent();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(core.GetParam(kRowVolume, 4), 100);
    EXPECT_EQ(SentSysEx().size(), sent.size()) << "undo sends the same fields back";
}

} // namespace
} // namespace ondrix
