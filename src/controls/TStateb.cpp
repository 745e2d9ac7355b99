// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TStateb.h"

#include "controls/ControlSupport.h"

namespace ondrix {

// Passes clicks to logic_ and asks for a repaint, so the look comes from what logic_.Paint reports
// and not from Qt's checked state. The picture, the focus frame and the title are painted in that
// order, each over the one before.
TStateb::TStateb(QWidget* parent, int id, const QString& title, const QRect& geometry,
                 PanelResources& resources, ControlHost& host, const ParamBinding& binding,
                 const SwitchImageSet& images)
    : QAbstractButton(parent), id_(id), res_(resources), images_(images), logic_(host, binding) {
    SetUpControl(*this, title, geometry);
    setText(title);
    // The switch handles its own click; the panel learns nothing from it.
    connect(this, &QAbstractButton::clicked, this, [this] {
        logic_.Click();
        update();
    });
}

void TStateb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int image = logic_.Paint(isEnabled());
    // The index follows SwitchImageSet's order: off, on, off disabled, on disabled.
    res_.art.Draw(p, images_[static_cast<std::size_t>(image)], QPoint(0, 0));
    if (hasFocus()) DrawFocusFrame(p, rect());
    if (!text().isEmpty()) DrawPanelText(p, res_.font, rect(), text());
}

} // namespace ondrix
