// SPDX-License-Identifier: GPL-3.0-or-later
// The focus mark at every zoom: each kind of control looks different with
// the keyboard focus, by at least a frame's worth of pixels, in the program
// window as shown. The pictures land under the build folder
// (renders/program/focus-*.png).

#include "ProgramFixture.h"
#include "RenderFiles.h"
#include "app/MenuCommands.h"
#include "panel/PanelLayout.h"
#include "panel/PanelTabOrder.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QTest>
#include <algorithm>

namespace ondrix::test {
namespace {

class FocusMark : public ProgramTest {};

TEST_F(FocusMark, EveryKindOfControlShowsItAtEveryZoom) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    TMainDialog& panel = app->Panel();
    panel.SelectPage(PAGE_VOLUME); // the bars shown
    // A knob, a value box, a bar, a switch, a lamp switch, a button, a
    // drop-down list, a page tab, a part tab, the wheel, the keyboard, the list.
    const std::vector<int> ids{40,
                               46,
                               kFirstPartBar,
                               163,
                               kCompareSwitch,
                               kXgResetButton,
                               kComboEffectBlock,
                               kPageRadios[PAGE_VOLUME],
                               kFirstPartRadio + 1,
                               kWheel,
                               kKeyboard,
                               kPartList};
    for (int zoom : {100, 150, 200}) {
        app->Command(ZoomCommand(zoom));
        QApplication::processEvents();
        for (int id : ids) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " control " << id);
            QWidget* w = panel.Control(id);
            ASSERT_NE(w, nullptr);
            panel.setFocus(Qt::OtherFocusReason); // on no control
            QApplication::processEvents();
            const QImage without = app->Frame().grab().toImage();
            w->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_TRUE(w->hasFocus());
            const QImage with = app->Frame().grab().toImage();
            // At least half a frame around the control.
            const int frame = (w->width() + w->height()) * zoom / 100;
            EXPECT_GE(DifferentPixels(without, with), frame);
            if (id == kRowReverbSend)
                with.save(RenderDir(QStringLiteral("program")) +
                          QStringLiteral("/focus-knob-zoom%1.png").arg(zoom));
            if (id == kFirstPartBar)
                with.save(RenderDir(QStringLiteral("program")) +
                          QStringLiteral("/focus-bar-zoom%1.png").arg(zoom));
        }
    }
}

// Tab goes round the panel's controls in the zoomed view as in the plain one.
TEST_F(FocusMark, TabGoesRoundAtEveryZoom) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    TMainDialog& panel = app->Panel();
    for (int zoom : {100, 150, 200}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        app->Command(ZoomCommand(zoom));
        QApplication::processEvents();
        std::vector<int> reachable;
        for (int id : PanelTabOrder())
            if (panel.Control(id)->isVisible() && panel.Control(id)->isEnabled())
                reachable.push_back(id);
        // Into the panel: in the zoomed view the first Tab enters it at its
        // first control.
        panel.Control(reachable.back())->setFocus(Qt::TabFocusReason);
        for (int k = 0; k < 2 && panel.ControlId(panel.focusWidget()) != reachable.front(); ++k)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(panel.ControlId(panel.focusWidget()), reachable.front());
        std::vector<int> got;
        for (std::size_t k = 0; k < reachable.size(); ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The panel's focus child: in the zoomed view the window's is the view.
            got.push_back(panel.ControlId(panel.focusWidget()));
        }
        std::vector<int> expected = reachable;
        std::rotate(expected.begin(), expected.begin() + 1, expected.end());
        EXPECT_EQ(got, expected);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(panel.ControlId(panel.focusWidget()), reachable.back());
    }
}

// The zoomed panel is in the window's accessible tree, once, as the plain one is.
TEST_F(FocusMark, TheZoomedPanelIsInTheWindowsAccessibleTree) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    QWidget* knob = app->Panel().Control(kRowReverbSend);
    for (int zoom : {100, 150, 200}) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        app->Command(ZoomCommand(zoom));
        QApplication::processEvents();
        // Down from the application, counting where the knob is found.
        int found = 0;
        std::vector<QAccessibleInterface*> todo{QAccessible::queryAccessibleInterface(qApp)};
        while (!todo.empty()) {
            QAccessibleInterface* i = todo.back();
            todo.pop_back();
            if (i->object() == knob) {
                ++found;
                // And up again to the main window.
                QAccessibleInterface* up = i;
                while (up != nullptr && up->object() != &app->Frame()) up = up->parent();
                EXPECT_NE(up, nullptr) << "the knob's parents do not reach the window";
            }
            for (int c = 0; c < i->childCount(); ++c)
                if (QAccessibleInterface* child = i->child(c)) todo.push_back(child);
        }
        EXPECT_EQ(found, 1);
    }
}

} // namespace
} // namespace ondrix::test
