// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TWheel.h"

#include "controls/ControlKeys.h"
#include "controls/ControlSupport.h"

namespace ondrix {

// Forwards mouse and key input to logic_ and repaints when a move, a left release, a right press
// or a key returns true. Painting asks logic_ for the marker's top, so the widget keeps no
// position of its own.
TWheel::TWheel(QWidget* parent, int id, const QString& title, const QRect& geometry,
               PanelResources& resources, ControlHost& host, const ParamBinding& binding,
               const WheelImageSet& images)
    : QWidget(parent), id_(id), res_(resources), images_(images), logic_(host, binding) {
    SetUpControl(*this, title, geometry);
}

void TWheel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int markerTop = logic_.Paint();
    res_.art.Draw(p, hasFocus() ? images_[1] : images_[0], QPoint(0, 0));
    // Drawn after the face, which would otherwise cover it.
    res_.art.Draw(p, images_[2], QPoint(0, markerTop));
}

void TWheel::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
        logic_.LeftDown(EventPoint(e).y);
    } else if (e->button() == Qt::RightButton) {
        if (logic_.RightDown()) update();
    }
}

void TWheel::mouseMoveEvent(QMouseEvent* e) {
    if (logic_.Move(EventPoint(e).y, LeftHeld(e))) update();
}

void TWheel::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && logic_.LeftUp()) update();
}

void TWheel::keyPressEvent(QKeyEvent* e) {
    // One step a key: the wheel plays, it has no ends to jump to.
    const auto move = KeyMoveFor(e);
    // Keys that give no step go to QWidget, which ignores them, so the parent widget still gets
    // them.
    if (!move || move->steps == 0) return QWidget::keyPressEvent(e);
    // Just the sign counts: a move of 12 steps sends a single '+'.
    if (logic_.Char(move->steps > 0 ? '+' : '-')) update();
}

} // namespace ondrix
