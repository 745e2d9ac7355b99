// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The painters of the control pictures, by role, and the drawing helpers
// they share. Each painter draws one picture in its own logical pixels
// (0,0)..(width,height); PanelArt scales the painter to the device.

#include "controls/logic/ArtCatalog.h"

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace ondrix {

// Dispatches on the picture's role.
void PaintArt(QPainter& p, const ArtEntry& e);

void PaintKnobFace(QPainter& p, const ArtEntry& e);
void PaintKnobDot(QPainter& p, const ArtEntry& e);
void PaintValueBox(QPainter& p, const ArtEntry& e);
void PaintMixerKnob(QPainter& p, const ArtEntry& e);
void PaintLed(QPainter& p, const ArtEntry& e);
void PaintPanelButton(QPainter& p, const ArtEntry& e); // the 44 x 25 buttons
void PaintDrumKeySwitch(QPainter& p, const ArtEntry& e);
void PaintMixerSwitch(QPainter& p, const ArtEntry& e);
void PaintTab(QPainter& p, const ArtEntry& e);
void PaintArrowButton(QPainter& p, const ArtEntry& e);
void PaintWheel(QPainter& p, const ArtEntry& e);
void PaintWheelMarker(QPainter& p, const ArtEntry& e);
void PaintKeys(QPainter& p, const ArtEntry& e);
void PaintLcd(QPainter& p, const ArtEntry& e);

namespace art {

inline const QColor kPanelGrey{192, 192, 192};
inline const QColor kBevelLight{255, 255, 255};
inline const QColor kBevelShadow{128, 128, 128};
inline const QColor kBevelDark{64, 64, 64};
inline const QColor kFocusCyan{0, 255, 255};
// The focus ring's outer line: dark, so that the ring stands out on the light
// grey panel as well as on the cyan display.
inline const QColor kFocusDark{0, 0, 160};
inline const QColor kFocusDeep{0, 96, 96};

// A 1-pixel raised (or sunken) edge just inside `r`.
void Bevel(QPainter& p, const QRectF& r, bool raised);
// The focus frame of the controls that show it in their picture.
void FocusFrame(QPainter& p, const QRectF& r);
// A value window lit in the colour of its state.
void ValueWindow(QPainter& p, const QRectF& r, ArtState state);
// The dark knob of the panel, with a cap radius share of the skirt.
void KnobBody(QPainter& p, QPointF centre, qreal radius, qreal capShare, bool disabled);
// Scale marks around a knob over its 127/32-radian sweep.
void KnobScale(QPainter& p, QPointF centre, qreal inner, qreal outer, int marks, bool disabled);
// A raised rubber key of the panel's push buttons.
void RubberKey(QPainter& p, const QRectF& r, bool pressed, bool disabled);
// A small lamp: lit, unlit or greyed.
void Lamp(QPainter& p, const QRectF& r, bool lit, bool disabled);
// Legend text in the panel font.
void Legend(QPainter& p, const QRectF& r, const char* text, const QColor& colour, int pixels = 7,
            bool bold = true);

} // namespace art
} // namespace ondrix
