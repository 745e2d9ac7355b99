// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/TimeButton.h"

#include "controls/ControlSupport.h"
#include "controls/QtRepeatTimer.h"

namespace ondrix {
namespace {

// Feeds the button's presses, releases and clicks into repeat_, whose callback steps the bank:
// true for id 317, false for other ids. The timer is the caller's or one made here and kept in
// ownTimer_. That member is declared before repeat_, so it is constructed before it is filled and
// is destroyed after repeat_.
RepeatTimer& TimerOf(std::unique_ptr<RepeatTimer>& own, RepeatTimer* given) {
    if (given != nullptr) return *given;
    own = std::make_unique<QtRepeatTimer>();
    return *own;
}

} // namespace

TimeButton::TimeButton(QWidget* parent, int id, const QString& title, const QRect& geometry,
                       PanelResources& resources, ControlHost& host, const ButtonImageSet& images,
                       RepeatTimer* timer)
    : PicButton(parent, id, title, geometry, resources, images),
      repeat_(TimerOf(ownTimer_, timer),
              [&host, next = id == kNextBankButton] { host.BankStep(next); }) {
    connect(this, &QAbstractButton::clicked, this, [this] { repeat_.Clicked(); });
}

TimeButton::~TimeButton() {
    repeat_.Release();
}

void TimeButton::mousePressEvent(QMouseEvent* e) {
    PicButton::mousePressEvent(e);
    if (e->button() != Qt::LeftButton) return;
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    update();
    repeat_.Press();
}

void TimeButton::mouseReleaseEvent(QMouseEvent* e) {
    // Must come before the base class call, which emits clicked, so that repeat_ gets Release
    // first and Clicked after it.
    if (e->button() == Qt::LeftButton) repeat_.Release();
    // The standard release reports the click when it ends over the button.
    PicButton::mouseReleaseEvent(e);
    update();
}

} // namespace ondrix
