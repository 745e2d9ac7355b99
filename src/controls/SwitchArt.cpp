// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the LED switches, push buttons, selector tabs and arrow keys.

#include "controls/ArtPainters.h"
#include "controls/PanelArt.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace ondrix {
namespace {

// Paints the switch, button, tab and arrow pictures in panel pixels, starting at the origin. Each
// painter takes its size, state and, where it serves several controls, its role from the catalogue
// entry. It lays down an opaque background first and then builds the control in layers, so the
// order of the drawing calls matters. The state picks colours and, for pressed keys, a shift of
// one pixel; a state that a painter doesn't test for gets its plain look.
bool IsOn(ArtState s) {
    return s == ArtState::On || s == ArtState::OnDisabled;
}
// The on-but-disabled state answers true here and in IsOn, so the two questions can be asked
// separately.
bool IsDisabled(ArtState s) {
    return s == ArtState::Disabled || s == ArtState::OnDisabled;
}

} // namespace

void PaintLed(QPainter& p, const ArtEntry& e) {
    p.fillRect(QRectF(0, 0, e.width, e.height), art::kPanelGrey);
    const bool lit = IsOn(e.state), disabled = IsDisabled(e.state);
    // A round LED in a dark bezel.
    const QPointF c(5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(disabled ? QColor(150, 150, 150) : QColor(40, 40, 44));
    p.drawEllipse(c, 4.6, 4.6);
    // The glow fades to fully transparent at radius 4.6, the edge of the bezel, so it tints the
    // bezel without spilling onto the panel. A disabled LED gets none.
    if (lit && !disabled) {
        QRadialGradient glow(c, 4.6);
        glow.setColorAt(0, QColor(150, 255, 120, 200));
        glow.setColorAt(1, QColor(60, 255, 60, 0));
        p.setBrush(glow);
        p.drawEllipse(c, 4.6, 4.6);
    }
    QColor core, rim;
    // A disabled LED still tells on from off: the lit one keeps a green tint (176, 204, 176), the
    // other is plain grey.
    if (disabled) {
        core = lit ? QColor(176, 204, 176) : QColor(172, 172, 172);
        rim = lit ? QColor(132, 160, 132) : QColor(136, 136, 136);
    } else if (lit) {
        core = QColor(214, 255, 190);
        rim = QColor(24, 210, 40);
    } else {
        core = QColor(62, 96, 62);
        rim = QColor(16, 42, 18);
    }
    // The gradient's centre sits up and to the left of the LED's, at (4.1, 4.0) instead of (5, 5),
    // which makes the lamp look round. Beyond its radius the rim colour simply continues.
    QRadialGradient g(c - QPointF(0.9, 1.0), 3.6);
    g.setColorAt(0, core);
    g.setColorAt(1, rim);
    p.setBrush(g);
    p.drawEllipse(c, 3.3, 3.3);
    // A small highlight goes on last, strong on a lit LED and faint on the others.
    p.setBrush(QColor(255, 255, 255, lit && !disabled ? 200 : 70));
    p.drawEllipse(QPointF(3.9, 3.8), 1.0, 0.8);
}

void PaintPanelButton(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    p.fillRect(all, art::kPanelGrey);
    const bool pressed = e.state == ArtState::Pressed;
    art::RubberKey(p, all.adjusted(1, 1, -1, -1), pressed, false);
    // Lamp and legends all move by this offset, so that they go down and right together with the
    // pressed key.
    const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
    const QColor ink(232, 234, 236);

    switch (e.role) {
    case ArtRole::CtrlMsgSwitch:
    case ArtRole::AdPageButton: {
        // A lamp on the left of the key shows the switch's state.
        const bool lit = e.state == ArtState::On;
        art::Lamp(p, QRectF(5, 7, 5, 10).translated(shift), lit, false);
        // The two roles share one layout and differ only in their words.
        const char* top = e.role == ArtRole::CtrlMsgSwitch ? "CTRL" : "A/D";
        const char* bottom = e.role == ArtRole::CtrlMsgSwitch ? "MSG" : "PAGE";
        art::Legend(p, QRectF(12, 3, 30, 9).translated(shift), top, ink);
        art::Legend(p, QRectF(12, 12, 30, 9).translated(shift), bottom, ink);
        break;
    }
    case ArtRole::CompareSwitch: {
        // The word is longer than the others: a size smaller, over "A/B".
        constexpr int kComparePixels = 6;
        art::Lamp(p, QRectF(5, 7, 5, 10).translated(shift), e.state == ArtState::On, false);
        art::Legend(p, QRectF(11, 3, 32, 9).translated(shift), "COMPARE", ink, kComparePixels);
        art::Legend(p, QRectF(12, 12, 30, 9).translated(shift), "A/B", ink);
        break;
    }
    case ArtRole::XgResetButton:
        art::Legend(p, QRectF(2, 3, 40, 9).translated(shift), "XG", QColor(255, 150, 120));
        art::Legend(p, QRectF(2, 12, 40, 9).translated(shift), "RESET", ink);
        break;
    // Any role not named above gets the "ALL SND OFF" face, so a new button role needs a case of
    // its own.
    default:
        art::Legend(p, QRectF(2, 3, 40, 9).translated(shift), "ALL SND", ink);
        art::Legend(p, QRectF(2, 12, 40, 9).translated(shift), "OFF", QColor(255, 150, 120));
        break;
    }
    // The focus frame comes last so that the key doesn't cover it.
    if (e.state == ArtState::Focused) art::FocusFrame(p, all);
}

void PaintDrumKeySwitch(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    const bool on = e.state == ArtState::On, disabled = e.state == ArtState::Disabled;
    // A strip whose lit face carries the drum key's name in black.
    QLinearGradient g(all.topLeft(), all.bottomLeft());
    // Disabled is tested first and gives a flatter, greyer strip than off does: 184 to 172 instead
    // of 224 to 184.
    if (disabled) {
        g.setColorAt(0, QColor(184, 184, 184));
        g.setColorAt(1, QColor(172, 172, 172));
    } else if (on) {
        g.setColorAt(0, QColor(255, 250, 150));
        g.setColorAt(1, QColor(236, 214, 40));
    } else {
        g.setColorAt(0, QColor(224, 224, 224));
        g.setColorAt(1, QColor(184, 184, 184));
    }
    p.fillRect(all, g);
    art::Bevel(p, all, !on);
    art::Lamp(p, QRectF(3, 3, 6, 6), on, disabled);
}

void PaintMixerSwitch(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    p.fillRect(all, art::kPanelGrey);
    const bool on = e.state == ArtState::On;
    // A rocker in a recessed frame: the pressed half is the darker one.
    const QRectF frame(6, 4, 28, 41);
    p.setPen(QPen(QColor(20, 20, 22), 1));
    p.setBrush(QColor(34, 35, 38));
    p.drawRoundedRect(frame, 3, 3);
    // The halves meet at y 24 and fill y 7 to 42, which leaves a dark margin inside the frame,
    // itself reaching from 4 to 45.
    const QRectF upper(9, 7, 22, 17), lower(9, 24, 22, 18);
    QLinearGradient gu(upper.topLeft(), upper.bottomLeft());
    // The raised half is lightest at its outer edge. When on, the lower half brightens downwards
    // from 70 to 110; when off, the upper half has the same shades the other way up.
    gu.setColorAt(0, on ? QColor(44, 46, 50) : QColor(110, 114, 120));
    gu.setColorAt(1, on ? QColor(36, 37, 40) : QColor(70, 73, 78));
    QLinearGradient gl(lower.topLeft(), lower.bottomLeft());
    gl.setColorAt(0, on ? QColor(70, 73, 78) : QColor(40, 41, 44));
    gl.setColorAt(1, on ? QColor(110, 114, 120) : QColor(34, 35, 38));
    p.setPen(Qt::NoPen);
    p.setBrush(gu);
    p.drawRect(upper);
    p.setBrush(gl);
    p.drawRect(lower);
    // Only the "ON" legend turns green; "OFF" just gets a lighter grey while the switch is on,
    // because its half is then the raised one.
    art::Legend(p, upper, "ON", on ? QColor(150, 255, 140) : QColor(200, 200, 200), 7);
    art::Legend(p, lower, "OFF", on ? QColor(200, 200, 200) : QColor(150, 150, 150), 7);
}

void PaintTab(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    const bool on = e.state == ArtState::On;
    // The radio draws its title over the tab; checked tabs are lit and sunken,
    // a part the model lacks is flat and dark.
    QLinearGradient g(all.topLeft(), all.bottomLeft());
    if (e.state == ArtState::Disabled) {
        g.setColorAt(0, ToQColor(kMissingTabFaceTop));
        g.setColorAt(1, ToQColor(kMissingTabFaceBottom));
    } else if (on) {
        g.setColorAt(0, QColor(120, 255, 255));
        g.setColorAt(1, QColor(0, 214, 214));
    } else {
        g.setColorAt(0, QColor(228, 228, 228));
        g.setColorAt(1, QColor(184, 184, 184));
    }
    p.fillRect(all, g);
    p.save();
    // Without antialiasing the outline stays a crisp line, and pen width 0 keeps it one device
    // pixel wide at any ratio. The restore below brings smoothing back for the bevel.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(40, 40, 40), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0, 0, -1, -1));
    p.restore();
    // The bevel starts one pixel in, so that the outline stays visible. A disabled tab has none,
    // which is what makes it look flat.
    if (e.state != ArtState::Disabled) art::Bevel(p, all.adjusted(1, 1, -1, -1), !on);
}

void PaintArrowButton(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    const bool pressed = e.state == ArtState::Pressed, disabled = e.state == ArtState::Disabled;
    p.fillRect(all, art::kPanelGrey);
    art::RubberKey(p, all, pressed, disabled);
    const qreal dx = pressed ? 1 : 0;
    QPainterPath arrow;
    // Leaves before an arrow is built, so the picture is the same whichever way the button points.
    if (disabled) {
        // Shared by both bank buttons: a plain bar.
        p.fillRect(QRectF(6, 6, 6, 1), QColor(120, 120, 120));
        return;
    }
    // The pressed offset is used for both axes: the arrow's middle goes from y 6 to 7 while its
    // points move one pixel right.
    const qreal cy = 6.0 + dx;
    // The tip is at x 11.5 with the base at 7 for the next button; every other role gets the
    // mirrored arrow, tip at 6.5 and base at 11.
    if (e.role == ArtRole::BankNext) {
        arrow.moveTo(7 + dx, cy - 3);
        arrow.lineTo(11.5 + dx, cy);
        arrow.lineTo(7 + dx, cy + 3);
    } else {
        arrow.moveTo(11 + dx, cy - 3);
        arrow.lineTo(6.5 + dx, cy);
        arrow.lineTo(11 + dx, cy + 3);
    }
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(236, 238, 240));
    p.drawPath(arrow);
}

} // namespace ondrix
