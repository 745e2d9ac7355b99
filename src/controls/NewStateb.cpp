// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NewStateb.h"

#include "controls/ControlSupport.h"
#include "controls/logic/SwitchLogic.h"

namespace ondrix {

// Paints a two-state switch from pictures and passes its clicks to the mixer. A click leaves the
// stored state alone; it changes only through SetState, which also repaints.
NewStateb::NewStateb(QWidget* parent, int id, const QString& title, const QRect& geometry,
                     PanelResources& resources, MixerHost& mixer, const SwitchImageSet& images)
    : QAbstractButton(parent), id_(id), res_(resources), images_(images) {
    SetUpControl(*this, title, geometry);
    // The mixer is captured by reference, so it must outlive the clicks of this button.
    connect(this, &QAbstractButton::clicked, this, [this, &mixer] { mixer.SwitchClicked(id_); });
}

void NewStateb::SetState(int state) {
    // Every value other than 0 counts as on: 5 is stored as 1.
    state_ = state != 0 ? 1 : 0;
    update();
}

void NewStateb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int image = SwitchImageFor(state_ != 0, isEnabled());
    res_.art.Draw(p, images_[static_cast<std::size_t>(image)], QPoint(0, 0));
    if (hasFocus()) DrawFocusFrame(p, rect());
}

} // namespace ondrix
