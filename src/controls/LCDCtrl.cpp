// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/LCDCtrl.h"

#include "controls/ControlSupport.h"

#include <QPolygon>

namespace ondrix {

// Draws an envelope as a curve with labels and draggable squares, and passes mouse and key input
// to the envelope logic. A paint takes one look from the logic and draws all its parts from that,
// so curve, labels and handles agree. The handlers repaint when the logic reports a change; a
// change of mode or focus repaints in any case.
LCDCtrl::LCDCtrl(QWidget* parent, int id, const QString& title, const QRect& geometry,
                 PanelResources& resources, ControlHost& host, const ParamBinding&, int faceImage)
    : QWidget(parent), id_(id), res_(resources), face_(faceImage), logic_(host) {
    SetUpControl(*this, title, geometry);
}

void LCDCtrl::SetMode(EnvelopeMode mode) {
    logic_.SetMode(mode);
    update();
}

void LCDCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The face is the bottom layer, followed by the curve, the labels, the handles and the focus
    // frame; a later layer covers an earlier one.
    res_.art.Draw(p, face_, QPoint(0, 0));
    const EnvelopeLook look = logic_.Paint();

    QPolygon line;
    for (const Point& pt : look.polyline) line << QPoint(pt.x, pt.y);
    // Smoothing is for the slanted curve alone and goes off again below, so that the one-pixel
    // outlines of the handles stay sharp.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(line);
    p.setRenderHint(QPainter::Antialiasing, false);

    p.setFont(res_.font);
    for (const EnvelopeLabel& l : look.labels) {
        const QRect box = ToQRect(l.box);
        // Filling the box first keeps the curve from running through the label's text.
        if (look.opaqueText) p.fillRect(box, PanelColour(6));
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(l.text));
    }
    for (const EnvelopeHandle& h : look.handles) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(h.colour ? PanelColour(*h.colour) : QColor(Qt::black));
        // A one-pixel outline reaches one pixel past the rectangle's width and height, hence the
        // shrinking: a square of 5 pixels is drawn as 4 and covers 5.
        p.drawRect(ToQRect(h.square).adjusted(0, 0, -1, -1));
    }
    if (hasFocus()) DrawFocusFrame(p, rect());
}

void LCDCtrl::keyPressEvent(QKeyEvent* e) {
    constexpr int kPage = 10;
    const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
    bool changed = false;
    switch (e->key()) {
    case Qt::Key_Space:
        changed = logic_.ChooseHandle(shift ? -1 : 1);
        break;
    case Qt::Key_Left:
        changed = logic_.KeyMove(-1, 0);
        break;
    case Qt::Key_Right:
        changed = logic_.KeyMove(1, 0);
        break;
    case Qt::Key_PageDown:
        // The page keys move along the same axis as Left and Right; there is no ten-step key for
        // the other axis.
        changed = logic_.KeyMove(-kPage, 0);
        break;
    case Qt::Key_PageUp:
        changed = logic_.KeyMove(kPage, 0);
        break;
    case Qt::Key_Up:
        // Up is +1 here although y grows downwards on the screen, so key steps have the opposite
        // sign to mouse points.
        changed = logic_.KeyMove(0, 1);
        break;
    case Qt::Key_Down:
        changed = logic_.KeyMove(0, -1);
        break;
    default:
        return QWidget::keyPressEvent(e);
    }
    if (changed) update();
}

void LCDCtrl::focusInEvent(QFocusEvent*) {
    update();
}

void LCDCtrl::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // A press that the logic does not accept neither takes the focus nor repaints.
        if (logic_.LeftDown(EventPoint(e))) {
            if (!hasFocus()) setFocus(Qt::MouseFocusReason);
            update();
        }
    } else if (e->button() == Qt::RightButton) {
        if (logic_.RightDown(EventPoint(e))) update();
    }
}

void LCDCtrl::mouseMoveEvent(QMouseEvent* e) {
    if (logic_.Move(EventPoint(e), LeftHeld(e))) update();
}

void LCDCtrl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) logic_.LeftUp();
}

void LCDCtrl::focusOutEvent(QFocusEvent*) {
    logic_.FocusLost();
    update();
}

} // namespace ondrix
