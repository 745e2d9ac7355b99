// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NewKnob.h"

#include "controls/ControlSupport.h"
#include "controls/logic/KnobLogic.h"

namespace ondrix {

// Shows a mixer knob and turns mouse and key input into changes of its value. The value lives in
// the logic object, which also holds the link to the mixer; the widget hands it each event and
// repaints when it answers that something changed. Painting reads the value back to place the dot
// on the face.
NewKnob::NewKnob(QWidget* parent, int id, const QString& title, const QRect& geometry,
                 PanelResources& resources, MixerHost& mixer, const MixerKnobImageSet& images)
    : QWidget(parent), res_(resources), images_(images), logic_(mixer, id) {
    SetUpControl(*this, title, geometry);
}

void NewKnob::SetValue(int v) {
    logic_.SetValue(v);
    update();
}

void NewKnob::paintEvent(QPaintEvent*) {
    // Disabled wins over focused for the face. The dot has no disabled picture and is drawn
    // second, so that it lies on the face.
    QPainter p(this);
    // Images: face, face focused, dot, dot focused, face disabled.
    const std::size_t face = !isEnabled() ? 4 : hasFocus() ? 1 : 0;
    res_.art.Draw(p, images_[face], QPoint(0, 0));
    const Point dot = MixerKnobDotPosition(logic_.Value());
    res_.art.Draw(p, hasFocus() ? images_[3] : images_[2], QPoint(dot.x, dot.y));
    if (hasFocus()) DrawFocusFrame(p, rect());
}

void NewKnob::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    logic_.LeftDown(EventPoint(e));
}

void NewKnob::mouseMoveEvent(QMouseEvent* e) {
    if (logic_.Move(EventPoint(e), LeftHeld(e))) update();
}

void NewKnob::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) logic_.LeftUp();
}

// The keys only work out a target, which may lie outside the range, and MoveTo clamps it: at 125,
// Page Up asks for 135 and gets 127.
void NewKnob::keyPressEvent(QKeyEvent* e) {
    constexpr int kPage = 10;
    const int v = logic_.Value();
    int to = v;
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        to = v + 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        to = v - 1;
        break;
    case Qt::Key_PageUp:
        to = v + kPage;
        break;
    case Qt::Key_PageDown:
        to = v - kPage;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = kMixerKnobMax;
        break;
    default: {
        const int ch = TypedChar(e);
        // Characters that aren't steps go on to the base class; a step character is consumed even
        // if the value is already at its end.
        if (!KeyStep(ch)) return QWidget::keyPressEvent(e);
        if (logic_.Char(ch)) update();
        return;
    }
    }
    if (logic_.MoveTo(to)) update();
}

bool NewKnob::MoveTo(int v) {
    if (!logic_.MoveTo(v)) return false;
    update();
    return true;
}

} // namespace ondrix
