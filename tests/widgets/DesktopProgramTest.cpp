// SPDX-License-Identifier: GPL-3.0-or-later
// The program among the desktop's others: a file given at start or chosen
// from the recent files opens by its kind, Save writes the file being edited
// again, and a termination signal closes the window as File > Exit does.

#include "ProgramFixture.h"
#include "app/MenuCommands.h"
#include "files/FileIo.h"
#include "files/SmfBuilder.h"
#include "files/SyxExport.h"
#include "model/BindingRows.h"
#include "panel/PanelLayout.h"
#include "program/SignalClose.h"
#include "program/TransportBar.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <csignal>

namespace ondrix::test {
namespace {

class DesktopTest : public ProgramTest {
  protected:
    std::string WriteSetup(const char* name, uint8_t masterVolume) {
        ParamImage image = DefaultImage();
        image[img::kSystem + 4] = masterVolume;
        const std::string path = (dir / name).string();
        EXPECT_TRUE(WriteFileAtomic(path, image));
        return path;
    }
    std::string WriteSong(const char* name) {
        // Part 3's volume to 100 before the first note, then a note.
        const SmfBytes song =
            SmfBuilder(0, 96)
                .Track({SysExEv(0, {0x43, 0x10, 0x4C, 0x08, 0x02, 0x0B, 0x64, 0xF7}),
                        Ev(0, {0x90, 60, 100}), Ev(96, {0x80, 60, 0})})
                .Build();
        const std::string path = (dir / name).string();
        EXPECT_TRUE(WriteFileAtomic(path, song));
        return path;
    }
    // The File menu's recent files as it shows them when opened.
    QStringList RecentShown() {
        QMenu* file = app->Frame().menuBar()->actions().front()->menu();
        emit file->aboutToShow();
        auto* recent = file->findChild<QMenu*>(QStringLiteral("recentFiles"));
        QStringList out;
        if (recent == nullptr) return {QStringLiteral("(no recent files menu)")};
        for (QAction* a : recent->actions()) out << a->toolTip();
        return out;
    }
};

TEST_F(DesktopTest, AFileOpensByItsKindAndJoinsTheRecentFiles) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    const std::string setup = WriteSetup("START.XGS", 77);
    app->OpenFile(setup);
    EXPECT_EQ(Core().WorkImage()[img::kSystem + 4], 77);
    EXPECT_EQ(app->Frame().windowTitle(), QString::fromStdString(setup));
    EXPECT_GT(log.Size(), 300u); // sent as Load sends it

    const std::string song = WriteSong("SONG.MID");
    app->OpenFile(song);
    EXPECT_EQ(Core().WorkImage()[img::Part(2) + part::kVolume], 100);
    EXPECT_FALSE(app->Songs().keptSong.Empty()); // merged: the song is kept

    EditorCore source;
    source.WorkImage()[img::kSystem + 4] = 55;
    const std::string syx = (dir / "BULK.SYX").string();
    ASSERT_TRUE(WriteFileAtomic(syx, BuildSyxFile(source, EXPORT_SETUP)));
    app->OpenFile(syx);
    EXPECT_EQ(Core().WorkImage()[img::kSystem + 4], 55);

    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_TRUE(files.asked.empty()); // no dialog for a file given
    EXPECT_EQ(RecentShown(), (QStringList{QString::fromStdString(syx), QString::fromStdString(song),
                                          QString::fromStdString(setup)}));
}

TEST_F(DesktopTest, UnsavedEditsAreAskedAboutBeforeAFileIsOpened) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    const std::string setup = WriteSetup("OTHER.XGS", 33);
    MakeEdit();
    boxes.answers = {BoxAnswer::Cancel};
    app->OpenFile(setup);
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(Core().WorkImage()[img::kSystem + 4], 90); // the edit stays
    boxes.answers = {BoxAnswer::No};
    app->OpenFile(setup);
    EXPECT_EQ(Core().WorkImage()[img::kSystem + 4], 33);
}

TEST_F(DesktopTest, TheLastEightAreRememberedAndMissingFilesDropped) {
    const std::string kept = WriteSetup("KEPT.XGS", 64);
    WriteConfigText("[OPTIONS]\nSynth=MU80\n[RECENT]\nFile1=" + (dir / "GONE.XGS").string() +
                    "\nFile2=" + kept + "\n");
    Start();
    EXPECT_EQ(RecentShown(), (QStringList{QString::fromStdString(kept)}));
    std::vector<std::string> opened;
    for (int k = 0; k < 9; ++k) {
        opened.push_back(WriteSetup(("S" + std::to_string(k) + ".XGS").c_str(), 64));
        app->OpenFile(opened.back());
    }
    app->OpenFile(opened[3]); // opened again: first, and only once
    const QStringList shown = RecentShown();
    ASSERT_EQ(shown.size(), 8);
    EXPECT_EQ(shown[0], QString::fromStdString(opened[3]));
    EXPECT_EQ(shown[1], QString::fromStdString(opened[8]));
    EXPECT_EQ(shown.count(QString::fromStdString(opened[3])), 1);
    EXPECT_FALSE(shown.contains(QString::fromStdString(kept)));

    EXPECT_TRUE(app->Frame().close());
    EXPECT_EQ(ConfigKey("RECENT", "File1"), opened[3]);
    EXPECT_EQ(ConfigKey("RECENT", "File8"), shown[7].toStdString());
}

TEST_F(DesktopTest, SaveWritesTheFileBeingEditedAndSaveAsAsks) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    // Nothing opened yet: Save asks for a name, as Save As does.
    files.answers = {(dir / "FIRST.XGS").string()};
    MakeEdit();
    app->Command(cmd::kSave);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].title, "Save Ondrix File");
    EXPECT_FALSE(Core().UnsavedEdits());

    Core().SetParam(70, kRowMasterVolume, 0);
    app->Command(cmd::kSave); // the same file again, without a dialog
    EXPECT_EQ(files.asked.size(), 1u);
    const auto saved = ReadWholeFile(dir / "FIRST.XGS");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)[img::kSystem + 4], 70);
    EXPECT_FALSE(Core().UnsavedEdits());

    files.answers = {(dir / "SECOND.XGS").string()};
    app->Command(cmd::kSaveEditorFile);
    EXPECT_EQ(files.asked.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(dir / "SECOND.XGS"));
    EXPECT_EQ(app->Action(cmd::kSaveEditorFile)->text(), QStringLiteral("Save &As..."));
}

TEST_F(DesktopTest, TerminationClosesAsExitDoesAndWritesTheSettings) {
    WriteConfigText("[OPTIONS]\nSynth=MU50\n");
    Start();
    app->Command(cmd::kZoom150);
    int closes = 0;
    SignalClose onSignal([&] {
        ++closes;
        app->Frame().close();
    });
    ASSERT_TRUE(onSignal.Installed());
    for (int sig : {SIGTERM, SIGHUP}) {
        ASSERT_EQ(std::raise(sig), 0);
        for (int k = 0; k < 50 && closes == 0; ++k) QTest::qWait(10);
        EXPECT_EQ(closes, 1) << sig;
        closes = 0;
    }
    EXPECT_FALSE(app->Frame().isVisible());
    EXPECT_EQ(ConfigKey("OPTIONS", "Zoom"), "150");
}

TEST_F(DesktopTest, ThePlayerShowsASongThatPlaysAndWakesOnlyWhilePlaying) {
    WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
    Start();
    TransportBar& bar = app->Player();
    EXPECT_EQ(app->Frame().StatusPosition(), QString());
    EXPECT_FALSE(bar.Refreshing());
    EXPECT_FALSE(bar.LampLit());

    app->OpenFile(WriteSong("SONG.MID")); // a note of a quarter at 120: 0.5 s
    EXPECT_EQ(app->Frame().StatusPosition(), QStringLiteral("1:1 0:00 / 1:2 0:00"));
    EXPECT_FALSE(bar.Refreshing()); // a song that does not play costs nothing
    bar.findChild<QToolButton*>(QStringLiteral("playerPlay"))->click();
    EXPECT_TRUE(app->Playback().Playing());
    EXPECT_TRUE(bar.LampLit());
    EXPECT_TRUE(bar.Refreshing());

    // Space pauses wherever the focus is, and plays again.
    QTest::keyClick(&app->Frame(), Qt::Key_Space);
    EXPECT_EQ(app->Transport().View().state, TransportState::Paused);
    EXPECT_FALSE(bar.LampLit());
    EXPECT_FALSE(bar.Refreshing());
    QTest::keyClick(&app->Frame(), Qt::Key_Space);
    EXPECT_EQ(app->Transport().View().state, TransportState::Playing);
    // On a focused switch Space is the switch's own key: it toggles it and
    // leaves the song playing.
    QWidget* ctrlMsg = app->Panel().Control(kCtrlMsgSwitch);
    ASSERT_NE(ctrlMsg, nullptr);
    ctrlMsg->setFocus();
    const int part = app->Core().State().currentPart;
    const int before = app->Core().GetParam(kRowCtrlMessages, part);
    QTest::keyClick(ctrlMsg, Qt::Key_Space);
    EXPECT_NE(app->Core().GetParam(kRowCtrlMessages, part), before);
    EXPECT_EQ(app->Transport().View().state, TransportState::Playing);
    QTest::keyClick(ctrlMsg, Qt::Key_Space);
    EXPECT_EQ(app->Core().GetParam(kRowCtrlMessages, part), before);

    // Stop Midi from the menu stops the player too; the song plays to its
    // end by itself otherwise, and the lamp goes out.
    app->Command(cmd::kStopMidi);
    EXPECT_FALSE(bar.LampLit());
    EXPECT_FALSE(bar.Refreshing());
    app->Command(cmd::kPlayMidi);
    EXPECT_TRUE(bar.LampLit());
    for (int k = 0; k < 200 && bar.LampLit(); ++k) QTest::qWait(20);
    EXPECT_FALSE(bar.LampLit());
    EXPECT_FALSE(bar.Refreshing());
}

} // namespace
} // namespace ondrix::test
