// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TKeyBrd.h"

#include "controls/ControlSupport.h"

namespace ondrix {

// Shows a keyboard strip and turns mouse and key input into edits or played notes. The logic
// object decides what each press, move or key step means; the widget passes it x positions and
// button states and repaints when it reports a change. Painting asks it for the stretches of the
// strip and copies each from one of two pictures.
TKeyBrd::TKeyBrd(QWidget* parent, int id, const QString& title, const QRect& geometry,
                 PanelResources& resources, ControlHost& host, const ParamBinding& binding,
                 const KeyboardImageSet& images)
    : QWidget(parent), id_(id), res_(resources), images_(images), logic_(host, binding) {
    SetUpControl(*this, title, geometry);
    // A right press plays without taking the focus; the left press takes it
    // itself.
    setFocusPolicy(Qt::NoFocus);
}

void TKeyBrd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Each stretch is copied from the same columns it is drawn at, so the two pictures join
    // without a shift.
    for (const KeyStretch& s : logic_.Paint(width()))
        res_.art.DrawColumns(p, s.inRange ? images_[1] : images_[0], s.left, s.right);
    if (hasFocus()) DrawFocusFrame(p, rect());
}

void TKeyBrd::mousePressEvent(QMouseEvent* e) {
    const int x = EventPoint(e).x;
    if (e->button() == Qt::LeftButton) {
        // The focus policy is off, so the left press has to ask for the focus itself.
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
        if (logic_.LeftDown(x)) update();
    } else if (e->button() == Qt::RightButton) {
        // Playing does not take the focus.
        logic_.RightDown(x);
    }
}

void TKeyBrd::mouseMoveEvent(QMouseEvent* e) {
    // Both button states are passed because a left or a right drag may be under way.
    if (logic_.Move(EventPoint(e).x, LeftHeld(e), RightHeld(e))) update();
}

void TKeyBrd::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        logic_.LeftUp();
    else if (e->button() == Qt::RightButton)
        logic_.RightUp();
}

void TKeyBrd::keyPressEvent(QKeyEvent* e) {
    constexpr int kOctave = 12;
    // Home and End act only while a drum key is being edited; otherwise they reach the default
    // case below and go to the base class.
    if (logic_.DrumKeyEdit() && (e->key() == Qt::Key_Home || e->key() == Qt::Key_End)) {
        if (logic_.PickDrumKey(e->key() == Qt::Key_Home ? kFirstDrumKey : kLastDrumKey)) update();
        return;
    }
    int steps = 0;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        steps = -1;
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        steps = 1;
        break;
    case Qt::Key_PageDown:
        steps = -kOctave;
        break;
    case Qt::Key_PageUp:
        steps = kOctave;
        break;
    default:
        return QWidget::keyPressEvent(e);
    }
    // The same step, 1 or 12 keys, moves the drum key or an end of the range; Shift counts only
    // for the range.
    const bool moved = logic_.DrumKeyEdit()
                           ? logic_.StepDrumKey(steps)
                           : logic_.StepEnd((e->modifiers() & Qt::ShiftModifier) != 0, steps);
    if (moved) update();
}

} // namespace ondrix
