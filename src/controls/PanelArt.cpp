// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/PanelArt.h"

#include "controls/ArtPainters.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ondrix {

// Supplies the panel's font and its pictures, each painted in code at the ratio it is shown at.
// Draw and DrawColumns take that ratio from the painter and fetch the pixmap through Image, which
// paints it on first use and then serves it from the cache.
QFont MakePanelFont() {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(kPanelFontPixels);
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

namespace {} // namespace

qreal PaintedPixelRatio(const QPainter& p) {
    const QPaintDevice* d = p.device();
    const qreal device = d != nullptr ? d->devicePixelRatioF() : 1.0;
    const QTransform t = p.combinedTransform();
    // The lengths of the transformed axes give the scale even under rotation. A zoom of 1.5 on a
    // device of ratio 2 gives 3.
    const qreal scale = std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
    return device * (scale > 0.0 ? scale : 1.0);
}

const QPixmap& PanelArt::Image(int id, qreal dpr) {
    const auto art = FindArt(id);
    if (!art) return none_;
    // Hundredths make a whole-number key: 1.25 becomes 125.
    const int key = static_cast<int>(std::lround(dpr * 100.0));
    auto it = cache_.find({id, key});
    if (it != cache_.end()) return it->second;

    QPixmap pix(static_cast<int>(std::ceil(art->width * dpr)),
                static_cast<int>(std::ceil(art->height * dpr)));
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is moved into the cache.
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        PaintArt(p, *art);
    }
    return cache_.emplace(std::make_pair(id, key), std::move(pix)).first->second;
}

QSize PanelArt::Size(int id) const {
    const auto art = FindArt(id);
    return art ? QSize(art->width, art->height) : QSize();
}

void PanelArt::Draw(QPainter& p, int id, QPoint at) {
    p.drawPixmap(at, Image(id, PaintedPixelRatio(p)));
}

void PanelArt::DrawColumns(QPainter& p, int id, int left, int right) {
    if (right <= left) return;
    const qreal dpr = PaintedPixelRatio(p);
    const QPixmap& pix = Image(id, dpr);
    const QSize size = Size(id);
    const QRectF target(left, 0, right - left, size.height());
    // The source is in device pixels: at ratio 2, columns 10 to 20 come from 20 to 40.
    const QRectF source(left * dpr, 0, (right - left) * dpr, size.height() * dpr);
    p.drawPixmap(target, pix, source);
}

} // namespace ondrix
