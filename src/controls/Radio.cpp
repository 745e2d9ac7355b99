// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Radio.h"

#include "controls/ControlSupport.h"
#include "controls/PanelArt.h"
#include "controls/logic/SwitchLogic.h"

namespace ondrix {

Radio::Radio(QWidget* parent, int id, const QString& title, const QRect& geometry, int groupId,
             PanelResources& resources, ControlHost& host, int lastId, int firstId,
             const SwitchImageSet& images)
    : QAbstractButton(parent), id_(id), groupId_(groupId), res_(resources), lastId_(lastId),
      firstId_(firstId), images_(images) {
    SetUpControl(*this, title, geometry);
    setText(title);
    connect(this, &QAbstractButton::clicked, this,
            [this, &host] { host.RadioClicked(groupId_, id_); });
}

void Radio::SetChecked(bool checked) {
    checked_ = checked;
    repaint();
}

void Radio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Held down it already looks checked, text pressed in by a pixel.
    const bool shownChecked = checked_ || isDown();
    res_.art.Draw(p, images_[static_cast<std::size_t>(SwitchImageFor(shownChecked, isEnabled()))],
                  QPoint(0, 0));
    if (hasFocus()) DrawFocusFrame(p, rect());
    const QRect textRect = shownChecked ? rect().translated(1, 1) : rect();
    // A set with a face of its own for disabled (the dark part tab) takes
    // light grey text on it; the others keep black.
    const bool darkFace = !isEnabled() && images_[kSwitchOffDisabled] != images_[kSwitchOff];
    const QColor textColour = darkFace ? ToQColor(kMissingTabText) : QColor(Qt::black);
    if (!text().isEmpty()) DrawPanelText(p, res_.font, textRect, text(), textColour);
}

} // namespace ondrix
