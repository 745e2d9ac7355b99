// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a voice on the whole panel: the voice list's position, typed
// letters and the Find Voice box, by real keys and mouse, checked at the
// recording ports.

#include "PanelFixture.h"
#include "panel/FindVoiceBox.h"

#include <QLineEdit>
#include <QScrollBar>

namespace ondrix::test {
namespace {

// Drives the voice list and the Find Voice box with key and mouse events, then checks both what
// the panel shows and which messages reached the ports. Voice builds the exact message sequence
// expected for a choice, and Box looks up the open search box afresh on each call. Tests clear the
// log just before the action they measure, so earlier messages do not count.
class VoiceFind : public PanelTest {
  protected:
    // The four messages of a normal voice choice.
    static std::vector<Bytes> Voice(int part, int msb, int lsb, int program) {
        // The order matters, since the tests compare whole vectors.
        return {Part(part, 0x07, 0), Part(part, 0x01, msb), Part(part, 0x02, lsb),
                Part(part, 0x03, program)};
    }
    FindVoiceBox* Box() const {
        // Runs pending deferred deletes first; otherwise findChild could still return a box that
        // is closed but not yet destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel->findChild<FindVoiceBox*>();
    }
};

TEST_F(VoiceFind, TheVoiceListShowsWhereItIsAndJumpsByTypedLetters) {
    Open();
    QScrollBar* position = List()->verticalScrollBar();
    EXPECT_FALSE(position->isVisible()); // the 32 parts fit
    DoubleClickRow(0);
    ASSERT_EQ(panel->VoiceListMode(), 1);
    ASSERT_EQ(List()->count(), 128);
    EXPECT_TRUE(position->isVisible());
    EXPECT_GT(position->maximum(), 0);
    // Taken before typing, so the last check can show that the list scrolled.
    const int top = position->value();

    Log().Clear();
    List()->setFocus();
    QTest::keyClicks(List(), "vio");
    EXPECT_EQ(List()->currentRow(), 40); // Violin
    ASSERT_FALSE(Sent().empty());
    // Only the last message is compared, as the letters before the final one may select voices of
    // their own.
    EXPECT_EQ(Sent().back(), Part(0, 0x03, 40));
    EXPECT_GT(position->value(), top); // scrolled down to it
}

TEST_F(VoiceFind, FindVoiceSearchesEveryBankAndPutsTheVoiceOnThePart) {
    Open();
    panel->SelectPart(2);
    // Drops whatever selecting the part sent, so the exact comparison below sees only the voice
    // choice.
    Log().Clear();
    QTest::keyClick(panel.get(), Qt::Key_F, Qt::ControlModifier);
    FindVoiceBox* box = Box();
    ASSERT_NE(box, nullptr) << "Ctrl+F opened no Find Voice box";
    QTest::keyClicks(box->Query(), "seq bass");
    ASSERT_EQ(box->Matches()->count(), 1);
    EXPECT_TRUE(box->Matches()->item(0)->text().startsWith("Seq Bass"));
    QTest::keyClick(box->Query(), Qt::Key_Return);

    // Looked up again, because the earlier pointer may dangle once the box closes.
    EXPECT_EQ(Box(), nullptr);
    // Part index 2 is the third part; program 39 is also the row expected in the list.
    EXPECT_EQ(Sent(), Voice(2, 0, 12, 39));
    EXPECT_EQ(panel->VoiceListMode(), 1);
    EXPECT_EQ(List()->currentRow(), 39);
    EXPECT_EQ(panel->Core().GetParam(kRowProgram, 2), 39);
}

TEST_F(VoiceFind, ArrowsChooseAmongTheMatchesAndEscapeChangesNothing) {
    Open();
    panel->OpenFindVoice();
    FindVoiceBox* box = Box();
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box->Query(), "piano");
    ASSERT_GT(box->Matches()->count(), 2);
    // The key goes to the query field, yet the match list moves from row 0 to row 1.
    QTest::keyClick(box->Query(), Qt::Key_Down);
    EXPECT_EQ(box->Matches()->currentRow(), 1);
    Log().Clear();
    QTest::keyClick(box->Query(), Qt::Key_Escape);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(Sent().empty());
}

} // namespace
} // namespace ondrix::test
