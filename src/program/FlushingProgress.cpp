// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/FlushingProgress.h"

#include <QApplication>
#include <QGuiApplication>

namespace ondrix {

// Passes each call on to the wrapped display, then lets pending events run so that the change is
// painted. Override cursors stack, so `showing_` lets repeated Show calls push just one, which a
// single Hide takes off again.
void FlushingProgress::Show(std::string_view caption, int rangeMax) {
    shown_.Show(caption, rangeMax);
    if (!showing_) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    showing_ = true;
    Flush();
}

void FlushingProgress::SetPosition(int position) {
    shown_.SetPosition(position);
    Flush();
}

void FlushingProgress::Hide() {
    shown_.Hide();
    if (showing_) QGuiApplication::restoreOverrideCursor();
    showing_ = false;
    Flush();
}

void FlushingProgress::Flush() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                QEventLoop::ExcludeSocketNotifiers);
}

} // namespace ondrix
