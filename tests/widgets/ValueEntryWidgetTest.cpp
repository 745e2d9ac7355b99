// SPDX-License-Identifier: GPL-3.0-or-later
// Typed values on the whole panel, by real keys and mouse, checked at the
// recording ports.

#include "PanelFixture.h"
#include "controls/KnobDial.h"
#include "controls/ValueEntryBox.h"
#include "controls/logic/KnobLogic.h"

#include <QLabel>

namespace ondrix::test {
namespace {

class ValueEntry : public PanelTest {
  protected:
    // The open line; a closed one is deleted first.
    ValueEntryBox* Entry() const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel->findChild<ValueEntryBox*>("ValueEntry");
    }
    void Type(const QString& text, Qt::Key end = Qt::Key_Return) {
        ValueEntryBox* line = Entry();
        ASSERT_NE(line, nullptr) << "no entry line open";
        QTest::keyClicks(line, text);
        QTest::keyClick(line, end);
        QApplication::processEvents();
    }
    void DoubleClickValueBox(int id) {
        auto* knob = C<KnobDial>(id);
        const QPoint box = ToQPoint(KnobTextRect(knob->Binding().style, knob->width()));
        QTest::mouseClick(knob, Qt::LeftButton, {}, box);
        QTest::mouseDClick(knob, Qt::LeftButton, {}, box);
    }
    static QPoint ToQPoint(const Rect& r) {
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(ValueEntry, DoubleClickOnTheBoxTypesTheDetuneInItsUnits) {
    Open();
    DoubleClickValueBox(kRowDetune);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->text(), QStringLiteral("0.0Hz")); // the box's text, selected
    EXPECT_TRUE(Entry()->hasSelectedText());
    Type(QStringLiteral("-12.8"));
    // One edit: the detune's two nibbles in one message.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Xg(0x08, 0x00, 0x09, {0x00, 0x00})}));
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_TRUE(W(kRowDetune)->hasFocus());
}

TEST_F(ValueEntry, DigitOnAFocusedKnobStartsTheEntryAndEnterStaysSoundOff) {
    Open();
    W(kRowVolume)->setFocus();
    QTest::keyClick(W(kRowVolume), Qt::Key_4);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->text(), QStringLiteral("4"));
    Type(QStringLiteral("0"));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Part(0, 0x0B, 40)}));

    // Enter on the knob itself is still all sound off (not an entry).
    Log().Clear();
    QTest::keyClick(W(kRowVolume), Qt::Key_Return);
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_EQ(SentTo(OutPort::A).size(), 48u);
}

TEST_F(ValueEntry, WrongEntrySaysWhatIsAllowedAndEscapeCancels) {
    Open();
    W(kRowVolume)->setFocus();
    QTest::keyClick(W(kRowVolume), Qt::Key_F2);
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->text(), QStringLiteral("100"));
    Type(QStringLiteral("200"));
    ASSERT_NE(Entry(), nullptr) << "a refused entry stays open";
    EXPECT_EQ(Entry()->Error(), QStringLiteral("Type a value from 0 to 127."));
    // A screen reader hears the line as the knob, and the reason.
    EXPECT_EQ(Entry()->accessibleName(), QStringLiteral("Part 1 Volume"));
    EXPECT_EQ(Entry()->accessibleDescription(), Entry()->Error());
    auto* shown = panel->findChild<QLabel*>("ValueEntryError");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    Type(QStringLiteral("50"), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(Entry(), nullptr);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(panel->Core().GetParam(kRowVolume, 0), 100);
}

TEST_F(ValueEntry, ABarTakesATypedValueForItsOwnPart) {
    Open();
    Click(355);                                                              // the volume page
    QTest::mouseDClick(W(427), Qt::LeftButton, {}, W(427)->rect().center()); // part 17's bar
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()->text(), QStringLiteral("100"));
    Log().Clear();
    Type(QStringLiteral("64"));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Part(16, 0x0B, 64)}));
    EXPECT_EQ(panel->Core().GetParam(kRowVolume, 0), 100);
}

} // namespace
} // namespace ondrix::test
