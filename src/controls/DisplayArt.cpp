// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the controller wheel, the keyboard and the envelope display.

#include "controls/ArtPainters.h"
#include "controls/logic/KeyboardLogic.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace ondrix {

void PaintWheel(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    const bool focused = e.state == ArtState::Focused;
    // A rubber wheel seen edge-on: ridges that darken towards top and bottom.
    QLinearGradient g(all.topLeft(), all.bottomLeft());
    g.setColorAt(0, QColor(12, 12, 14));
    g.setColorAt(0.5, QColor(86, 88, 94));
    g.setColorAt(1, QColor(12, 12, 14));
    p.fillRect(all, g);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int y = 2; y < e.height - 1; y += 3) {
        const double shade = 1.0 - std::abs(y - e.height / 2.0) / (e.height / 2.0);
        p.fillRect(QRectF(1, y, e.width - 2, 1), QColor(0, 0, 0, 150));
        p.fillRect(QRectF(1, y + 1, e.width - 2, 1),
                   QColor(255, 255, 255, static_cast<int>(20 + 50 * shade)));
    }
    p.setPen(QPen(focused ? art::kFocusCyan : QColor(0, 0, 0), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(all.adjusted(0, 0, -1, -1));
    p.restore();
}

void PaintWheelMarker(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(all, QColor(20, 20, 20));
    p.fillRect(all.adjusted(1, 1, -1, -1), QColor(250, 250, 250));
    p.fillRect(QRectF(1, 2, e.width - 2, 1), QColor(200, 206, 210));
    p.restore();
}

void PaintKeys(QPainter& p, const ArtEntry& e) {
    const bool range = e.state == ArtState::On;
    const int keysWidth = KeyX(kHighestNote) + kWhiteKeyPixels;
    const qreal h = e.height;
    const qreal blackHeight = 19;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRectF(0, 0, e.width, h), QColor(24, 24, 26));

    // White keys first, then the black keys over the right half of the white
    // key before them, exactly over the columns that give the black note.
    for (int n = 0; n <= kHighestNote; ++n) {
        const int k = n % 12;
        const bool black = k == 1 || k == 3 || k == 6 || k == 8 || k == 10;
        if (black) continue;
        const QRectF key(KeyX(n), 1, kWhiteKeyPixels, h - 2);
        QLinearGradient g(key.topLeft(), key.bottomLeft());
        g.setColorAt(0, range ? QColor(150, 236, 236) : QColor(226, 226, 222));
        g.setColorAt(0.8, range ? QColor(196, 255, 255) : QColor(252, 252, 250));
        g.setColorAt(1, range ? QColor(110, 200, 200) : QColor(200, 200, 196));
        p.fillRect(key.adjusted(0, 0, -1, 0), g);
        p.fillRect(QRectF(key.right() - 1, 1, 1, h - 2),
                   k == 4 || k == 11 ? QColor(70, 70, 70) : QColor(120, 120, 120));
    }
    for (int n = 0; n <= kHighestNote; ++n) {
        const int k = n % 12;
        const bool black = k == 1 || k == 3 || k == 6 || k == 8 || k == 10;
        if (!black) continue;
        const QRectF key(KeyX(n), 1, 4, blackHeight);
        p.fillRect(key, range ? QColor(0, 84, 90) : QColor(16, 16, 18));
        p.fillRect(QRectF(key.left() + 1, key.top(), 2, blackHeight - 2),
                   range ? QColor(40, 150, 156) : QColor(70, 72, 78));
        p.fillRect(QRectF(key.left(), key.bottom() - 2, 4, 2),
                   range ? QColor(0, 60, 64) : QColor(0, 0, 0));
    }
    // Octave marks on the C keys, and the key bed's upper lip.
    for (int n = 0; n <= kHighestNote; n += 12)
        p.fillRect(QRectF(KeyX(n) + 1, h - 4, 2, 2), QColor(150, 150, 150));
    p.fillRect(QRectF(0, 0, keysWidth, 1), QColor(120, 16, 16));
    p.restore();
}

void PaintLcd(QPainter& p, const ArtEntry& e) {
    const QRectF all(0, 0, e.width, e.height);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Cyan glass with a faint dot matrix and the envelope's reference lines.
    p.fillRect(all, QColor(0, 191, 191));
    for (int y = 2; y < e.height; y += 3)
        for (int x = 2; x < e.width; x += 3) p.fillRect(QRectF(x, y, 1, 1), QColor(0, 178, 178));
    const QColor guide(0, 150, 150);
    for (int y : {5, 31, 58}) p.fillRect(QRectF(4, y, e.width - 8, 1), guide);
    for (int x = 51; x < e.width - 4; x += 32) p.fillRect(QRectF(x, 4, 1, 56), QColor(0, 166, 166));
    // A shaded inner edge: the glass sits behind the panel.
    p.fillRect(QRectF(0, 0, e.width, 1), QColor(0, 96, 96));
    p.fillRect(QRectF(0, 0, 1, e.height), QColor(0, 96, 96));
    p.fillRect(QRectF(0, e.height - 1, e.width, 1), QColor(110, 230, 230));
    p.fillRect(QRectF(e.width - 1, 0, 1, e.height), QColor(110, 230, 230));
    p.restore();
}

} // namespace ondrix
