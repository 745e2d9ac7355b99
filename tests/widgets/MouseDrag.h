// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drags with the left button: pixel by pixel, as a slow hand makes them, or
// in one move, as a quick mouse makes it.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <cstdlib>

namespace ondrix::test {

// From the middle of `w`, `dx` pixels sideways one pixel at a time.
inline void DragSideways(QWidget* w, int dx) {
    const QPoint start(w->width() / 2, w->height() / 2);
    QTest::mousePress(w, Qt::LeftButton, {}, start);
    const int step = dx > 0 ? 1 : -1;
    for (int k = 1; k <= std::abs(dx); ++k) QTest::mouseMove(w, start + QPoint(step * k, 0));
    QTest::mouseRelease(w, Qt::LeftButton, {}, start + QPoint(dx, 0));
}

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
