// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Value texts kept inside the window their knob or value box draws: a text
// wider than the window is drawn condensed (narrower letters, same height),
// never cut and never over the rim.

#include "controls/logic/ArtCatalog.h"

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace ondrix {

// Pixels from the control's left and right edge to the room inside the
// value window's rim: a knob face's window starts 2 pixels in, a value box's
// 1; the rim is one pixel more.
int ValueTextInset(const KnobImageSet& images);

// Narrowest condensing that is still easy to read.
inline constexpr qreal kMinValueTextScale = 0.7;

// The panel font as it is drawn at `pixelRatio` device pixels per panel pixel.
QFont FontAtRatio(const QFont& font, qreal pixelRatio);

// The horizontal scale (at most 1) at which `text` fits `room` panel pixels,
// measured at `pixelRatio`; below kMinValueTextScale it does not fit.
qreal ValueTextScale(const QFont& font, const QString& text, qreal room, qreal pixelRatio);

// Draws `text` centred in `band`, condensed to fit inside `inset`.
void DrawValueText(QPainter& p, const QFont& font, const QRect& band, int inset,
                   const QString& text);

} // namespace ondrix
