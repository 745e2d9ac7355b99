// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The central display when it shows an envelope: the current part's (or drum
// key's) amplitude envelope, or the pitch envelope, with handles to drag.
// With the focus, Space chooses the next handle (Shift+Space the one before),
// the arrow keys move it as a drag would, Page Up and Page Down by ten.

#include "controls/PanelArt.h"
#include "controls/logic/EnvelopeLogic.h"

#include <QWidget>

namespace ondrix {

class LCDCtrl : public QWidget {
  public:
    // The binding is not kept: the display binds its points by its mode.
    LCDCtrl(QWidget* parent, int id, const QString& title, const QRect& geometry,
            PanelResources& resources, ControlHost& host, const ParamBinding& binding,
            int faceImage);

    int Id() const { return id_; }
    EnvelopeMode Mode() const { return logic_.Mode(); }
    const EnvelopeLogic& Logic() const { return logic_; }
    // Set by the panel before it shows the display; repaints.
    void SetMode(EnvelopeMode mode);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

  private:
    int id_;
    PanelResources& res_;
    int face_;
    EnvelopeLogic logic_;
};

} // namespace ondrix
