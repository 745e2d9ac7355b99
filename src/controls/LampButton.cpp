// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/LampButton.h"

#include "controls/ControlSupport.h"
#include "controls/logic/SwitchLogic.h"

namespace ondrix {

// Paints a switch with one of its pictures, chosen from the lamp state and the enabled state at
// that moment. Clicks are left to QAbstractButton. The lamp state is asked for while painting, so
// a change elsewhere shows after the next repaint.
LampButton::LampButton(QWidget* parent, int id, const QString& title, const QRect& geometry,
                       PanelResources& resources, const SwitchImageSet& images)
    : QAbstractButton(parent), id_(id), res_(resources), images_(images) {
    SetUpControl(*this, title, geometry);
}

void LampButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int image = SwitchImageFor(Lit(), isEnabled());
    res_.art.Draw(p, images_[static_cast<std::size_t>(image)], QPoint(0, 0));
    if (hasFocus()) DrawFocusFrame(p, rect());
}

} // namespace ondrix
