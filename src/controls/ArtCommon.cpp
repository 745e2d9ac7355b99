// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing helpers shared by the control pictures, and the dispatch by role.

#include "controls/ArtPainters.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace ondrix {

// Sends a catalogue entry to the painter for its role and supplies the shapes those painters are
// built from. Several roles share one painter; it receives the whole entry and so can still tell
// them apart. The helpers in `art` save and restore the painter around their work, so pen, brush,
// font and render hints are unchanged for the caller. They paint over what is there, which makes
// the order of calls the stacking order. Light falls from the upper left, so highlights sit there
// and shadows opposite.
void PaintArt(QPainter& p, const ArtEntry& e) {
    switch (e.role) {
    case ArtRole::KnobFace:
        return PaintKnobFace(p, e);
    case ArtRole::KnobDot:
        return PaintKnobDot(p, e);
    case ArtRole::ValueBox:
    case ArtRole::SmallBox:
        return PaintValueBox(p, e);
    case ArtRole::MixerKnob:
        return PaintMixerKnob(p, e);
    case ArtRole::Led:
        return PaintLed(p, e);
    case ArtRole::CtrlMsgSwitch:
    case ArtRole::AdPageButton:
    case ArtRole::CompareSwitch:
    case ArtRole::XgResetButton:
    case ArtRole::SoundOffButton:
        return PaintPanelButton(p, e);
    case ArtRole::DrumKeySwitch:
        return PaintDrumKeySwitch(p, e);
    case ArtRole::MixerSwitch:
        return PaintMixerSwitch(p, e);
    case ArtRole::PageTab:
    case ArtRole::PartTab:
        return PaintTab(p, e);
    case ArtRole::BankNext:
    case ArtRole::BankPrevious:
        return PaintArrowButton(p, e);
    case ArtRole::Wheel:
        return PaintWheel(p, e);
    case ArtRole::WheelMarker:
        return PaintWheelMarker(p, e);
    case ArtRole::Keys:
        return PaintKeys(p, e);
    case ArtRole::Lcd:
        return PaintLcd(p, e);
    }
}

namespace art {

void Bevel(QPainter& p, const QRectF& r, bool raised) {
    p.save();
    // Antialiasing would smear the one-pixel edges over two rows.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor tl = raised ? kBevelLight : kBevelShadow;
    const QColor br = raised ? kBevelShadow : kBevelLight;
    // QRectF's right and bottom are the outer border, not the last pixel. For a rectangle 10 wide
    // starting at 0 the right line goes to 9, which keeps it inside.
    const qreal l = r.left(), t = r.top(), rr = r.right() - 1, b = r.bottom() - 1;
    // A pen of width 0 is cosmetic: it stays one device pixel wide at whatever scale the painter
    // has.
    p.setPen(QPen(tl, 0));
    p.drawLine(QPointF(l, t), QPointF(rr, t));
    p.drawLine(QPointF(l, t), QPointF(l, b));
    p.setPen(QPen(br, 0));
    // Drawn second, this pair also takes the two corners it shares with the first pair.
    p.drawLine(QPointF(l, b), QPointF(rr, b));
    p.drawLine(QPointF(rr, t), QPointF(rr, b));
    p.restore();
}

void FocusFrame(QPainter& p, const QRectF& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kFocusDark, 1));
    // The half-pixel inset puts a pen of width 1 exactly on the outermost pixel ring; the inset of
    // 1.5 below fills the next ring inwards.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setPen(QPen(kFocusCyan, 1));
    p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    p.restore();
}

namespace {

struct WindowColours {
    QColor top;
    QColor bottom;
};

WindowColours WindowColoursFor(ArtState s) {
    switch (s) {
    case ArtState::Focused:
        return {{96, 255, 255}, {0, 232, 232}};
    case ArtState::Changed:
        return {{214, 214, 40}, {178, 178, 0}};
    case ArtState::ChangedFocused:
        return {{255, 255, 120}, {250, 238, 0}};
    case ArtState::Disabled:
        return {{178, 178, 178}, {168, 168, 168}};
    // States without a colour of their own get the plain cyan.
    default:
        return {{0, 206, 206}, {0, 176, 176}};
    }
}

} // namespace

void ValueWindow(QPainter& p, const QRectF& r, ArtState state) {
    const WindowColours c = WindowColoursFor(state);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.top);
    g.setColorAt(1, c.bottom);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, g);
    // A glassy top edge and a sunken rim.
    if (state != ArtState::Disabled) {
        // The strip starts one pixel in, so that the rim drawn last does not cover it.
        p.fillRect(QRectF(r.left() + 1, r.top() + 1, r.width() - 2, 1), QColor(255, 255, 255, 70));
    }
    p.setPen(QPen(state == ArtState::Disabled ? QColor(140, 140, 140) : QColor(30, 34, 36), 0));
    p.setBrush(Qt::NoBrush);
    // The outline falls on the right and bottom border of the rectangle it is given, hence one
    // pixel less to stay within `r`.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

void KnobBody(QPainter& p, QPointF c, qreal r, qreal capShare, bool disabled) {
    p.save();
    p.setPen(Qt::NoPen);
    // Drop shadow towards the lower right.
    p.setBrush(QColor(0, 0, 0, disabled ? 25 : 70));
    // The shadow reaches beyond the knob: its lower edge lies at radius + 1.7 (1.1 shift plus 0.6
    // growth). A picture needs that much room below, or the shadow is cut off.
    p.drawEllipse(c + QPointF(0.7, 1.1), r + 0.6, r + 0.6);

    // Skirt with a knurled edge.
    QRadialGradient skirt(c - QPointF(r * 0.35, r * 0.45), r * 1.6);
    skirt.setColorAt(0, disabled ? QColor(170, 170, 170) : QColor(112, 116, 122));
    skirt.setColorAt(1, disabled ? QColor(128, 128, 128) : QColor(22, 23, 26));
    p.setBrush(skirt);
    p.setPen(QPen(disabled ? QColor(110, 110, 110) : QColor(10, 10, 12), 0.8));
    p.drawEllipse(c, r, r);
    // Dark and light lines alternate, so the number has to be even, or two of the same kind would
    // meet where the circle closes.
    const int ridges = 28;
    for (int i = 0; i < ridges; ++i) {
        const double a = 2.0 * M_PI * i / ridges;
        const QPointF dir(std::cos(a), std::sin(a));
        p.setPen(
            QPen(i % 2 ? QColor(255, 255, 255, disabled ? 30 : 38) : QColor(0, 0, 0, 60), 0.6));
        // The ridges keep 0.6 clear of cap and rim. With radius 10 and a cap share of 0.6 they run
        // from 6.6 to 9.4.
        p.drawLine(c + dir * (r * capShare + 0.6), c + dir * (r - 0.6));
    }

    // Cap: a shallow dome lit from the upper left.
    const qreal cr = r * capShare;
    QLinearGradient cap(c - QPointF(cr, cr), c + QPointF(cr, cr));
    cap.setColorAt(0, disabled ? QColor(188, 188, 188) : QColor(100, 103, 110));
    cap.setColorAt(0.55, disabled ? QColor(160, 160, 160) : QColor(52, 54, 58));
    cap.setColorAt(1, disabled ? QColor(140, 140, 140) : QColor(30, 31, 34));
    p.setBrush(cap);
    p.setPen(QPen(disabled ? QColor(120, 120, 120) : QColor(14, 14, 16), 0.8));
    p.drawEllipse(c, cr, cr);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, disabled ? 60 : 45), 0.8));
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock: this glint runs
    // from 100 to 170 degrees, at the upper left.
    p.drawArc(QRectF(c.x() - cr + 1.2, c.y() - cr + 1.2, 2 * cr - 2.4, 2 * cr - 2.4), 100 * 16,
              70 * 16);
    p.restore();
}

void KnobScale(QPainter& p, QPointF c, qreal inner, qreal outer, int marks, bool disabled) {
    p.save();
    const QColor ink = disabled ? QColor(140, 140, 140) : QColor(36, 36, 40);
    // Angle 0 points left and growing angles go clockwise over the top. The first mark thus lies
    // 0.42 radians (24 degrees) below the left, and the last, 3.97 radians on, about 23 degrees
    // below the right.
    const double start = -0.42, sweep = 127.0 / 32.0;
    for (int i = 0; i < marks; ++i) {
        // Dividing by marks - 1 puts marks on both ends of the sweep; five marks are 0.99 radians
        // apart. At least two marks are needed, as one would divide by zero.
        const double a = start + sweep * i / (marks - 1);
        const QPointF dir(-std::cos(a), -std::sin(a));
        const bool end = i == 0 || i == marks - 1;
        p.setPen(QPen(ink, end ? 1.1 : 0.8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(c + dir * inner, c + dir * (end ? outer + 0.6 : outer));
    }
    p.restore();
}

void RubberKey(QPainter& p, const QRectF& r, bool pressed, bool disabled) {
    p.save();
    // Both bodies have the same size. In a 20 x 10 rectangle the raised key covers 0..19 by 0..9
    // and the pressed one 1..20 by 1..10, moving into the place of its shadow.
    const QRectF body = pressed ? r.adjusted(1, 1, 0, 0) : r.adjusted(0, 0, -1, -1);
    if (!pressed) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 80));
        p.drawRoundedRect(body.translated(1, 1), 3, 3);
    }
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    if (disabled) {
        g.setColorAt(0, QColor(176, 176, 176));
        g.setColorAt(1, QColor(150, 150, 150));
    } else {
        g.setColorAt(0, pressed ? QColor(58, 60, 64) : QColor(96, 99, 106));
        g.setColorAt(1, pressed ? QColor(40, 41, 44) : QColor(46, 48, 52));
    }
    p.setBrush(g);
    p.setPen(QPen(disabled ? QColor(120, 120, 120) : QColor(16, 16, 18), 1));
    p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (!pressed && !disabled) {
        p.setPen(QPen(QColor(255, 255, 255, 55), 1));
        p.drawLine(QPointF(body.left() + 3, body.top() + 1.5),
                   QPointF(body.right() - 3, body.top() + 1.5));
    }
    p.restore();
}

void Lamp(QPainter& p, const QRectF& r, bool lit, bool disabled) {
    p.save();
    p.setPen(QPen(disabled ? QColor(120, 120, 120) : QColor(20, 20, 20), 0.8));
    QColor core, rim;
    if (disabled) {
        core = lit ? QColor(150, 176, 150) : QColor(150, 150, 150);
        rim = lit ? QColor(120, 140, 120) : QColor(128, 128, 128);
    } else if (lit) {
        core = QColor(190, 255, 150);
        rim = QColor(20, 200, 30);
    } else {
        core = QColor(50, 84, 50);
        rim = QColor(18, 40, 18);
    }
    // A greyed lamp does not glow even when lit; only its fill tells the two apart.
    if (lit && !disabled) {
        // Glow around a lit lamp.
        QRadialGradient glow(r.center(), std::max(r.width(), r.height()) * 0.9);
        glow.setColorAt(0, QColor(120, 255, 100, 190));
        glow.setColorAt(1, QColor(120, 255, 100, 0));
        p.setBrush(glow);
        p.setPen(Qt::NoPen);
        // The glow spills two pixels past `r` on each side, so the caller has to leave that
        // margin.
        p.drawRoundedRect(r.adjusted(-2, -2, 2, 2), 3, 3);
        // The glow was drawn without a pen, so the outline needs one again, here in dark green.
        p.setPen(QPen(QColor(10, 60, 10), 0.8));
    }
    // The bright centre is shifted to the upper left to make the lamp look domed.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.15, r.height() * 0.2),
                      std::max(r.width(), r.height()) * 0.7);
    g.setColorAt(0, core);
    g.setColorAt(1, rim);
    p.setBrush(g);
    p.drawRoundedRect(r, 1.2, 1.2);
    p.restore();
}

void Legend(QPainter& p, const QRectF& r, const char* text, const QColor& colour, int pixels,
            bool bold) {
    p.save();
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    // The size is in the painter's logical pixels and so grows with the picture's scale.
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    p.setFont(f);
    p.setPen(colour);
    // The bytes are read as Latin-1, one character each; UTF-8 text beyond ASCII would come out
    // garbled.
    p.drawText(r, Qt::AlignCenter, QString::fromLatin1(text));
    p.restore();
}

} // namespace art
} // namespace ondrix
