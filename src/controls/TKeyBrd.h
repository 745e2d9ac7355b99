// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 128-key keyboard: the left button drags the current part's note range
// (or picks the drum key in drum-key edit), the right button plays notes with
// glissando. With the focus, the arrow keys move the range's low note (with
// Shift its high note) by one, Page Up and Page Down by an octave; in
// drum-key edit the same keys, Home and End pick the drum key instead.

#include "controls/PanelArt.h"
#include "controls/logic/KeyboardLogic.h"

#include <QWidget>

namespace ondrix {

class TKeyBrd : public QWidget {
  public:
    TKeyBrd(QWidget* parent, int id, const QString& title, const QRect& geometry,
            PanelResources& resources, ControlHost& host, const ParamBinding& binding,
            const KeyboardImageSet& images);

    int Id() const { return id_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

  private:
    int id_;
    PanelResources& res_;
    KeyboardImageSet images_;
    KeyboardLogic logic_;
};

} // namespace ondrix
