// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's own painting: the front-panel picture, the synth's logo, the
// bank display, the A/D page and the labels that change with the state.

#include "controls/QtText.h"
#include "controls/KnobDial.h"
#include "controls/MyCombo.h"
#include "panel/TMainDialog.h"

#include <QPaintEvent>
#include <QPainter>

namespace ondrix {
namespace {

// Open lists are closed in this order before the whole panel is repainted.
constexpr std::array<int, 9> kCombosClosedFirst{156, 55, 56, 58, 59, 57, 312, 313, 314};
const QPoint kLogoAt(380, 3);

} // namespace

void TMainDialog::CloseOpenLists() {
    for (int id : kCombosClosedFirst)
        if (MyCombo* combo = Combo(id); combo != nullptr && combo->DroppedDown())
            combo->hidePopup();
}

void TMainDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pictures_.Draw(p, kFrontPanelImage, QPoint(0, 0));
    const EditState& s = core_.State();
    pictures_.Draw(p, LogoImage(s.synthFamily, s.synthModel), kLogoAt);

    p.fillRect(kBankDisplayRect, PanelColour(6));
    p.setFont(resources_.font);
    p.setPen(Qt::black);
    p.drawText(kBankDisplayRect, Qt::AlignCenter | Qt::TextSingleLine,
               QtText(core_.Parts().bankCaption));

    if (displayPage_ == PAGE_AD) pictures_.Draw(p, kAdPageImage, kDisplayArea.topLeft());
    // An inserted variation effect has no sends to show: say why the page is
    // empty.
    if (displayPage_ == PAGE_VARIATION && !Control(kMasterBar)->isVisibleTo(this)) {
        p.setFont(LegendFont(8));
        p.setPen(QColor(0, 96, 96));
        p.drawText(kDisplayArea, Qt::AlignCenter,
                   QStringLiteral("VARIATION IS AN INSERTION EFFECT"));
    }
    PaintLabels(p);
}

// Each label is centred in an 8-pixel band one pixel below its knob, as wide
// as the knob, on light grey.
void TMainDialog::PaintLabels(QPainter& p) {
    const bool drumKeys = core_.State().drumKeyMode != 0;
    auto under = [&](int id, const QString& text) {
        const QWidget* w = Control(id);
        if (w == nullptr) return;
        const QRect band(w->x(), w->y() + w->height() + 1, w->width(), 8);
        p.fillRect(band, QColor(192, 192, 192));
        p.setPen(Qt::black);
        p.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, text);
    };
    p.setFont(LegendFont());
    under(47, drumKeys ? QStringLiteral("ALTGRP") : QStringLiteral("PORTA"));
    under(33, drumKeys ? QStringLiteral("K.ON") : QStringLiteral("V.SEN"));
    under(34, drumKeys ? QStringLiteral("K.OFF") : QStringLiteral("V.OFF"));
    for (int i = 0; i < 16; ++i)
        under(kFirstParamKnob + i,
              QString::fromStdString(effectParamLabel_[static_cast<std::size_t>(i)]));
}

} // namespace ondrix
