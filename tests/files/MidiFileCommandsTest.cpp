// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileCommands.h"

#include "app/EditorCore.h"
#include "files/FileIo.h"
#include "files/MidiExport.h"
#include "files/SmfBuilder.h"
#include "files/SongTestSupport.h"
#include "support/FileUiFakes.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

using test::Ev;
using test::SmfBuilder;

// Runs the Midi export step and the merge command against real files in a temporary directory,
// with scripted dialogs and recorded messages in place of a user. Each test queues the dialog's
// answer before it runs the command, then checks the dialog asked for, the messages shown and what
// changed in the file or the core. An empty optional as the answer stands for a cancelled dialog.
class MidiCommandsTest : public ::testing::Test, public test::MidiFileState {
  protected:
    std::string Path(const std::string& name) const { return (dir / name).string(); }

    test::TempDir dir;
    EditorCore core;
    test::ScriptedDialogs dialogs;
    test::RecordingFileMessages messages;
};

TEST_F(MidiCommandsTest, TheSaveCommandsMidiStepOffersItsDialogAndWritesTheExport) {
    MidiFileExportStep step(Files(), dialogs, messages);
    dialogs.answers = {Path("MIX.MID")};
    EXPECT_EQ(step.RunMidiExport(core, "C:\\SONGS\\MIX.MID"), ExportOutcome::Written);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const FileDialogSpec& spec = dialogs.asked[0];
    EXPECT_TRUE(spec.save);
    EXPECT_EQ(spec.title, "Save Midi File");
    EXPECT_EQ(spec.filter, "Midi File (*.MID)|*.MID|");
    EXPECT_EQ(spec.defaultExtension, "MID");
    EXPECT_EQ(spec.initialName, "C:\\SONGS\\MIX.MID");

    // A direct export into memory, from the same core, settings and kept song but with a fresh
    // list of its own, gives the bytes the command's file must hold.
    MemoryOutput expected;
    test::RecordingSink sink;
    SongList other(sink);
    ASSERT_TRUE(ExportMidiFile(core, {other, settings, kept}, expected));
    EXPECT_EQ(ReadWholeFile(Path("MIX.MID")), expected.Bytes());
    EXPECT_TRUE(messages.shown.empty());

    // Cancelling is an outcome of its own, apart from Failed.
    dialogs.answers = {std::nullopt};
    EXPECT_EQ(step.RunMidiExport(core, "X.MID"), ExportOutcome::Cancelled);
}

TEST_F(MidiCommandsTest, AnUnwritableMidiFileEndsTheSaveWithItsMessage) {
    MidiFileExportStep step(Files(), dialogs, messages);
    // The folder "none" is not created in the temporary directory, so the chosen file cannot be
    // opened.
    dialogs.answers = {Path("none/MIX.MID")};
    EXPECT_EQ(step.RunMidiExport(core, "MIX.MID"), ExportOutcome::Failed);
    EXPECT_EQ(messages.shown,
              (std::vector<test::ShownMessage>{
                  {"Unable to open Midi file for saving", "File Error", MessageIcon::Warning}}));
}

TEST_F(MidiCommandsTest, MergeMidiOffersItsDialogAndMergesTheChosenFile) {
    // The first event sets controller 7 on channel 0 to 33, the value looked for in the work image
    // after the merge.
    const test::SmfBytes song =
        SmfBuilder(0, 96)
            .Track({Ev(0, {0xB0, 7, 33}), Ev(0, {0x90, 1, 1}), Ev(9, {0x80, 1, 0})})
            .Build();
    ASSERT_TRUE(WriteFileAtomic(Path("SONG.MID"), song));
    dialogs.answers = {Path("SONG.MID")};
    MergeMidiCommand(core, Files(), dialogs, messages);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const FileDialogSpec& spec = dialogs.asked[0];
    EXPECT_FALSE(spec.save);
    EXPECT_TRUE(spec.title.empty());
    EXPECT_EQ(spec.filter, "Midi Bulk (*.MID)|*.MID|");
    EXPECT_EQ(spec.defaultExtension, "MID");
    EXPECT_TRUE(spec.fileMustExist);
    EXPECT_EQ(core.WorkImage()[img::Part(0) + 11], 33);
    EXPECT_FALSE(list.keptSong.Empty());
    EXPECT_EQ(core.FramePath(), Path("SONG.MID"));
}

TEST_F(MidiCommandsTest, MergeMidiOfAnUnreadableFileChangesNothing) {
    // Taken before the command, so that a partial merge would show up as a difference.
    const ParamImage before = core.WorkImage();
    dialogs.answers = {Path("ABSENT.MID")};
    MergeMidiCommand(core, Files(), dialogs, messages);
    EXPECT_EQ(messages.shown, (std::vector<test::ShownMessage>{
                                  {"Unable to open file", "File Error", MessageIcon::Warning}}));
    EXPECT_EQ(core.WorkImage(), before);
    EXPECT_EQ(core.FramePath(), "Ondrix");

    dialogs.answers = {std::nullopt};
    MergeMidiCommand(core, Files(), dialogs, messages);
    // Still only the message of the failed attempt above: cancelling adds none.
    EXPECT_EQ(messages.shown.size(), 1u);
}

} // namespace
} // namespace ondrix
