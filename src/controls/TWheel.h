// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controller wheel: drag up and down to send the selected controller
// source to the current part; over pitch bend it springs back to the centre.

#include "controls/PanelArt.h"
#include "controls/logic/WheelLogic.h"

#include <QWidget>

namespace ondrix {

class TWheel : public QWidget {
  public:
    TWheel(QWidget* parent, int id, const QString& title, const QRect& geometry,
           PanelResources& resources, ControlHost& host, const ParamBinding& binding,
           const WheelImageSet& images);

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
    WheelImageSet images_;
    WheelLogic logic_;
};

} // namespace ondrix
