// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/MyBar.h"

#include "controls/ControlKeys.h"
#include "controls/ControlSupport.h"
#include "controls/ValueEntryBox.h"

namespace {
// The line opens over the bar's top, as high as a knob's value box.
constexpr int kEntryBandHeight = 12;
} // namespace

namespace ondrix {

MyBar::MyBar(QWidget* parent, int id, const QString& title, const QRect& geometry,
             PanelResources& resources, ControlHost& host, const ParamBinding& binding, int part)
    : QWidget(parent), id_(id), res_(resources), logic_(host, binding, part) {
    // This has to come before the attribute below is cleared, because it sets that same attribute.
    SetUpControl(*this, title, geometry);
    // The bar's outer columns are not painted: the display shows through.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void MyBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The look is worked out from the current size and focus, so nothing here has to be updated
    // when either changes.
    const BarLogic::Look look = logic_.Paint(hasFocus(), width(), height());
    p.fillRect(ToQRect(look.background), PanelColour(6));
    // A filled rectangle with a black outline, as wide as the bar's inner
    // columns.
    const QRect fill = ToQRect(look.fill);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(ToQColor(look.colour));
    // The outline adds one pixel to the width and height: a fill of 6 by 20 is drawn as 5 by 19
    // and covers 6 by 20.
    p.drawRect(fill.adjusted(0, 0, -1, -1));
    if (hasFocus()) DrawFocusFrame(p, rect());
}

void MyBar::mousePressEvent(QMouseEvent* e) {
    // The logic gets the height alone, so the sideways position of the mouse has no part in a
    // drag.
    const int y = EventPoint(e).y;
    if (e->button() == Qt::LeftButton) {
        if (!hasFocus()) setFocus(Qt::MouseFocusReason);
        logic_.LeftDown(y);
    } else if (e->button() == Qt::RightButton) {
        // Whether the left button is down tells the logic if this right press falls within a drag.
        if (logic_.RightDown(y, LeftHeld(e))) update();
    }
}

void MyBar::mouseMoveEvent(QMouseEvent* e) {
    if (logic_.Move(EventPoint(e).y, LeftHeld(e))) update();
}

void MyBar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        logic_.LeftUp();
    else if (e->button() == Qt::RightButton)
        logic_.RightUp(EventPoint(e).y, LeftHeld(e));
}

// Opens the typed entry for a key press or, when `key` is null, for a double click. Both ways use
// the same function to apply the text, so they accept and refuse the same entries.
void MyBar::OpenEntry(const QKeyEvent* key) {
    const QRect band(0, 0, width(), kEntryBandHeight);
    const QString shown = QString::fromStdString(logic_.ShownText());
    // Returns the logic's error text, empty on success. The function holds a plain pointer to the
    // bar and must not be called once the bar is gone.
    auto apply = [this](const std::string& t) {
        std::string error = logic_.Type(t);
        if (error.empty()) update();
        return error;
    };
    if (key != nullptr)
        OpenForKey(*this, band, key, shown, std::move(apply));
    else
        ValueEntryBox::Open(*this, band, shown, true, std::move(apply));
}

void MyBar::mouseDoubleClickEvent(QMouseEvent* e) {
    // The double click stands in for a second press, so with another button it is passed on as
    // one.
    if (e->button() != Qt::LeftButton || !isEnabled()) return mousePressEvent(e);
    OpenEntry(nullptr);
}

void MyBar::keyPressEvent(QKeyEvent* e) {
    if (StartsValueEntry(e)) return OpenEntry(e);
    const auto move = KeyMoveFor(e);
    // The base class ignores a key it has no use for, which lets the parent widget have it.
    if (!move) return QWidget::keyPressEvent(e);
    // With a minimum of 0 and a value of 4, Page Down asks for -6 and gets 0.
    MoveTo(MovedValue(*move, logic_.Value(), Binding().minValue, Binding().maxValue));
}

bool MyBar::MoveTo(int value) {
    if (!logic_.MoveTo(value)) return false;
    update();
    return true;
}

} // namespace ondrix
