// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A drag with the left button in one move, as a quick mouse makes it.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace ondrix::test {

// Presses at (10, 10), moves `dx` pixels to the right in one event, releases.
inline void DragRightInOneMove(QWidget* w, int dx) {
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 10));
    const QPointF to(10 + dx, 10);
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, {}, to.toPoint());
}

} // namespace ondrix::test
