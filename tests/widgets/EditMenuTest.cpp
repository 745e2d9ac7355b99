// SPDX-License-Identifier: GPL-3.0-or-later
#include "MouseDrag.h"
#include "ProgramFixture.h"
#include "app/MenuCommands.h"
#include "controls/KnobDial.h"
#include "controls/LampButton.h"
#include "controls/QtText.h"
#include "panel/PanelLayout.h"
#include "support/SetupFiles.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>

namespace ondrix::test {
namespace {

// Runs the whole program and follows edits through undo, redo, loading, comparing, copying and
// pasting. A test starts with StartWithPort, changes the setup by a drag, a file or a direct
// write, and then looks at the outcome from several sides: the value held, the MIDI messages
// logged and the texts in the Edit menu. The log gathers messages until it is cleared, so it is
// emptied just before a step whose sending is checked. Parts count from 0 in the code and from 1
// in the texts, so part index 4 is shown as Part 5.
class EditMenuTest : public ProgramTest {
  protected:
    // The config is written before Start so that the program comes up with its port and model. Qt
    // delivers shortcuts such as Ctrl+Z only in an active window, so the frame is made active by
    // hand. Clearing the log last drops what was sent while starting.
    void StartWithPort() {
        WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
        Start();
        QApplication::setActiveWindow(&app->Frame());
        log.Clear();
    }
    // Drags the part volume knob sideways with real mouse events.
    void DragVolume(int dx) {
        QWidget* w = app->Panel().Control(kRowVolume);
        // An ASSERT in a helper leaves the helper and not the test, so after a missing knob the
        // test goes on with the failure recorded.
        ASSERT_NE(w, nullptr);
        DragSideways(w, dx);
    }
    // Follows the current part, so after a test switches parts it reads another part's volume.
    int Volume() { return Core().GetParam(kRowVolume, Core().State().currentPart); }
    // Taken by position, the second menu on the bar, so a menu put in before it would break every
    // text check here.
    QMenu* EditMenu() { return app->Frame().menuBar()->actions()[1]->menu(); }
    // The texts the open Edit menu shows.
    std::pair<QString, QString> OpenMenuTexts() {
        // Sends the signals of an opening and closing menu without popping it up. The texts are
        // read between the two, while the menu counts as open.
        emit EditMenu()->aboutToShow();
        auto texts = std::pair{app->Action(cmd::kUndo)->text(), app->Action(cmd::kRedo)->text()};
        emit EditMenu()->aboutToHide();
        return texts;
    }
    bool SentVolume(int part, int value) const {
        // One XG parameter change: the header, the three address bytes 08, part and 0B, one data
        // byte for the volume and the closing F7.
        const Bytes expected{0xF0, 0x43,
                             0x10, 0x4C,
                             0x08, static_cast<uint8_t>(part),
                             0x0B, static_cast<uint8_t>(value),
                             0xF7};
        // Looks for an exact match anywhere in the log, so other messages and their order do not
        // matter. Tests that allow nothing else check the log's size too.
        for (const auto& m : log.Messages())
            if (m.bytes == expected) return true;
        return false;
    }
};

TEST_F(EditMenuTest, DragThenCtrlZRestoresAndSendsAndRedoComesBack) {
    StartWithPort();
    const int before = Volume();
    EXPECT_EQ(OpenMenuTexts(), (std::pair{QString("&Undo"), QString("&Redo")}));
    EXPECT_FALSE(Core().UnsavedEdits());

    // Six mouse moves of one pixel each, yet the undo below takes them back in one go.
    DragVolume(6);
    const int dragged = Volume();
    ASSERT_NE(dragged, before);
    EXPECT_EQ(OpenMenuTexts().first, QString("&Undo Part 1 Volume"));

    log.Clear();
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Volume(), before);
    EXPECT_TRUE(SentVolume(0, before));
    EXPECT_FALSE(Core().UnsavedEdits()) << "back at the state the program started with";
    EXPECT_EQ(OpenMenuTexts(), (std::pair{QString("&Undo"), QString("&Redo Part 1 Volume")}));

    log.Clear();
    QTest::keyClick(&app->Frame(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Volume(), dragged);
    EXPECT_TRUE(SentVolume(0, dragged));
    EXPECT_TRUE(Core().UnsavedEdits());

    // Ctrl+Shift+Z redoes too; one whole drag is one step.
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Volume(), dragged);
    // Two drags in a row are two steps.
    DragVolume(-3);
    const int first = Volume();
    DragVolume(-2);
    // Makes sure the second drag moved the knob at all. If it had not, the first undo could not be
    // told from one that took back both drags.
    ASSERT_NE(Volume(), first);
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Volume(), first);
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Volume(), dragged);
}

TEST_F(EditMenuTest, ALoadIsOneStepNamedByItsFile) {
    StartWithPort();
    // The file differs from the default setup in one byte, the volume of part 1, which is 33 in
    // place of 100.
    ParamImage image = DefaultImage();
    image[img::Part(0) + part::kVolume] = 33;
    const auto path = dir / "MYSONG.XGS";
    WriteBytesFile(path, image);
    // Stands in for the user's choice: the next file dialog returns this path.
    files.answers = {path.string()};
    app->Command(cmd::kLoadEditorFile);
    ASSERT_EQ(Volume(), 33);
    EXPECT_EQ(OpenMenuTexts().first, QString("&Undo Load MYSONG.XGS"));
    log.Clear();
    app->Command(cmd::kUndo);
    EXPECT_EQ(Volume(), 100);
    EXPECT_TRUE(SentVolume(0, 100));
    EXPECT_TRUE(Core().UnsavedEdits()) << "the file loaded is the saved state, not the start";
}

TEST_F(EditMenuTest, CompareShowsTheSavedSetupRefusesEditsAndComesBack) {
    StartWithPort();
    DragVolume(6);
    const int edited = Volume();
    ASSERT_NE(edited, 100);
    log.Clear();
    QTest::keyClick(&app->Frame(), Qt::Key_F6);
    EXPECT_TRUE(app->Action(cmd::kCompare)->isChecked());
    EXPECT_EQ(Volume(), 100);
    EXPECT_TRUE(SentVolume(0, 100));
    // The drag changed one value, so switching to the saved setup takes one message and not a
    // whole dump.
    EXPECT_EQ(log.Size(), 1u) << "only the difference is sent";

    // A drag while comparing changes nothing and says why.
    DragVolume(4);
    EXPECT_EQ(Volume(), 100);
    // The status line says why; no box stops the user.
    EXPECT_TRUE(boxes.asked.empty());
    EXPECT_EQ(app->Frame().StatusMessage(), QtText(kCompareRefusal));

    log.Clear();
    QTest::keyClick(&app->Frame(), Qt::Key_F6);
    EXPECT_FALSE(app->Action(cmd::kCompare)->isChecked());
    EXPECT_EQ(Volume(), edited);
    EXPECT_TRUE(SentVolume(0, edited));
    EXPECT_TRUE(Core().UnsavedEdits());

    // Undo while comparing leaves the comparison first, then undoes the drag.
    QTest::keyClick(&app->Frame(), Qt::Key_F6);
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
    // Both checks are needed. The volume is 100 during the comparison too, so the value alone
    // would not show that the undo ran; with the comparison left, 100 can only come from undoing
    // the drag.
    EXPECT_FALSE(app->Panel().Compare().Active());
    EXPECT_EQ(Volume(), 100);
}

TEST_F(EditMenuTest, CopyPartOneToPartFiveAndUndoThePaste) {
    StartWithPort();
    DragVolume(6);
    const int dragged = Volume();
    QTest::keyClick(&app->Frame(), Qt::Key_C, Qt::ControlModifier);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(text.contains(QString("Part 1 Volume: %1\n").arg(dragged))) << text.toStdString();

    // Set directly in the state, without a click on the part tab. The paste goes to the part that
    // is current when Ctrl+V is pressed, not to the one copied from.
    Core().State().currentPart = 4;
    log.Clear();
    QTest::keyClick(&app->Frame(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Core().GetParam(kRowVolume, 4), dragged);
    // The receive channel does not come along with the paste. Part 5 holds 4, its own index, so it
    // does not end up listening where part 1 does.
    EXPECT_EQ(Core().WorkImage()[img::Part(4) + part::kRcvChannel], 4);
    EXPECT_TRUE(SentVolume(4, dragged));
    EXPECT_EQ(OpenMenuTexts().first, QString("&Undo Paste Part 5"));
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Core().GetParam(kRowVolume, 4), 100);
}

TEST_F(EditMenuTest, TheCompareSwitchOnThePanelShowsTheSavedSetupAndComesBack) {
    StartWithPort();
    DragVolume(6);
    const int edited = Volume();
    ASSERT_NE(edited, 100);
    auto* lamp = app->Panel().ControlAs<LampButton>(kCompareSwitch);
    ASSERT_NE(lamp, nullptr);
    EXPECT_FALSE(lamp->Lit());

    log.Clear();
    QTest::mouseClick(lamp, Qt::LeftButton);
    EXPECT_TRUE(lamp->Lit());
    EXPECT_TRUE(app->Panel().Compare().Active());
    EXPECT_TRUE(app->Action(cmd::kCompare)->isChecked()) << "the View menu follows the switch";
    EXPECT_EQ(Volume(), 100);
    // An ASSERT on the count comes before the search, so a flood of messages that happens to
    // include the right one fails.
    ASSERT_EQ(log.Size(), 1u) << "only the difference is sent";
    EXPECT_TRUE(SentVolume(0, 100));
    EXPECT_EQ(OpenMenuTexts().first, QString("&Undo Part 1 Volume")) << "comparing is no step";

    log.Clear();
    QTest::mouseClick(lamp, Qt::LeftButton);
    EXPECT_FALSE(lamp->Lit());
    EXPECT_FALSE(app->Action(cmd::kCompare)->isChecked());
    EXPECT_EQ(Volume(), edited);
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_TRUE(SentVolume(0, edited));
    EXPECT_TRUE(Core().UnsavedEdits());
    EXPECT_TRUE(boxes.asked.empty()) << "the switch itself is never refused";
}

TEST_F(EditMenuTest, CopyAndPasteFollowTheFocusAndDrumKeyEdit) {
    StartWithPort();
    // The same round as OpenMenuTexts, for Copy and Paste, whose texts name what they would act on
    // at that moment.
    const auto menuTexts = [this] {
        emit EditMenu()->aboutToShow();
        auto texts = std::pair{app->Action(cmd::kCopy)->text(), app->Action(cmd::kPaste)->text()};
        emit EditMenu()->aboutToHide();
        return texts;
    };
    // A reference to the live image, not a copy: writes through it set up values behind the
    // controls' backs, and the pastes below show up in it.
    ParamImage& w = Core().WorkImage();

    // An effect control with the focus: the effect block.
    QWidget* effectType = app->Panel().Control(kComboEffectType);
    effectType->setFocus();
    EXPECT_EQ(menuTexts(), (std::pair{QString("&Copy Reverb"), QString("&Paste onto Reverb")}));
    w[img::kReverb + 2] = 9;
    QTest::keyClick(effectType, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(
        QGuiApplication::clipboard()->text().startsWith("Reverb Type: HALL 1\nReverb Parameter 1:"))
        << QGuiApplication::clipboard()->text().toStdString();
    // Overwritten between copy and paste so that the 9 found afterwards can only have come from
    // the clipboard. It is also the one value that differs, hence a single message.
    w[img::kReverb + 2] = 18;
    log.Clear();
    QTest::keyClick(effectType, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w[img::kReverb + 2], 9);
    ASSERT_EQ(log.Size(), 1u);
    EXPECT_EQ(OpenMenuTexts().first, QString("&Undo Paste Reverb"));

    // Drum-key edit on, a knob with the focus: the picked drum key.
    Core().State().drumKeyMode = 1;
    Core().State().drumSetup = 0;
    // The setup is counted from 0 and shown as 1, while the key is shown as it is, 36.
    Core().State().drumKey = 36;
    QWidget* knob = app->Panel().Control(kRowVolume);
    knob->setFocus();
    EXPECT_EQ(menuTexts().first, QString("&Copy Drum Setup 1 Key 36"));
    w[img::DrumKey(0, 36) + 2] = 110;
    QTest::keyClick(knob, Qt::Key_C, Qt::ControlModifier);
    // The key is switched after the copy, so the values of key 36 land on key 38 and the undo step
    // is named after the target.
    Core().State().drumKey = 38;
    QTest::keyClick(knob, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w[img::DrumKey(0, 38) + 2], 110);
    EXPECT_EQ(OpenMenuTexts().first, QString("&Undo Paste Drum Setup 1 Key 38"));

    // The part list with the focus wins over drum-key edit.
    QWidget* list = app->Panel().Control(kPartList);
    // Drum-key edit is still on from the steps above, so this text shows which of the two rules
    // comes first.
    list->setFocus();
    EXPECT_EQ(menuTexts().first, QString("&Copy Part 1"));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("Part 1 "));
}

TEST_F(EditMenuTest, CompareWithFileShowsTheNamedDifferencesGroupedByArea) {
    StartWithPort();
    // A copy, so the changes below reach the file and not the setup being edited.
    ParamImage image = Core().WorkImage();
    image[img::Part(2) + part::kVolume] = 77;
    image[img::Part(2) + part::kPan] = 20;
    image[img::Part(4) + part::kVolume] = 90;
    const auto path = dir / "A.XGS";
    WriteBytesFile(path, image);
    files.answers = {path.string()};
    log.Clear();
    app->Command(cmd::kCompareWithFile);
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked.back().filter, "System Setup (*.XGS)|*.XGS|");
    ASSERT_EQ(dialogs.differences.size(), 1u);
    EXPECT_EQ(dialogs.differences[0].first, "Differences from A.XGS");
    // The file's value stands left of the arrow and the edited one right. Pan is shown as its
    // distance from the centre at 64, so 20 reads as 44L.
    EXPECT_EQ(dialogs.differences[0].second, "Part 3:\n"
                                             "  Part 3 Volume: 77 \u2192 100\n"
                                             "  Part 3 Pan: 44L \u2192 C\n"
                                             "Part 5:\n"
                                             "  Part 5 Volume: 90 \u2192 100\n");
    EXPECT_EQ(Volume(), 100) << "the edited setup stays as it is";
    EXPECT_EQ(log.Size(), 0u) << "nothing is sent";
    EXPECT_FALSE(Core().UnsavedEdits());
    EXPECT_EQ(Core().FramePath(), std::string(kProgramName));

    // The same setup; a cancelled dialog shows nothing.
    WriteBytesFile(path, Core().WorkImage());
    // Two answers for two commands: the path for the first, and nothing for the second, which is
    // how a cancelled dialog reports itself.
    files.answers = {path.string(), std::nullopt};
    app->Command(cmd::kCompareWithFile);
    ASSERT_EQ(dialogs.differences.size(), 2u);
    // Equal setups still open the window, with one sentence in place of the list.
    EXPECT_EQ(dialogs.differences[1].second, "The edited setup is the same as A.XGS.\n");
    app->Command(cmd::kCompareWithFile);
    EXPECT_EQ(dialogs.differences.size(), 2u);
}

} // namespace
} // namespace ondrix::test
