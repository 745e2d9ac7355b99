// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the program window for every model and display page, and of
// its dialogs, under the build folder (renders/program/), for looking at.

#include "ProgramFixture.h"
#include "RenderFiles.h"
#include "app/MenuCommands.h"
#include "panel/MixerDlg.h"
#include "program/MidiFileSettingsDlg.h"
#include "program/SynthDlg.h"
#include "program/testAboutDlg.h"

#include <QDir>
#include <QImage>

namespace ondrix::test {
namespace {

// Runs the program and writes what Qt grabs of its window and dialogs as PNG files into the folder
// ProgramRenders names. Each test writes a configuration before Start, then brings up the wanted
// page, zoom or dialog and grabs it. A picture that cannot be saved fails the test, and the window
// tests also check a least size; the looks are left to the eye.
QString ProgramRenders() {
    return RenderDir(QStringLiteral("program"));
}

bool Save(QWidget& w, const QString& name) {
    // grab paints the widget into a pixmap rather than reading the screen; the result is false
    // when the file cannot be written.
    return w.grab().save(ProgramRenders() + QLatin1Char('/') + name, "PNG");
}

class ScreenshotTest : public ProgramTest {};

TEST_F(ScreenshotTest, EveryModelAndPage) {
    for (const SynthModelInfo& m : SynthModels()) {
        WriteConfigText("[OPTIONS]\nSynth=" + std::string(m.configValue) + "\n");
        Start();
        for (int page = 0; page < 8; ++page) {
            app->Panel().SelectPage(page);
            // Runs the events queued by the page change, so that the grab shows the new page
            // settled.
            QApplication::processEvents();
            const QString name =
                QStringLiteral("window-%1-page%2.png")
                    .arg(QString::fromLatin1(m.configValue.data(),
                                             static_cast<qsizetype>(m.configValue.size())))
                    .arg(page);
            const QImage shot = app->Frame().grab().toImage();
            ASSERT_TRUE(shot.save(ProgramRenders() + QLatin1Char('/') + name, "PNG"))
                << name.toStdString();
            // The whole panel is in the picture, below the menu bar.
            EXPECT_GE(shot.width(), 730);
            EXPECT_GE(shot.height(), 458);
        }
        // Ends this program, so that the next model's configuration meets a fresh start.
        app.reset();
    }
}

TEST_F(ScreenshotTest, ZoomedWindows) {
    WriteConfigText("[OPTIONS]\nSynth=MU80\n");
    Start();
    for (int zoom : {150, 200}) {
        app->Command(ZoomCommand(zoom));
        QApplication::processEvents();
        const QImage shot = app->Frame().grab().toImage();
        // Multiplied before dividing: 730 * 150 / 100 is 1095, while 150 / 100 alone would be cut
        // to 1. At 200 the bound is 1460.
        EXPECT_GE(shot.width(), 730 * zoom / 100);
        EXPECT_TRUE(
            shot.save(ProgramRenders() + QStringLiteral("/window-MU80-zoom%1.png").arg(zoom)));
        // A piece at its real size, to judge the sharpness by.
        EXPECT_TRUE(shot.copy(QRect(400, 0, 700, 440))
                        .save(ProgramRenders() +
                              QStringLiteral("/window-MU80-zoom%1-detail.png").arg(zoom)));
    }
}

TEST_F(ScreenshotTest, Dialogs) {
    WriteConfigText("[OPTIONS]\nSynth=SW60\n");
    Start();
    app->Command(cmd::kSwMixer);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->Mixer()));
    EXPECT_TRUE(Save(app->Mixer(), QStringLiteral("mixer.png")));

    testAboutDlg about(nullptr);
    about.show();
    EXPECT_TRUE(Save(about, QStringLiteral("about.png")));

    // Declared before its dialog and so destroyed after it.
    EditState state;
    SynthDlg synth(nullptr, state);
    synth.show();
    EXPECT_TRUE(Save(synth, QStringLiteral("select-synth.png")));

    MidiFileSettings settings;
    MidiFileSettingsDlg midi(nullptr, settings, 0, false);
    midi.show();
    EXPECT_TRUE(Save(midi, QStringLiteral("midi-file-settings.png")));
}

} // namespace
} // namespace ondrix::test
