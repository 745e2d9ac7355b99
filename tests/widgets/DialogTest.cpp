// SPDX-License-Identifier: GPL-3.0-or-later
// The program's dialogs, driven with real clicks.

#include "app/SynthChange.h"
#include "app/VersionBlock.h"
#include "controls/QtText.h"
#include "model/SynthModels.h"
#include "program/HelpWindow.h"
#include "program/MidiFileSettingsDlg.h"
#include "program/ProgramDialogs.h"
#include "program/QtFileDialogs.h"
#include "program/SynthDlg.h"
#include "program/testAboutDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace ondrix {
namespace {

// Builds the program's dialogs one at a time, without the main window, and works them with clicks,
// keys and scroll actions. In the synth and MIDI settings tests the caller's struct is filled
// first, handed to the dialog, changed through a widget and read back, so the struct shows what
// the dialog writes while it is still open. Many widgets are found by control number or object
// name, so renumbering or renaming one breaks these tests. The struct has to outlive its dialog.
TEST(SynthDlgTest, ListsTheModelsInOrderAndAClickChangesTheModelAtOnce) {
    EditState state;
    state.synthFamily = 1;
    state.synthModel = MODEL_DB50;
    SynthDlg dlg(nullptr, state);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select Synth"));
    dlg.show();

    // Top to bottom: MU80, MU50, DB50XG, SW60XG, XG Level 1.
    const std::pair<int, const char*> order[] = {{20001, "MU80 External Module"},
                                                 {20003, "MU50 External Module"},
                                                 {20002, "DB50XG Daughter Card"},
                                                 {20004, "SW60XG Sound Card"},
                                                 {20006, "XG Level 1"}};
    // Starting at -1 lets a first button at y 0 pass. Each later one must lie strictly lower than
    // the one before, so two buttons side by side fail as well.
    int lastY = -1;
    for (const auto& [id, text] : order) {
        QRadioButton* r = dlg.RadioButton(id);
        ASSERT_NE(r, nullptr) << id;
        EXPECT_EQ(r->text(), QString::fromLatin1(text));
        EXPECT_GT(r->y(), lastY) << id;
        lastY = r->y();
        // Run over all five ids, this also proves that no second button is checked: family 1 with
        // MODEL_DB50 belongs to 20002 alone.
        EXPECT_EQ(r->isChecked(), id == 20002) << id;
    }
    EXPECT_NE(dlg.findChild<QGroupBox*>(QStringLiteral("group20005")), nullptr);

    QTest::mouseClick(dlg.RadioButton(20006), Qt::LeftButton);
    EXPECT_EQ(state.synthFamily, 1);
    EXPECT_EQ(state.synthModel, MODEL_LVL1);
    // The MU80 and the MU50 share MODEL_MU and differ in the family, 0 here and 1 for the MU50, so
    // the model alone cannot tell them apart.
    QTest::mouseClick(dlg.RadioButton(20001), Qt::LeftButton);
    EXPECT_EQ(state.synthFamily, 0);
    EXPECT_EQ(state.synthModel, MODEL_MU);
}

// Detect asks the detector; a model it names is clicked, its text shown.
TEST(SynthDlgTest, DetectClicksTheModelTheDeviceNames) {
    EditState state; // MU80
    // The detector below captures this by reference, so resetting it later turns the same dialog's
    // next Detect into a failed one.
    std::optional<SynthModelInfo> answer = FindSynthByConfig("SW60");
    int asked = 0;
    // The detector answers in two ways: the optional names the model, or is empty when no device
    // was found, and the text is filled in either case for the label.
    SynthDlg dlg(nullptr, state, [&](std::string& text) {
        ++asked;
        text = answer ? "found" : "Nothing answered";
        return answer;
    });
    dlg.show();
    auto* detect = dlg.findChild<QPushButton*>(QStringLiteral("detect"));
    auto* text = dlg.findChild<QLabel*>(QStringLiteral("detectText"));
    ASSERT_NE(detect, nullptr);
    ASSERT_NE(text, nullptr);
    QTest::mouseClick(detect, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dlg.RadioButton(20004)->isChecked());
    EXPECT_EQ(state.synthFamily, 1);
    EXPECT_EQ(state.synthModel, MODEL_SW60);
    EXPECT_EQ(text->text(), QStringLiteral("found"));

    answer.reset();
    QTest::mouseClick(detect, Qt::LeftButton);
    EXPECT_EQ(state.synthModel, MODEL_SW60) << "nothing answered: the choice stays";
    EXPECT_EQ(text->text(), QStringLiteral("Nothing answered"));

    // Without a detector (no ports yet) Detect is off and says what to do.
    EditState other;
    SynthDlg plain(nullptr, other);
    auto* off = plain.findChild<QPushButton*>(QStringLiteral("detect"));
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->isEnabled());
    EXPECT_EQ(plain.findChild<QLabel*>(QStringLiteral("detectText"))->text(),
              QtText(kDetectNeedsPorts));
}

// The dialog asks its question; Cancel (or closing it) puts back the model
// it opened with, the default one at the first start.
TEST(SynthDlgTest, AsksWhichAndCancelKeepsTheModelItOpenedWith) {
    for (const bool viaClose : {false, true}) {
        SCOPED_TRACE(viaClose ? "closed" : "Cancel");
        EditState state; // the default model, as at the first start
        // Copied before the dialog gets hold of the state, as the click below changes the state
        // itself.
        const EditState opened = state;
        SynthDlg dlg(nullptr, state);
        dlg.show();
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("question"))->text(),
                  QStringLiteral("Which tone generator do you have?"));
        // The model has to change first, or the checks after Cancel would pass with nothing to put
        // back.
        QTest::mouseClick(dlg.RadioButton(20004), Qt::LeftButton);
        EXPECT_EQ(state.synthModel, MODEL_SW60);
        if (viaClose)
            dlg.reject();
        else
            QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("button2")),
                              Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_EQ(state.synthFamily, opened.synthFamily);
        EXPECT_EQ(state.synthModel, opened.synthModel);
    }
    // OK keeps the click.
    EditState state;
    SynthDlg dlg(nullptr, state);
    dlg.show();
    QTest::mouseClick(dlg.RadioButton(20003), Qt::LeftButton);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("button1")), Qt::LeftButton);
    EXPECT_EQ(state.synthFamily, 1);
    EXPECT_EQ(state.synthModel, MODEL_MU);
}

// The family is looked at before the model: family 0 means the MU80 even when the model beside it,
// here MODEL_SW60, belongs to a family 1 device.
TEST(SynthDlgTest, FamilyZeroChecksTheMu80WhateverTheModel) {
    EditState state;
    state.synthFamily = 0;
    state.synthModel = MODEL_SW60;
    SynthDlg dlg(nullptr, state);
    EXPECT_TRUE(dlg.RadioButton(20001)->isChecked());
}

// GoogleTest builds a new fixture for each test, so the settings start from their defaults every
// time, and as a member they outlive the dialog local to the test body.
class MidiFileSettingsDlgTest : public ::testing::Test {
  protected:
    MidiFileSettings settings;
};

TEST_F(MidiFileSettingsDlgTest, ADb50xgWithThirtyTwoStoredPartsShowsSixteenAndGreysThirtyTwo) {
    settings.parts = 1;
    MidiFileSettingsDlg dlg(nullptr, settings, 1, false);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Midi File Settings"));
    EXPECT_TRUE(dlg.Radio(109)->isChecked());
    EXPECT_TRUE(dlg.Radio(109)->isEnabled());
    EXPECT_FALSE(dlg.Radio(110)->isEnabled());
    EXPECT_EQ(dlg.Radio(109)->text(), QStringLiteral(" 16"));
    // The parts setting is an index, not a count: 0 goes with the 16 button and 1 with the 32
    // button. Building the dialog has already written the 0, with no click.
    EXPECT_EQ(settings.parts, 0);
}

TEST_F(MidiFileSettingsDlgTest, RadiosAndTimebaseTakeEffectAtOnce) {
    MidiFileSettingsDlg dlg(nullptr, settings, 0, false);
    dlg.show();
    EXPECT_TRUE(dlg.Radio(103)->isChecked()); // format 1
    EXPECT_TRUE(dlg.Radio(106)->isChecked()); // Edits Only
    // Clicks one after the other would make a double click of the last.
    dlg.Radio(102)->click();
    dlg.Radio(108)->click();
    dlg.Radio(110)->click();
    EXPECT_EQ(settings.format, 0);
    // One click on the format sets both fields, so the stored format never lags behind the one in
    // use here.
    EXPECT_EQ(settings.storedFormat, 0);
    EXPECT_EQ(settings.content, CONTENT_SYSEX);
    EXPECT_EQ(settings.parts, 1);

    QComboBox* list = dlg.TimebaseList();
    ASSERT_EQ(list->count(), 12);
    EXPECT_EQ(list->currentText(), QStringLiteral("480"));
    list->setFocus();
    // Home picks the first row, and the choice is written twice: as the division, 48, and as its
    // row in the list, 0.
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(settings.division, 48);
    EXPECT_EQ(settings.timebaseIndex, 0);
}

TEST_F(MidiFileSettingsDlgTest, TheTempoBarMovesByHundredthsAndTenths) {
    settings.tempo = 97.5;
    MidiFileSettingsDlg dlg(nullptr, settings, 0, false);
    QScrollBar* bar = dlg.TempoBar();
    // The bar counts in hundredths, so 97.5 stands at 9750. A single step adds 1, giving 9751 or
    // 97.51, and a page step takes off 10, giving 9741 or 97.41.
    EXPECT_EQ(bar->value(), 9750);
    EXPECT_EQ(dlg.TempoLabel()->text(), QStringLiteral("97.50"));
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_DOUBLE_EQ(settings.tempo, 97.51);
    EXPECT_EQ(dlg.TempoLabel()->text(), QStringLiteral("97.51"));
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_DOUBLE_EQ(settings.tempo, 97.41);
}

TEST_F(MidiFileSettingsDlgTest, ATempoTypedOnTheBarOrItsText) {
    settings.tempo = 97.5f;
    MidiFileSettingsDlg dlg(nullptr, settings, 0, false);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Looks the line up afresh each time, since a closed one may be gone. Running the deferred
    // deletes first matters: a line closed with deleteLater would otherwise still be found as a
    // child, and the checks for null would fail.
    auto entry = [&dlg] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dlg.findChild<QLineEdit*>("ValueEntry");
    };
    dlg.TempoBar()->setFocus();
    // The key that opens the line is also its first character, so the 20.5 typed next makes 120.5.
    QTest::keyClick(dlg.TempoBar(), Qt::Key_1);
    ASSERT_NE(entry(), nullptr);
    QTest::keyClicks(entry(), "20.5");
    QTest::keyClick(entry(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(settings.tempo, 120.5);
    EXPECT_EQ(dlg.TempoBar()->value(), 12050);
    EXPECT_EQ(dlg.TempoLabel()->text(), QStringLiteral("120.50"));
    EXPECT_EQ(entry(), nullptr);
    EXPECT_TRUE(dlg.isVisible()); // Enter in the line is not the dialog's OK

    QTest::mouseDClick(dlg.TempoLabel(), Qt::LeftButton, {}, dlg.TempoLabel()->rect().center());
    ASSERT_NE(entry(), nullptr);
    EXPECT_EQ(entry()->selectedText(), QStringLiteral("120.50"));
    // The old text is selected, so typing replaces it. Return on 300 is refused: the tempo stays
    // at 120.5 and the line stays open, which is why the Escape below still finds it.
    QTest::keyClicks(entry(), "300");
    QTest::keyClick(entry(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(settings.tempo, 120.5);
    QTest::keyClick(entry(), Qt::Key_Escape);
    EXPECT_EQ(entry(), nullptr);
    EXPECT_TRUE(dlg.isVisible());
}

TEST_F(MidiFileSettingsDlgTest, AMergedTempoOutsideTheBarShowsItselfUntilTheBarIsTouched) {
    settings.tempo = 300.0;
    settings.division = 100;
    MidiFileSettingsDlg dlg(nullptr, settings, 0, false);
    // This is a resting place and not the end of the bar, which took 12050 in the test above. The
    // label keeps the true 300.00. The timebase list does the same with a division of 100 that it
    // does not offer: it shows 480 and leaves the setting alone.
    EXPECT_EQ(dlg.TempoBar()->value(), 12000);
    EXPECT_EQ(dlg.TempoLabel()->text(), QStringLiteral("300.00"));
    EXPECT_EQ(dlg.TimebaseList()->currentText(), QStringLiteral("480"));
    EXPECT_EQ(settings.division, 100);
    // The step counts from where the bar rests, not from 300: 12000 less 1 is 11999, so the tempo
    // becomes 119.99.
    dlg.TempoBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_DOUBLE_EQ(settings.tempo, 119.99);
}

TEST_F(MidiFileSettingsDlgTest, AKeptFormatZeroSongFixesTheFormat) {
    settings.format = 0;
    // The last argument is what locks the format. Both buttons are greyed, and the checked one
    // still shows which format the song has.
    MidiFileSettingsDlg dlg(nullptr, settings, 0, true);
    EXPECT_TRUE(dlg.Radio(102)->isChecked());
    EXPECT_FALSE(dlg.Radio(102)->isEnabled());
    EXPECT_FALSE(dlg.Radio(103)->isEnabled());
}

TEST(AboutDlgTest, ShowsTheVersionLinesOfTheVersionInformation) {
    VersionStrings strings;
    strings.productName = "Ondrix";
    strings.productVersion = "2.0";
    strings.legalCopyright = "Copyright (C) 2026 Someone";
    ProjectRCVersion version(BuildVersionBlock(strings, kVersionTranslation));
    testAboutDlg dlg(nullptr, version);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About Ondrix"));
    EXPECT_EQ(dlg.VersionLine(), QStringLiteral("Ondrix Version 2.0"));
    EXPECT_EQ(dlg.CopyrightLine(), QStringLiteral("Copyright (C) 2026 Someone"));
    EXPECT_EQ(dlg.SpecialBuildLine(), QString());
    EXPECT_EQ(dlg.LicenseLine(), QStringLiteral("Free software: GNU GPL, version 3 or later"));
    EXPECT_EQ(dlg.size(), QSize(364, 276));

    // The block is built anew from the same strings, so the special build text is the one
    // difference between the two dialogs.
    strings.specialBuild = "Test build";
    ProjectRCVersion special(BuildVersionBlock(strings, kVersionTranslation));
    testAboutDlg withSpecial(nullptr, special);
    EXPECT_EQ(withSpecial.SpecialBuildLine(), QStringLiteral("Test build"));
}

TEST(AboutDlgTest, WithoutVersionInformationTheLabelsStay) {
    // An empty optional stands for a program without a version block. The lines then fall back to
    // their bare label words instead of going blank.
    ProjectRCVersion none(std::nullopt);
    testAboutDlg dlg(nullptr, none);
    EXPECT_EQ(dlg.VersionLine(), QStringLiteral("Version"));
    EXPECT_EQ(dlg.CopyrightLine(), QStringLiteral("Copyright"));
}

TEST(HelpWindowTest, OpensTheManualAtItsContents) {
    const auto contents = FindManual();
    // Stops the test here when no manual is found, because the lines below dereference the
    // optional.
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->filename(), "index.html");
    HelpWindow help(nullptr, *contents);
    help.resize(640, 480);
    help.show();
    QApplication::processEvents();
    EXPECT_FALSE(help.Browser().toPlainText().isEmpty());
    EXPECT_TRUE(help.Browser().source().toLocalFile().endsWith(QStringLiteral("index.html")));
    help.grab().save(QStringLiteral(ONDRIX_RENDER_DIR "/program/help.png"));
}

TEST(QtFileDialogsTest, FiltersBecomeQtFiltersThatAlsoMatchLowerCase) {
    // The list comes as pairs of text and pattern, each ended by a bar. The bar at the very end
    // must not add an empty filter, and the lower-case pattern matters where file names are
    // case-sensitive.
    EXPECT_EQ(QtNameFilters("System Setup (*.XGS)|*.XGS|Part Setup (*.XGP)|*.XGP|"),
              (QStringList{"System Setup (*.XGS *.xgs)", "Part Setup (*.XGP *.xgp)"}));
}

TEST(DifferencesDlgTest, ShowsTheTextReadOnlyAndCloses) {
    const std::string text = "Part 3:\n  Part 3 Volume: 77 \u2192 100\n";
    // With no parent widget nothing in Qt deletes the dialog, so the pointer here owns it.
    std::unique_ptr<QDialog> dlg(MakeDifferencesDialog(nullptr, "Differences from A.XGS", text));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Differences from A.XGS"));
    auto* view = dlg->findChild<QPlainTextEdit*>("differences");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isReadOnly());
    // Compared as UTF-8, so the arrow and the line breaks must come through the text view
    // unchanged.
    EXPECT_EQ(view->toPlainText().toStdString(), text);
    dlg->show();
    auto* box = dlg->findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QPushButton* close = box->button(QDialogButtonBox::Close);
    ASSERT_NE(close, nullptr);
    // Close has the reject role in a button box, hence Rejected below. The dialog is hidden and
    // not deleted, so its result can still be read.
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
}

} // namespace
} // namespace ondrix
