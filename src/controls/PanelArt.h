// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's shared drawing resources: the control pictures, drawn in code
// at the device pixel ratio they are shown at and kept once drawn, and the
// panel font. The panel owns one; every control keeps a reference.

#include "controls/logic/ArtCatalog.h"
#include "controls/logic/PanelPalette.h"

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <map>
#include <utility>

class QPainter;

namespace ondrix {

inline QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}
inline QColor PanelColour(int index) {
    return ToQColor(PaletteColour(index));
}

// Device pixels per panel pixel for what a painter draws: the device's own
// ratio times the scale of the painter's transform (a zoomed panel is
// painted through a scaled painter). Pictures made at this ratio stay sharp.
qreal PaintedPixelRatio(const QPainter& p);

// The panel font: a small sans face, 8 pixels high.
QFont MakePanelFont();

class PanelArt {
  public:
    // The picture `id` for a device pixel ratio; an unknown id gives a null
    // pixmap.
    const QPixmap& Image(int id, qreal dpr);
    QSize Size(int id) const;
    // Draws picture `id` with its top-left corner at `at`, at the painter's
    // device pixel ratio.
    void Draw(QPainter& p, int id, QPoint at);
    // Draws the columns [left, right) of picture `id` in place.
    void DrawColumns(QPainter& p, int id, int left, int right);

  private:
    std::map<std::pair<int, int>, QPixmap> cache_; // (id, ratio in hundredths)
    QPixmap none_;
};

struct PanelResources {
    PanelArt art;
    QFont font = MakePanelFont();
};

} // namespace ondrix
