#include "controls/LampButton.h"

#include "controls/ControlSupport.h"

namespace ondrix {

LampButton::LampButton(QWidget* parent, int id, const QString& title, const QRect& geometry,
                       PanelResources& resources, const SwitchImageSet& images)
    : QAbstractButton(parent), id_(id), res_(resources), images_(images) {
    SetUpControl(*this, title, geometry);
}

void LampButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const std::size_t image = (Lit() ? 1 : 0) + (isEnabled() ? 0 : 2);
    res_.art.Draw(p, images_[image], QPoint(0, 0));
    if (hasFocus()) DrawFocusFrame(p, rect());
}

} // namespace ondrix
