// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ProgramArt.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace ondrix {
namespace {

// Draws the program icon and the About background from the same three shapes: Knob, Envelope and
// Bars. Each shape works in the painter's current coordinates and takes its pen widths from its
// own size, so it keeps its proportions at any scale. The shapes leave their pen and brush set,
// which is why the two public painters save and restore the painter around their work.
const QColor kTeal(0, 191, 191);
const QColor kDeepTeal(0, 127, 127);
const QColor kCyan(0, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kOlive(191, 191, 0);

// A small knob: shaded body, cap and a pointer at `angle` degrees from the top.
void Knob(QPainter& p, QPointF c, qreal r, qreal angle) {
    // The gradient's centre lies up and left of the knob's, so the light seems to come from the
    // top left.
    QRadialGradient body(c + QPointF(-r * 0.3, -r * 0.4), r * 1.6);
    body.setColorAt(0, QColor(192, 192, 192));
    body.setColorAt(0.6, QColor(128, 128, 128));
    body.setColorAt(1, QColor(48, 48, 48));
    p.setPen(QPen(Qt::black, r * 0.08));
    p.setBrush(body);
    p.drawEllipse(c, r, r);
    QRadialGradient cap(c + QPointF(-r * 0.2, -r * 0.25), r);
    cap.setColorAt(0, Qt::white);
    cap.setColorAt(1, QColor(144, 144, 144));
    p.setBrush(cap);
    p.drawEllipse(c, r * 0.62, r * 0.62);
    // Cosine and sine start at the right and y grows downwards, so 90 is taken off to start at the
    // top and turn clockwise: 0 gives (0, -1), straight up, and 90 gives (1, 0), to the right.
    const qreal a = (angle - 90.0) * std::numbers::pi / 180.0;
    p.setPen(QPen(kYellow, r * 0.16, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.2,
               c + QPointF(std::cos(a), std::sin(a)) * r * 0.85);
}

// An envelope display: glass, a polyline with yellow handles.
void Envelope(QPainter& p, const QRectF& r) {
    p.setPen(QPen(Qt::black, r.height() * 0.06));
    p.setBrush(kDeepTeal);
    p.drawRoundedRect(r, r.height() * 0.1, r.height() * 0.1);
    // Points are fractions of the display's rectangle. The handle loop below picks them by index,
    // so their order matters.
    const QPointF pts[] = {
        {r.left() + r.width() * 0.05, r.bottom() - r.height() * 0.15},
        {r.left() + r.width() * 0.22, r.top() + r.height() * 0.15},
        {r.left() + r.width() * 0.43, r.top() + r.height() * 0.45},
        {r.left() + r.width() * 0.70, r.top() + r.height() * 0.45},
        {r.left() + r.width() * 0.95, r.bottom() - r.height() * 0.15},
    };
    p.setPen(QPen(kCyan, r.height() * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(pts, 5);
    const qreal h = r.height() * 0.18;
    p.setPen(QPen(Qt::black, h * 0.2));
    p.setBrush(kYellow);
    // Point 0 gets no handle, nor does point 3, which only ends the level stretch begun at point
    // 2.
    for (int i : {1, 2, 4}) p.drawRect(QRectF(pts[i].x() - h / 2, pts[i].y() - h / 2, h, h));
}

// Level bars: a column each, filled to a fraction.
void Bars(QPainter& p, QRectF area, std::initializer_list<qreal> levels) {
    // The columns share the width equally: three levels in 36 units give 12 each, of which the bar
    // takes 9.6 and leaves 1.2 free on either side.
    const qreal w = area.width() / static_cast<qreal>(levels.size());
    int i = 0;
    for (qreal level : levels) {
        const QRectF col(area.left() + w * i + w * 0.1, area.top(), w * 0.8, area.height());
        p.setPen(Qt::NoPen);
        p.setBrush(kDeepTeal);
        p.drawRect(col);
        QRectF fill = col;
        // Only the top edge moves, so the bar grows from the bottom: level 0.8 in a column 56 high
        // fills 44.8. Levels must stay within 0 to 1, or the bar leaves its column.
        fill.setTop(col.bottom() - col.height() * level);
        p.setPen(QPen(Qt::black, w * 0.08));
        p.setBrush(i % 2 == 1 ? kOlive : kCyan);
        p.drawRect(fill);
        ++i;
    }
}

} // namespace

void PaintProgramIcon(QPainter& p, int size) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is laid out on a square of 256 units. At size 32 the scale is 0.125, so the
    // outline of 6 units becomes 0.75 pixels wide.
    p.scale(size / 256.0, size / 256.0);
    QLinearGradient face(0, 8, 0, 248);
    face.setColorAt(0, kTeal);
    face.setColorAt(1, kDeepTeal);
    p.setPen(QPen(Qt::black, 6));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 36, 36);
    Envelope(p, QRectF(40, 28, 176, 50));
    Bars(p, QRectF(20, 96, 36, 56), {0.55, 0.8, 0.4});
    Bars(p, QRectF(200, 96, 36, 56), {0.95, 0.65, 0.3});
    Knob(p, QPointF(128, 176), 52, 35);
    p.restore();
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QPixmap pix(size, size);
        // A new pixmap's contents are undefined, so it must be cleared for the corners outside the
        // rounded face to be transparent.
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        PaintProgramIcon(p, size);
        // Painting must end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pix);
    }
    return icon;
}

void PaintAboutBackground(QPainter& p) {
    const qreal w = kAboutPictureSize.width();
    const qreal h = kAboutPictureSize.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // A pale ground, so the black lines of text read well.
    QLinearGradient ground(0, 0, 0, h);
    ground.setColorAt(0, QColor(236, 244, 244));
    ground.setColorAt(1, QColor(196, 222, 224));
    p.fillRect(QRectF(0, 0, w, h), ground);

    // A strip of front panel across the top.
    const QRectF strip(10, 10, w - 20, 84);
    QLinearGradient metal(0, strip.top(), 0, strip.bottom());
    metal.setColorAt(0, kTeal);
    metal.setColorAt(1, kDeepTeal);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(metal);
    p.drawRoundedRect(strip, 10, 10);
    p.setPen(QPen(QColor(0, 255, 255, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(strip.adjusted(4, 4, -4, -4), 7, 7);
    Envelope(p, QRectF(92, 20, 180, 64));
    Bars(p, QRectF(24, 24, 56, 58), {0.5, 0.85, 0.35, 0.7});
    Knob(p, QPointF(300, 52), 24, -40);
    Knob(p, QPointF(336, 52), 13, 60);

    // Sound waves fading along the bottom edge.
    for (int k = 0; k < 3; ++k) {
        QPainterPath wave;
        const qreal base = h - 52 + k * 9;
        wave.moveTo(0, base);
        for (int x = 0; x <= static_cast<int>(w); x += 4)
            wave.lineTo(x, base + std::sin(x / (22.0 + 6 * k) + k) * (6.0 - k * 1.5));
        p.setPen(QPen(QColor(0, 127, 127, 110 - 30 * k), 2));
        p.drawPath(wave);
    }
    p.restore();
}

} // namespace ondrix
