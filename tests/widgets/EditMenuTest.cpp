#include "ProgramFixture.h"
#include "app/MenuCommands.h"
#include "controls/KnobDial.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <fstream>

namespace ondrix::test {
namespace {

class EditMenuTest : public ProgramTest {
  protected:
    void StartWithPort() {
        WriteConfigText("[DEVICES]\nOutA=1\n[OPTIONS]\nSynth=MU80\n");
        Start();
        QApplication::setActiveWindow(&app->Frame());
        log.Clear();
    }
    // Drags the part volume knob sideways with real mouse events.
    void DragVolume(int dx) {
        QWidget* w = app->Panel().Control(kRowVolume);
        ASSERT_NE(w, nullptr);
        const QPoint start(w->width() / 2, w->height() / 2);
        QTest::mousePress(w, Qt::LeftButton, {}, start);
        const int step = dx > 0 ? 1 : -1;
        for (int k = 1; k <= std::abs(dx); ++k) QTest::mouseMove(w, start + QPoint(step * k, 0));
        QTest::mouseRelease(w, Qt::LeftButton, {}, start + QPoint(dx, 0));
    }
    int Volume() { return Core().GetParam(kRowVolume, Core().State().currentPart); }
    QMenu* EditMenu() { return app->Frame().menuBar()->actions()[1]->menu(); }
    // The texts the open Edit menu shows.
    std::pair<QString, QString> OpenMenuTexts() {
        emit EditMenu()->aboutToShow();
        auto texts = std::pair{app->Action(cmd::kUndo)->text(), app->Action(cmd::kRedo)->text()};
        emit EditMenu()->aboutToHide();
        return texts;
    }
    bool SentVolume(int part, int value) const {
        const Bytes expected{0xF0, 0x43,
                             0x10, 0x4C,
                             0x08, static_cast<uint8_t>(part),
                             0x0B, static_cast<uint8_t>(value),
                             0xF7};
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
    ASSERT_NE(Volume(), first);
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Volume(), first);
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Volume(), dragged);
}

TEST_F(EditMenuTest, ALoadIsOneStepNamedByItsFile) {
    StartWithPort();
    ParamImage image = DefaultImage();
    image[img::Part(0) + part::kVolume] = 33;
    const auto path = dir / "MYSONG.XGS";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()),
               static_cast<std::streamsize>(image.size()));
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
    EXPECT_EQ(log.Size(), 1u) << "only the difference is sent";

    // A drag while comparing changes nothing and says why.
    DragVolume(4);
    EXPECT_EQ(Volume(), 100);
    ASSERT_FALSE(boxes.asked.empty());
    EXPECT_EQ(boxes.asked.back().text, std::string(kCompareRefusal));

    log.Clear();
    QTest::keyClick(&app->Frame(), Qt::Key_F6);
    EXPECT_FALSE(app->Action(cmd::kCompare)->isChecked());
    EXPECT_EQ(Volume(), edited);
    EXPECT_TRUE(SentVolume(0, edited));
    EXPECT_TRUE(Core().UnsavedEdits());

    // Undo while comparing leaves the comparison first, then undoes the drag.
    QTest::keyClick(&app->Frame(), Qt::Key_F6);
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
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

    Core().State().currentPart = 4;
    log.Clear();
    QTest::keyClick(&app->Frame(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Core().GetParam(kRowVolume, 4), dragged);
    EXPECT_EQ(Core().WorkImage()[img::Part(4) + part::kRcvChannel], 4);
    EXPECT_TRUE(SentVolume(4, dragged));
    EXPECT_EQ(OpenMenuTexts().first, QString("&Undo Paste Part 5"));
    QTest::keyClick(&app->Frame(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Core().GetParam(kRowVolume, 4), 100);
}

} // namespace
} // namespace ondrix::test
