// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ValueTextFit.h"

#include "controls/ControlSupport.h"
#include "controls/PanelArt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ondrix {
namespace {

// Fits a value's text into its window by measuring it at the device's pixel size and, when it is
// too wide, squeezing the painter horizontally. DrawValueText derives the room from the band and
// the inset, gets the factor from ValueTextScale and leaves text that fits to DrawPanelText.
constexpr int kKnobWindowInset = 2;
constexpr int kBoxWindowInset = 1;
constexpr int kRim = 1;

} // namespace

int ValueTextInset(const KnobImageSet& images) {
    // The knob set gives 2 + 1 = 3, any other set 1 + 1 = 2.
    return (images == kKnobImages ? kKnobWindowInset : kBoxWindowInset) + kRim;
}

QFont FontAtRatio(const QFont& font, qreal pixelRatio) {
    QFont f = font;
    // A 10-pixel font at ratio 1.25 is 12.5, rounded to 13. The floor of 1 is there because Qt
    // requires a pixel size above zero.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * pixelRatio))));
    return f;
}

qreal ValueTextScale(const QFont& font, const QString& text, qreal room, qreal pixelRatio) {
    const qreal width = QFontMetricsF(FontAtRatio(font, pixelRatio)).horizontalAdvance(text);
    const qreal available = room * pixelRatio;
    // A 32-pixel band with inset 3 leaves 26; at ratio 1, text 30 wide gives 26 / 30, about 0.87.
    // Empty text has no width and returns 1 without dividing.
    return width <= available || width <= 0 ? 1.0 : available / width;
}

void DrawValueText(QPainter& p, const QFont& font, const QRect& band, int inset,
                   const QString& text) {
    const qreal room = band.width() - 2 * inset;
    const qreal scale = ValueTextScale(font, text, room, PaintedPixelRatio(p));
    if (scale >= 1.0) return DrawPanelText(p, font, band, text);
    // Condensed about the band's centre, so the text stays centred.
    p.save();
    const qreal cx = band.left() + band.width() / 2.0;
    p.translate(cx, 0);
    p.scale(std::max(scale, kMinValueTextScale), 1.0);
    p.translate(-cx, 0);
    p.setFont(font);
    p.setPen(Qt::black);
    const qreal wide = band.width() / scale;
    p.drawText(QRectF(cx - wide / 2, band.top(), wide, band.height()),
               Qt::AlignCenter | Qt::TextSingleLine, text);
    p.restore();
}

} // namespace ondrix
