// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the rotary knobs and value windows.

#include "controls/ArtPainters.h"

#include <QPainter>
#include <QRadialGradient>

namespace ondrix {
namespace {

bool IsFocused(ArtState s) {
    return s == ArtState::Focused || s == ArtState::ChangedFocused;
}

} // namespace

void PaintKnobFace(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    const bool disabled = e.state == ArtState::Disabled;
    p.fillRect(all, art::kPanelGrey);
    // The value band: the text sits 1..13, centred.
    art::ValueWindow(p, QRectF(2, 1, e.width - 4, 12), e.state);
    // The knob turns around (16, 29); the pointer dot orbits it at 10 pixels.
    const QPointF centre(16, 29);
    art::KnobScale(p, centre, 13.9, 15.6, 9, disabled);
    art::KnobBody(p, centre, 13.2, 0.86, disabled);
    if (IsFocused(e.state)) art::FocusFrame(p, all);
}

void PaintKnobDot(QPainter& p, const ArtEntry& e) {
    const QRectF r(0.3, 0.3, e.width - 0.6, e.height - 0.6);
    const bool focused = e.state == ArtState::Focused;
    QRadialGradient g(r.center() - QPointF(0.5, 0.5), 2.4);
    g.setColorAt(0, focused ? QColor(200, 255, 255) : QColor(255, 255, 255));
    g.setColorAt(1, focused ? QColor(0, 220, 230) : QColor(196, 200, 206));
    p.setBrush(g);
    p.setPen(QPen(QColor(0, 0, 0, 150), 0.6));
    p.drawEllipse(r);
}

void PaintValueBox(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    p.fillRect(all, art::kPanelGrey);
    // The value band covers the box; small boxes have a 10-pixel band at 1..11.
    const qreal bandHeight = e.role == ArtRole::SmallBox ? 10 : 12;
    art::ValueWindow(p, QRectF(1, 1, e.width - 2, bandHeight), e.state);
    if (IsFocused(e.state)) art::FocusFrame(p, all);
}

void PaintMixerKnob(QPainter& p, const ArtEntry& e) {
    p.fillRect(QRectF(0, 0, e.width, e.height), art::kPanelGrey);
    const QPointF centre(16, 16);
    art::KnobScale(p, centre, 13.9, 15.6, 11, false);
    art::KnobBody(p, centre, 13.2, 0.86, false);
}

} // namespace ondrix
