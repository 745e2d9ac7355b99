// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of the program's own windows, drawn in code: the program icon and
// the About box's background.

#include <QIcon>
#include <QSize>

class QPainter;

namespace ondrix {

// The program icon (a teal front panel with an envelope display, level bars
// and a knob), at the usual icon sizes.
QIcon ProgramIcon();
// The same picture drawn into `size` pixels of a painter.
void PaintProgramIcon(QPainter& p, int size);

// The About box's background: 364 x 276.
inline constexpr QSize kAboutPictureSize{364, 276};
void PaintAboutBackground(QPainter& p);

} // namespace ondrix
