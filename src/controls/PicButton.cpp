// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/PicButton.h"

#include "controls/ControlSupport.h"

namespace ondrix {

// Paints a push button from one of four pictures according to its state, leaving the click
// handling to the Qt base class.
PicButton::PicButton(QWidget* parent, int id, const QString& title, const QRect& geometry,
                     PanelResources& resources, const ButtonImageSet& images)
    : QAbstractButton(parent), id_(id), res_(resources), images_(images) {
    SetUpControl(*this, title, geometry);
}

void PicButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The order of the tests sets the priority: a pressed button that also has the focus shows
    // picture 2, not 1.
    std::size_t image = 0;
    if (!isEnabled())
        image = 3;
    else if (isDown())
        image = 2;
    else if (hasFocus())
        image = 1;
    res_.art.Draw(p, images_[image], QPoint(0, 0));
    if (hasFocus()) DrawFocusFrame(p, rect());
}

} // namespace ondrix
