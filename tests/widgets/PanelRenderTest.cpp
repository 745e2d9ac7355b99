// SPDX-License-Identifier: GPL-3.0-or-later
// The whole panel rendered offscreen for each synth and each display page, to
// PNG files under the build folder (with 2x quarters for a closer look), and
// checked for what each page and synth must show.

#include "PanelFixture.h"
#include "RenderFiles.h"
#include "panel/PanelBackground.h"

#include <QDir>
#include <QImage>

namespace ondrix::test {
namespace {

struct Synth {
    const char* name;
    int family;
    int model;
};
constexpr Synth kSynths[] = {{"MU80", 0, MODEL_MU},
                             {"MU50", 1, MODEL_MU},
                             {"DB50XG", 1, MODEL_DB50},
                             {"SW60XG", 1, MODEL_SW60},
                             {"XGLevel1", 1, MODEL_LVL1}};

class PanelRender : public PanelTest {
  protected:
    QImage Render(qreal dpr) {
        QImage img(panel->size() * dpr, QImage::Format_ARGB32);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::black);
        panel->render(&img);
        return img;
    }
    void Save(const QImage& img, const QString& name) {
        const QString file =
            RenderDir(QStringLiteral("panel")) + QLatin1Char('/') + name + QStringLiteral(".png");
        EXPECT_TRUE(img.save(file)) << file.toStdString();
    }
    void SaveQuarters(const QImage& img, const QString& name) {
        const int w = img.width() / 2;
        const int h = img.height() / 2;
        const char* const parts[] = {"nw", "ne", "sw", "se"};
        for (int q = 0; q < 4; ++q) {
            QImage part = img.copy((q % 2) * w, (q / 2) * h, w, h);
            part.setDevicePixelRatio(1);
            Save(part, name + QLatin1Char('_') + QLatin1String(parts[q]));
        }
    }
    static QRgb At(const QImage& img, int x, int y) {
        const qreal dpr = img.devicePixelRatio();
        return img.pixel(static_cast<int>(x * dpr), static_cast<int>(y * dpr));
    }
};

TEST_F(PanelRender, EverySynthAndPage) {
    std::vector<QImage> logos;
    for (const Synth& s : kSynths) {
        Open(s.family, s.model);
        std::vector<QImage> pages;
        for (int page = 0; page < kDisplayPages; ++page) {
            panel->SelectPage(page);
            QApplication::processEvents();
            const QString name =
                QStringLiteral("panel_%1_page%2").arg(QLatin1String(s.name)).arg(page);
            const QImage one = Render(1.0);
            Save(one, name);
            pages.push_back(one);
            if (page == 0 || page == PAGE_PAN || page == PAGE_AD) {
                const QImage two = Render(2.0);
                Save(two, name + QStringLiteral("@2x"));
                SaveQuarters(two, name + QStringLiteral("@2x"));
            }
        }
        logos.push_back(pages[0].copy(380, 3, kLogoWidth, kLogoHeight));

        // The envelope display fills the display on the envelope pages; the
        // bar pages show the display's teal around the bars.
        const QRgb teal = PanelColour(6).rgb();
        EXPECT_NE(At(pages[PAGE_AMP_EG], 226, 100), teal) << s.name;
        EXPECT_EQ(At(pages[PAGE_VOLUME], 226, 100), teal) << s.name;
        // The master bar's place: a bar on VOLUME, bare display on PAN.
        EXPECT_NE(At(pages[PAGE_VOLUME], 248, 154), teal) << s.name;
        EXPECT_EQ(At(pages[PAGE_PAN], 248, 154), teal) << s.name;
        panel.reset();
    }
    // Each synth shows its own logo.
    for (std::size_t i = 0; i < logos.size(); ++i)
        for (std::size_t j = i + 1; j < logos.size(); ++j)
            EXPECT_NE(logos[i], logos[j]) << kSynths[i].name << " and " << kSynths[j].name;
}

// Drum-key edit with a key picked, and the voice list of a bank: the labels
// and the list marks these states draw.
TEST_F(PanelRender, DrumKeyEditAndVoiceList) {
    Open();
    panel->Core().SetParam(2, kRowPartMode, 0);
    panel->RefreshPartDisplay();
    Click(kDrumKeySwitch);
    QTest::mouseClick(W(kKeyboard), Qt::LeftButton, {}, QPoint(177, 20)); // note 38
    QApplication::processEvents();
    const QImage drum = Render(2.0);
    Save(drum, QStringLiteral("panel_MU80_drumkey@2x"));
    SaveQuarters(drum, QStringLiteral("panel_MU80_drumkey@2x"));

    Click(376);
    DoubleClickRow(1);
    Click(317); // bank KSP: its own voices among default names
    QApplication::processEvents();
    const QImage voices = Render(2.0);
    Save(voices, QStringLiteral("panel_MU80_voices@2x"));
    SaveQuarters(voices, QStringLiteral("panel_MU80_voices@2x"));
    // The label under knob 47 reads ALTGRP in drum-key edit, PORTA again now.
    EXPECT_NE(drum.copy(1002, 774, 64, 16), voices.copy(1002, 774, 64, 16));
}

} // namespace
} // namespace ondrix::test
