// SPDX-License-Identifier: GPL-3.0-or-later
// Tooltips of the panel's controls as a hovering mouse asks for them.

#include "PanelFixture.h"

#include <QHelpEvent>
#include <QToolTip>

namespace ondrix::test {
namespace {

class ToolTips : public PanelTest {
  protected:
    // The tooltip a hover over control `id` shows.
    QString Hover(int id) {
        QToolTip::hideText();
        QWidget* w = W(id);
        const QPoint at = w->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, w->mapToGlobal(at));
        QApplication::sendEvent(w, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(ToolTips, NameValueAndRangeOfTheControlUnderTheMouse) {
    Open();
    panel->SelectPart(2);
    EXPECT_EQ(Hover(kRowReverbSend), QStringLiteral("Part 3 Reverb Send \u2014 40 (0\u2026127)"));
    EXPECT_EQ(Hover(kRowDetune),
              QStringLiteral("Part 3 Detune \u2014 0.0Hz (-12.8Hz\u202612.7Hz)"));
    // The text follows the value.
    DragKnob(kRowReverbSend, 3);
    EXPECT_EQ(Hover(kRowReverbSend), QStringLiteral("Part 3 Reverb Send \u2014 43 (0\u2026127)"));

    // A bar names its own part; a list names its choice; a button what it does.
    Click(355); // the volume page
    EXPECT_EQ(Hover(427), QStringLiteral("Part 17 Volume \u2014 100 (0\u2026127)"));
    EXPECT_TRUE(Hover(kComboEffectType).startsWith(QStringLiteral("Reverb Type \u2014 ")));
    EXPECT_EQ(Hover(kSoundOffButton), QStringLiteral("All Sound Off (also Enter on the panel)"));
    EXPECT_EQ(Hover(kFirstPartRadio + 4), QStringLiteral("Part 5"));
}

// Every control of the panel has a tooltip.
TEST_F(ToolTips, EveryControlHasOne) {
    Open();
    for (const ControlSpec& s : PanelLayout()) {
        if (s.cls == ControlClass::GroupBox || s.cls == ControlClass::Gauge) continue;
        if (panel->Control(s.id) == nullptr) continue;
        EXPECT_FALSE(panel->ToolTipFor(panel->Control(s.id)).isEmpty())
            << "control " << s.id << " (" << s.title << ")";
    }
}

} // namespace
} // namespace ondrix::test
