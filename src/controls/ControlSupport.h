// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every panel control does alike: its window set-up, the tab-stop style
// the panel adds, the panel text, and the translation of Qt's event values
// into the logic's.

#include "controls/logic/DragMath.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

namespace ondrix {

// Fixed place and size, focus on click only (the panel makes some controls
// tab stops), and painting that covers the whole control, so nothing is erased
// first.
inline void SetUpControl(QWidget& w, const QString& title, const QRect& geometry) {
    w.setObjectName(title);
    w.setGeometry(geometry);
    w.setFocusPolicy(Qt::ClickFocus);
    w.setAttribute(Qt::WA_OpaquePaintEvent);
}

// The panel's tab-stop style: reached with Tab, in creation order.
inline void SetTabStop(QWidget& w, bool tabStop) {
    w.setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

inline QRect ToQRect(const Rect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}
inline Point ToPoint(const QPoint& p) {
    return {p.x(), p.y()};
}
inline Point EventPoint(const QMouseEvent* e) {
    return ToPoint(e->position().toPoint());
}
inline bool LeftHeld(const QMouseEvent* e) {
    return (e->buttons() & Qt::LeftButton) != 0;
}
inline bool RightHeld(const QMouseEvent* e) {
    return (e->buttons() & Qt::RightButton) != 0;
}

// The character a key press types, or 0.
inline int TypedChar(const QKeyEvent* e) {
    const QString t = e->text();
    return t.size() == 1 ? t.at(0).toLatin1() : 0;
}

// A control's text: the panel font, black (or `colour`), one line centred in
// `r`, drawn without a background.
inline void DrawPanelText(QPainter& p, const QFont& font, const QRect& r, const QString& text,
                          const QColor& colour = Qt::black) {
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text);
}

// The focus ring of the controls: a dark line with a cyan one inside, seen
// on the grey panel and on the cyan display alike.
inline void DrawFocusFrame(QPainter& p, const QRect& r) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 160), 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QPen(QColor(0, 255, 255), 1));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    p.restore();
}

} // namespace ondrix
