// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/KnobDial.h"

#include "controls/ControlKeys.h"
#include "controls/ControlSupport.h"
#include "controls/ValueEntryBox.h"
#include "controls/ValueTextFit.h"

namespace ondrix {

// Connects Qt's paint, mouse, key and focus events to the logic object, which holds the value.
// Painting asks the logic for a look and draws the face, the dot and the text from it. Mouse moves
// are passed on as points with the left button's state, while typed entries go through Typed and
// movement keys through MoveTo; a repaint is asked for when the logic reports a change. The
// resources are kept by reference, so they must outlive the control.
KnobDial::KnobDial(QWidget* parent, int id, const QString& title, const QRect& geometry,
                   PanelResources& resources, ControlHost& host, const ParamBinding& binding,
                   const KnobImageSet& images)
    : QWidget(parent), id_(id), res_(resources), images_(images), logic_(host, binding) {
    SetUpControl(*this, title, geometry);
}

void KnobDial::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const KnobLogic::Look look = logic_.Paint(isEnabled(), width());
    // SetUpControl marked the widget opaque, so Qt erases nothing beforehand: the face has to come
    // first and cover the old dot and text.
    res_.art.Draw(p, images_[static_cast<std::size_t>(look.face)], QPoint(0, 0));
    if (look.showDot)
        res_.art.Draw(p, images_[static_cast<std::size_t>(look.dot)],
                      QPoint(look.dotAt.x, look.dotAt.y));
    DrawValueText(p, res_.font, ToQRect(look.textRect), ValueTextInset(images_),
                  QString::fromStdString(look.text));
}

void KnobDial::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
        logic_.LeftDown(EventPoint(e));
    } else if (e->button() == Qt::RightButton) {
        // The left button's state lets the logic tell a right press during a drag from a plain
        // right click.
        if (logic_.RightDown(EventPoint(e), LeftHeld(e))) update();
    }
}

void KnobDial::mouseMoveEvent(QMouseEvent* e) {
    if (logic_.Move(EventPoint(e), LeftHeld(e))) update();
}

void KnobDial::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        logic_.LeftUp();
    else if (e->button() == Qt::RightButton)
        logic_.RightUp(EventPoint(e), LeftHeld(e));
}

QRect KnobDial::ValueBox() const {
    return ToQRect(KnobTextRect(logic_.Binding().style, width()));
}

std::string KnobDial::Typed(const std::string& text) {
    // An empty string means the entry was taken; an error text goes back to the entry box and
    // nothing is repainted.
    std::string error = logic_.Type(text);
    if (error.empty()) update();
    return error;
}

void KnobDial::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt sends a double click in place of the second press, so one that does not open the entry is
    // handled as a press. Otherwise the second of two quick clicks would be lost.
    if (e->button() != Qt::LeftButton || !isEnabled() ||
        !ValueBox().contains(e->position().toPoint()))
        return mousePressEvent(e);
    ValueEntryBox::Open(*this, ValueBox(), QString::fromStdString(logic_.ShownText()), true,
                        [this](const std::string& t) { return Typed(t); });
}

void KnobDial::keyPressEvent(QKeyEvent* e) {
    if (StartsValueEntry(e)) {
        OpenForKey(*this, ValueBox(), e, QString::fromStdString(logic_.ShownText()),
                   [this](const std::string& t) { return Typed(t); });
        return;
    }
    const auto move = KeyMoveFor(e);
    if (!move) return QWidget::keyPressEvent(e);
    // With a range of 0 to 127 and a value of 120, Page Up asks for 130 and gets 127.
    MoveTo(MovedValue(*move, logic_.Value(), Binding().minValue, Binding().maxValue));
}

bool KnobDial::MoveTo(int value) {
    if (!logic_.MoveTo(value)) return false;
    update();
    return true;
}

void KnobDial::focusInEvent(QFocusEvent*) {
    logic_.FocusChanged(true);
    update();
}

void KnobDial::focusOutEvent(QFocusEvent*) {
    logic_.FocusChanged(false);
    update();
}

} // namespace ondrix
