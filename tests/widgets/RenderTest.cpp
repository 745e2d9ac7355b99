// SPDX-License-Identifier: GPL-3.0-or-later
// Renders every control class in its states to PNG files under the build
// folder, at 1x and at 3x, and checks that the states look different.

#include "RenderFiles.h"
#include "WidgetFixture.h"
#include "controls/KnobDial.h"
#include "controls/LCDCtrl.h"
#include "controls/MyBar.h"
#include "controls/MyCombo.h"
#include "controls/MyList.h"
#include "controls/NewKnob.h"
#include "controls/NewStateb.h"
#include "controls/PicButton.h"
#include "controls/Radio.h"
#include "controls/TKeyBrd.h"
#include "controls/TStateb.h"
#include "controls/TWheel.h"
#include "controls/TimeButton.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

namespace ondrix::test {
namespace {

// Draws the controls in four states, saves the pictures as PNG files and compares the states pixel
// by pixel. A test builds a control and gives RenderStates two functions, one that sets a changed
// value and one that puts the first value back. RenderStates returns the four 1x pictures, and
// ExpectDistinct compares the later ones with the first. The index into kStates is the state
// number throughout: it picks the file name, the picture to compare and the column on the contact
// sheets that TearDown writes.
const char* const kStates[] = {"default", "changed", "focused", "disabled"};

// The mixer controls need a host to report to; this one ignores the calls, since only their looks
// matter here.
struct NoMixer final : MixerHost {
    void KnobChanged(int) override {}
    void SwitchClicked(int) override {}
};

class RenderTest : public WidgetTest {
  protected:
    // The image gets more pixels but keeps the widget's own coordinates: a knob of 32 by 46 at a
    // ratio of 3 fills 96 by 138 pixels.
    QImage Render(QWidget& w, qreal dpr) {
        QImage img(w.size() * dpr, QImage::Format_ARGB32);
        img.setDevicePixelRatio(dpr);
        // A new QImage has undefined contents, and places the widget does not paint would differ
        // at random between two renders.
        img.fill(QColor(192, 192, 192));
        w.render(&img);
        return img;
    }

    // Renders `w` in its four states; `change` puts a non-default value in
    // the model (or the control). Returns the 1x images.
    std::vector<QImage> RenderStates(const QString& name, QWidget& w,
                                     const std::function<void()>& change,
                                     const std::function<void()>& reset) {
        std::vector<QImage> out;
        // Kept for the failure messages of ExpectDistinct, which gets only the pictures and not
        // the name.
        rendered_ = name.toStdString();
        w.show();
        for (int s = 0; s < 4; ++s) {
            // Runs before every state, so that the value set for "changed" is gone again when
            // "focused" and "disabled" are drawn.
            reset();
            // Comes before the focus is set, because a disabled widget cannot take it. State 3 is
            // the disabled one.
            w.setEnabled(s != 3);
            if (s == 1) change();
            if (s == 2) {
                w.setFocus();
                QApplication::processEvents();
            } else {
                w.clearFocus();
            }
            for (qreal dpr : {1.0, 3.0}) {
                const QImage img = Render(w, dpr);
                const QString file = QStringLiteral("%1/%2_%3@%4x.png")
                                         .arg(dir_, name, kStates[s])
                                         .arg(static_cast<int>(dpr));
                EXPECT_TRUE(img.save(file)) << file.toStdString();
                // Only the 1x pictures are compared; the sheets get both sizes.
                if (dpr == 1.0) out.push_back(img);
                sheet_.push_back({name, s, dpr, img});
            }
        }
        // The control stays in the window while the next one is rendered, so it must not keep the
        // focus.
        w.setEnabled(true);
        w.clearFocus();
        return out;
    }

    // Each state must change at least `share` of the pixels of the default
    // (0: one pixel). Controls without a disabled picture of their own (bars,
    // the wheel, the keyboard, the lists, the envelope display, page radios and
    // the switches drawn from one picture) pass hasDisabledLook = false; the
    // keyboard, the lists, the pan bar and the envelope display show no focus.
    void ExpectDistinct(const std::vector<QImage>& img, double share, bool hasDisabledLook = true,
                        bool hasFocusLook = true) const {
        ASSERT_EQ(img.size(), 4u);
        // For the 32 by 46 knob and a share of 0.15 this is 220 of 1472 pixels. A share of 0 would
        // accept equal pictures, so the limit is at least 1.
        const int least = std::max(1, static_cast<int>(img[0].width() * img[0].height() * share));
        // Pictures of different sizes give -1, which also fails here.
        EXPECT_GE(DifferentPixels(img[0], img[1]), least) << rendered_ << " changed";
        if (hasFocusLook) {
            // One pixel is enough for the focus, whatever the share.
            EXPECT_GE(DifferentPixels(img[0], img[2]), 1) << rendered_ << " focused";
        }
        if (hasDisabledLook) {
            EXPECT_GE(DifferentPixels(img[0], img[3]), least) << rendered_ << " disabled";
        }
    }

    void SetUp() override {
        // The folder must be known before the first render, and the window must be on show, since
        // a child is visible and can take the focus only in a visible window.
        dir_ = RenderDir();
        Show();
    }

    // Contact sheets of everything rendered, for looking at: the 3x renders,
    // and the 1x renders enlarged 4 times pixel by pixel.
    void TearDown() override {
        // Without any render there would be no rows to measure and nothing to draw.
        if (sheet_.empty()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The name of the running test is part of the file name, so the tests do not overwrite
        // each other's sheets.
        const QString test = QString::fromLatin1(info->name());
        SaveSheet(3.0, 1, QStringLiteral("%1/sheet_%2@3x.png").arg(dir_, test));
        SaveSheet(1.0, 4, QStringLiteral("%1/sheet_%2@1x_zoom4.png").arg(dir_, test));
    }

    // Works in two passes: the first picks the renders of one ratio and measures the sheet, the
    // second draws them. Each control takes one row, with its four states side by side.
    void SaveSheet(qreal dpr, int zoom, const QString& file) const {
        std::vector<std::pair<int, QImage>> shots;
        int width = 0, height = 0, rowHeight = 0;
        for (const auto& e : sheet_) {
            if (e.dpr != dpr) continue;
            QImage pixels = e.image;
            pixels.setDevicePixelRatio(1.0); // one image pixel per sheet pixel
            if (zoom > 1)
                pixels = pixels.scaled(pixels.size() * zoom, Qt::IgnoreAspectRatio,
                                       Qt::FastTransformation);
            rowHeight = std::max(rowHeight, pixels.height());
            // Four columns with 12 pixels between them and 12 for the margins: pictures 96 pixels
            // wide need (96 + 12) * 4 + 12 = 444. The widest control decides.
            width = std::max(width, (pixels.width() + 12) * 4 + 12);
            // State 3 is the last one RenderStates adds for a control, so it ends the row. The
            // second pass relies on the same order.
            if (e.state == 3) {
                height += rowHeight + 12;
                rowHeight = 0;
            }
            shots.emplace_back(e.state, std::move(pixels));
        }
        QImage sheet(width, height + 12, QImage::Format_ARGB32);
        sheet.fill(QColor(150, 150, 150));
        QPainter p(&sheet);
        int y = 6;
        rowHeight = 0;
        for (const auto& [state, pixels] : shots) {
            p.drawImage(6 + state * (pixels.width() + 12), y, pixels);
            rowHeight = std::max(rowHeight, pixels.height());
            if (state == 3) {
                y += rowHeight + 12;
                rowHeight = 0;
            }
        }
        // The painter has to be finished before the image it draws on is saved.
        p.end();
        EXPECT_TRUE(sheet.save(file));
    }

    // A render together with its place on the sheets: dpr decides which sheet it goes to and state
    // which column.
    struct Shot {
        QString name;
        int state;
        qreal dpr;
        QImage image;
    };
    std::vector<Shot> sheet_;
    QString dir_;
    std::string rendered_; // the control RenderStates last rendered
};

TEST_F(RenderTest, Knobs) {
    // Makes the change and reset functions for a control bound to a parameter. The numbers are
    // captured by value, because the returned functions run after this call has ended. The row
    // must be the one the control shows, or the change would not appear in its picture.
    const auto bound = [this](int row, int changed) {
        return std::make_pair([this, row, changed] { core.SetParam(changed, row, 0); },
                              [this, row] {
                                  // Reads the value to go back to from the default image, so no
                                  // default has to be written into the tests.
                                  core.SetParam(
                                      core.GetParam(DefaultImage(), LookupBinding(row), 0), row, 0);
                              });
    };
    KnobDial knob(&window, kRowVolume, "partctrl", {10, 10, 32, 46}, resources, host,
                  LookupBinding(kRowVolume), kKnobImages);
    auto [c1, r1] = bound(29, 60);
    ExpectDistinct(RenderStates("KnobDial_knob", knob, c1, r1), 0.15);
    KnobDial box(&window, kRowPortamentoTime, "partctrl", {50, 10, 32, 14}, resources, host,
                 LookupBinding(kRowPortamentoTime), kValueBoxImages);
    auto [c2, r2] = bound(47, 30);
    ExpectDistinct(RenderStates("KnobDial_box", box, c2, r2), 0.3);
    KnobDial small(&window, kRowRcvChannel, "midictrl", {90, 10, 21, 12}, resources, host,
                   LookupBinding(kRowRcvChannel), kSmallBoxImages);
    auto [c3, r3] = bound(79, 5);
    ExpectDistinct(RenderStates("KnobDial_small", small, c3, r3), 0.3);
    // Declared before the knob that uses it, so it is destroyed after the knob.
    NoMixer mixer;
    NewKnob mk(&window, 400, "", {120, 10, 32, 32}, resources, mixer, kMixerKnobImages);
    ExpectDistinct(RenderStates(
                       "NewKnob", mk, [&] { mk.SetValue(100); }, [&] { mk.SetValue(0); }),
                   0.0, false);
}

TEST_F(RenderTest, SwitchesAndButtons) {
    TStateb led(&window, kRowPortamentoSwitch, "", {10, 10, 10, 10}, resources, host,
                LookupBinding(kRowPortamentoSwitch), kLedImages);
    ExpectDistinct(RenderStates(
                       "TStateb_led", led, [&] { core.SetParam(1, kRowPortamentoSwitch, 0); },
                       [&] { core.SetParam(0, kRowPortamentoSwitch, 0); }),
                   0.2);
    TStateb ctrl(&window, kRowCtrlMessages, "", {30, 10, 44, 25}, resources, host,
                 LookupBinding(kRowCtrlMessages), kCtrlMsgSwitchImages);
    ExpectDistinct(RenderStates(
                       "TStateb_ctrlmsg", ctrl, [&] { core.SetParam(1, kRowCtrlMessages, 0); },
                       [&] { core.SetParam(0, kRowCtrlMessages, 0); }),
                   0.0, false);
    TStateb drum(&window, kRowDrumKeyMode, "NO DRUM KEY", {80, 10, 96, 12}, resources, host,
                 LookupBinding(kRowDrumKeyMode), kDrumKeySwitchImages);
    // The drum key mode is set directly in the program's state, not through SetParam as for the
    // two switches above.
    ExpectDistinct(RenderStates(
                       "TStateb_drumkey", drum, [&] { core.State().drumKeyMode = 1; },
                       [&] { core.State().drumKeyMode = 0; }),
                   0.0);
    NoMixer mixer;
    NewStateb rocker(&window, 411, "", {180, 10, 40, 49}, resources, mixer, kMixerSwitchImages);
    // The rocker starts from state 1 and changes to 0, so its "default" picture shows state 1.
    ExpectDistinct(
        RenderStates(
            "NewStateb", rocker, [&] { rocker.SetState(0); }, [&] { rocker.SetState(1); }),
        0.0, false);

    PicButton xg(&window, 319, "XGReset", {230, 10, 44, 25}, resources, kXgResetImages);
    // setDown only changes how the button looks and sends no signal, so no reset is carried out
    // while rendering.
    ExpectDistinct(
        RenderStates(
            "PicButton_xgreset", xg, [&] { xg.setDown(true); }, [&] { xg.setDown(false); }),
        0.0);
    PicButton off(&window, 315, "GSReset", {280, 10, 44, 25}, resources, kSoundOffImages);
    ExpectDistinct(
        RenderStates(
            "PicButton_soundoff", off, [&] { off.setDown(true); }, [&] { off.setDown(false); }),
        0.0);
    TimeButton next(&window, 317, "GSReset", {330, 10, 18, 13}, resources, host, kBankNextImages);
    ExpectDistinct(
        RenderStates(
            "TimeButton_next", next, [&] { next.setDown(true); }, [&] { next.setDown(false); }),
        0.0);
    TimeButton prev(&window, 318, "GSReset", {350, 10, 18, 13}, resources, host,
                    kBankPreviousImages);
    ExpectDistinct(
        RenderStates(
            "TimeButton_previous", prev, [&] { prev.setDown(true); }, [&] { prev.setDown(false); }),
        0.0);

    Radio page(&window, 355, "VOLUME", {380, 10, 47, 12}, 321, resources, host, 359, 353,
               kPageRadioImages);
    ExpectDistinct(
        RenderStates(
            "Radio_page", page, [&] { page.SetChecked(true); }, [&] { page.SetChecked(false); }),
        0.3, false);
    Radio part(&window, 375, "P1", {430, 10, 32, 12}, 323, resources, host, 406, 375,
               kPartRadioImages);
    ExpectDistinct(
        RenderStates(
            "Radio_part", part, [&] { part.SetChecked(true); }, [&] { part.SetChecked(false); }),
        0.0);
    Radio kind(&window, 351, "", {470, 10, 10, 10}, 322, resources, host, 352, 351, kLedImages);
    ExpectDistinct(
        RenderStates(
            "Radio_kind", kind, [&] { kind.SetChecked(true); }, [&] { kind.SetChecked(false); }),
        0.0);
    Radio ad(&window, 360, "", {490, 10, 44, 25}, 321, resources, host, 360, 353,
             kAdPageRadioImages);
    ExpectDistinct(
        RenderStates(
            "Radio_adpage", ad, [&] { ad.SetChecked(true); }, [&] { ad.SetChecked(false); }),
        0.0, false);
}

TEST_F(RenderTest, WheelAndBars) {
    TWheel wheel(&window, kRowCtrlWheel, "wheel", {10, 10, 8, 61}, resources, host,
                 LookupBinding(kRowCtrlWheel), kWheelImages);
    ExpectDistinct(RenderStates(
                       "TWheel", wheel, [&] { core.SetParam(110, kRowCtrlWheel, 0); },
                       [&] { core.SetParam(0, kRowCtrlWheel, 0); }),
                   0.0, false);
    MyBar vol(&window, 411, "", {10, 160, 8, 62}, resources, host, LookupBinding(kRowVolume), 0);
    // The bar has 8 * 62 = 496 pixels, so a share of 0.2 asks for at least 99 that differ between
    // the values 40 and 100.
    ExpectDistinct(RenderStates(
                       "MyBar_volume", vol, [&] { core.SetParam(40, kRowVolume, 0); },
                       [&] { core.SetParam(100, kRowVolume, 0); }),
                   0.2, false);
    MyBar pan(&window, 412, "", {30, 160, 8, 62}, resources, host, LookupBinding(kRowPan), 1);
    pan.SetMode(BarMode::Centre);
    // The index 1 given to SetParam is the last constructor argument of this bar; the volume bar
    // uses 0 in both places. With different numbers the bar would not show the change.
    ExpectDistinct(RenderStates(
                       "MyBar_pan", pan, [&] { core.SetParam(100, kRowPan, 1); },
                       [&] { core.SetParam(64, kRowPan, 1); }),
                   0.0, false, false);
}

TEST_F(RenderTest, Keyboard) {
    TKeyBrd keys(&window, kRowNoteLimits, "keys", {30, 10, 602, 31}, resources, host,
                 LookupBinding(kRowNoteLimits), kKeyboardImages);
    // One value holds both note limits, the lower one plus 256 times the upper one. The change
    // gives the range 36 to 84, and the reset opens it to 0 to 127.
    ExpectDistinct(RenderStates(
                       "TKeyBrd", keys, [&] { core.SetParam(36 + 256 * 84, kRowNoteLimits, 0); },
                       [&] { core.SetParam(0 + 256 * 127, kRowNoteLimits, 0); }),
                   0.3, false, false);
}

TEST_F(RenderTest, EnvelopeDisplay) {
    LCDCtrl amp(&window, kRowEgAttack, "Panel", {10, 80, 320, 74}, resources, host,
                LookupBinding(kRowEgAttack), kLcdImage);
    ExpectDistinct(RenderStates(
                       "LCDCtrl_amp", amp,
                       [&] {
                           core.SetParam(20, kRowEgAttack, 0);
                           core.SetParam(90, kRowEgRelease, 0);
                       },
                       [&] {
                           core.SetParam(64, kRowEgAttack, 0);
                           core.SetParam(64, kRowEgRelease, 0);
                       }),
                   0.0, false, false);
    LCDCtrl pitch(&window, kRowEgAttack, "Panel", {340, 80, 320, 74}, resources, host,
                  LookupBinding(kRowEgAttack), kLcdImage);
    pitch.SetMode(EnvelopeMode::Pitch);
    // This display is bound to the same row as the one above, but its mode makes it draw the pitch
    // envelope, so the change is made in the pitch rows.
    ExpectDistinct(RenderStates(
                       "LCDCtrl_pitch", pitch,
                       [&] {
                           core.SetParam(30, kRowPitchAttackTime, 0);
                           core.SetParam(100, kRowPitchInitialLevel, 0);
                       },
                       [&] {
                           core.SetParam(64, kRowPitchAttackTime, 0);
                           core.SetParam(64, kRowPitchInitialLevel, 0);
                       }),
                   0.0, false, false);
}

TEST_F(RenderTest, Lists) {
    MyList parts(&window, 307, {10, 10, 88, 120}, resources, host);
    // P4 and P6 carry flags from the start, so every picture shows marked rows beside plain ones.
    for (int p = 1; p <= 10; ++p)
        parts.AddRow(QStringLiteral("P%1 GrandPno").arg(p), p == 4   ? ITEM_NOT_DEFAULT
                                                            : p == 6 ? ITEM_DEFAULT_NAME
                                                                     : 0u);
    parts.setCurrentRow(1);
    // Index 1 is P2, the selected row, so the picture shows the mark together with the selection.
    ExpectDistinct(RenderStates(
                       "MyList_parts", parts, [&] { parts.SetItemData(1, ITEM_NOT_DEFAULT); },
                       [&] { parts.SetItemData(1, 0); }),
                   0.0, false, false);
    MyList voices(&window, 308, {110, 10, 88, 120}, resources, host);
    voices.SetListMode(ListMode::Voices);
    const char* names[] = {"GrandPno", "GrndPnoK", "MelloGrP", "BritePno",
                           "BritPnoK", "El.Grand", "ElGrPnoK", "HnkyTonk"};
    // Rows 0, 3 and 6 start a group. Row 4, which is changed below, has no flag, so resetting it
    // to 0 gives back what it had here.
    for (int i = 0; i < 8; ++i)
        voices.AddRow(QString::fromLatin1(names[i]), i % 3 == 0 ? ITEM_GROUP_START : 0u);
    voices.setCurrentRow(4);
    ExpectDistinct(RenderStates(
                       "MyList_voices", voices, [&] { voices.SetItemData(4, ITEM_NOT_DEFAULT); },
                       [&] { voices.SetItemData(4, 0); }),
                   0.0, false, false);
    MyCombo combo(&window, 58, {210, 10, 96, 83}, resources);
    combo.AddRow(QStringLiteral("REVERB"), 0);
    combo.AddRow(QStringLiteral("CHORUS"), ITEM_NOT_DEFAULT);
    // The second row differs from the first in its text and its flag, and choosing it makes the
    // change that is compared.
    ExpectDistinct(
        RenderStates(
            "MyCombo", combo, [&] { combo.setCurrentIndex(1); }, [&] { combo.setCurrentIndex(0); }),
        0.3);
}

} // namespace
} // namespace ondrix::test
