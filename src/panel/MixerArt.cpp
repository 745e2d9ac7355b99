// SPDX-License-Identifier: GPL-3.0-or-later
// The SW mixer's background picture. The card's controls are edited as
// plain bytes, so every knob and switch is labelled with the parameter it
// sets: its address in the card's mixer block (model 7Ah 00 00 xx), or the
// card's own and the XG parameters for the switches on the right.

#include "controls/PanelArt.h"
#include "panel/MixerDlg.h"

#include <QLinearGradient>
#include <QPainter>

namespace ondrix {
namespace {

const QColor kText(224, 232, 232);
const QColor kDimText(150, 170, 172);
const QColor kAccent(0, 191, 191);

void Section(QPainter& p, const QRectF& r, const QString& title) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(70, 78, 84));
    g.setColorAt(1, QColor(52, 58, 63));
    p.setPen(QPen(QColor(22, 24, 26), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 5, 5);
    p.setPen(QPen(QColor(110, 120, 126), 1));
    p.drawLine(QPointF(r.left() + 5, r.top() + 1), QPointF(r.right() - 5, r.top() + 1));
    if (title.isEmpty()) return;
    QFont f = MakePanelFont();
    f.setBold(true);
    p.setFont(f);
    p.setPen(kAccent);
    p.drawText(QRectF(r.left(), r.top() + 2, r.width(), 11), Qt::AlignCenter, title);
}

void Label(QPainter& p, const QRectF& r, const QString& text, Qt::Alignment align,
           const QColor& colour = kText) {
    p.setFont(MakePanelFont());
    p.setPen(colour);
    p.drawText(r, align | Qt::AlignVCenter, text);
}

// A knob's label at its left: the address and the side of its pair.
void KnobLabel(QPainter& p, int knobY, const QString& address, const QString& side) {
    Label(p, QRectF(10, knobY + 6, 40, 10), address, Qt::AlignRight);
    Label(p, QRectF(10, knobY + 16, 40, 10), side, Qt::AlignRight, kDimText);
}

// A short line from a link switch to the two knobs it joins.
void LinkBracket(QPainter& p, QPointF from, QPointF a, QPointF b) {
    p.setPen(QPen(kAccent, 1));
    p.drawLine(from, a);
    p.drawLine(from, b);
}

} // namespace

void PaintMixerBackground(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0, 0, kMixerPictureSize.width(), kMixerPictureSize.height());
    QLinearGradient ground(all.topLeft(), all.bottomLeft());
    ground.setColorAt(0, QColor(44, 49, 54));
    ground.setColorAt(1, QColor(28, 31, 34));
    p.fillRect(all, ground);

    // Left column: knobs 400..404 (bytes 00..03 and 0B).
    Section(p, QRectF(6, 30, 100, 208), QStringLiteral("MIXER 7A"));
    KnobLabel(p, 58, QStringLiteral("00"), QStringLiteral("L"));
    KnobLabel(p, 92, QStringLiteral("01"), QStringLiteral("R"));
    KnobLabel(p, 134, QStringLiteral("02"), QStringLiteral("L"));
    KnobLabel(p, 168, QStringLiteral("03"), QStringLiteral("R"));
    KnobLabel(p, 203, QStringLiteral("0B"), QStringLiteral("MONO"));
    LinkBracket(p, QPointF(59, 91), QPointF(64, 74), QPointF(64, 108));
    LinkBracket(p, QPointF(59, 167), QPointF(64, 150), QPointF(64, 184));

    // Knobs 407 and 408 (bytes 08 and 09) with link 421.
    Section(p, QRectF(110, 8, 50, 150), QString());
    Label(p, QRectF(110, 26, 50, 10), QStringLiteral("08  L"), Qt::AlignHCenter);
    Label(p, QRectF(110, 145, 50, 10), QStringLiteral("09  R"), Qt::AlignHCenter);
    Label(p, QRectF(139, 86, 20, 10), QStringLiteral("LINK"), Qt::AlignLeft, kDimText);

    // Middle: rocker 415 (byte 06), 416/417 (bits of 07), 414 (0A).
    Section(p, QRectF(164, 30, 76, 128), QString());
    Label(p, QRectF(164, 8, 18, 16), QStringLiteral("0A"), Qt::AlignRight);
    Label(p, QRectF(164, 54, 48, 11), QStringLiteral("06"), Qt::AlignHCenter);
    Label(p, QRectF(164, 118, 48, 11), QStringLiteral("ON / OFF"), Qt::AlignHCenter, kDimText);
    Label(p, QRectF(212, 80, 28, 10), QStringLiteral("07.0"), Qt::AlignLeft);
    Label(p, QRectF(212, 114, 28, 10), QStringLiteral("07.1"), Qt::AlignLeft);

    // Knobs 405 and 406 (bytes 04 and 05) with link 420.
    Section(p, QRectF(244, 30, 48, 128), QString());
    Label(p, QRectF(272, 45, 20, 10), QStringLiteral("LINK"), Qt::AlignLeft, kDimText);
    Label(p, QRectF(244, 126, 48, 10), QStringLiteral("04  L"), Qt::AlignHCenter);
    Label(p, QRectF(244, 138, 48, 10), QStringLiteral("05  R"), Qt::AlignHCenter);
    LinkBracket(p, QPointF(265, 56), QPointF(258, 58), QPointF(272, 58));

    // Right: the card's mode rocker 411 (49h 01 00 00), its input 412
    // (49h 01 00 01) and the A/D setting 413 (XG 11 00 00).
    Section(p, QRectF(296, 30, 99, 128), QStringLiteral("CARD"));
    Label(p, QRectF(345, 72, 50, 10), QStringLiteral("49 00"), Qt::AlignLeft);
    Label(p, QRectF(345, 84, 50, 10), QStringLiteral("XG RESET"), Qt::AlignLeft, kDimText);
    Label(p, QRectF(314, 123, 80, 10), QStringLiteral("49 01  INPUT"), Qt::AlignLeft);
    Label(p, QRectF(314, 137, 80, 10), QStringLiteral("XG 11  A/D"), Qt::AlignLeft);

    // Title and the key to the labels.
    QFont title = MakePanelFont();
    title.setPixelSize(14);
    title.setBold(true);
    p.setFont(title);
    p.setPen(kText);
    p.drawText(QRectF(244, 6, 151, 20), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("SW60XG MIXER"));
    Label(p, QRectF(116, 168, 276, 12), QStringLiteral("Labels give each parameter's address:"),
          Qt::AlignLeft, kDimText);
    Label(p, QRectF(116, 181, 276, 12),
          QStringLiteral("mixer block 7Ah 00 00 xx, card 49h 01 00 xx,"), Qt::AlignLeft, kDimText);
    Label(p, QRectF(116, 194, 276, 12),
          QStringLiteral("XG A/D 11 00 00. LINK joins a pair's knobs."), Qt::AlignLeft, kDimText);
    p.restore();
}

} // namespace ondrix
