// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A thin level bar of the central display: shows one part's (or the master)
// value and is dragged like a fader. The panel rebinds the bars and sets their
// fill mode when the display page changes.

#include "controls/PanelArt.h"
#include "controls/logic/BarLogic.h"

#include <QWidget>

namespace ondrix {

class MyBar : public QWidget {
  public:
    MyBar(QWidget* parent, int id, const QString& title, const QRect& geometry,
          PanelResources& resources, ControlHost& host, const ParamBinding& binding, int part);

    int Id() const { return id_; }
    int Part() const { return logic_.Part(); }
    const ParamBinding& Binding() const { return logic_.Binding(); }
    void Rebind(const ParamBinding& binding) { logic_.Rebind(binding); }
    BarMode Mode() const { return logic_.Mode(); }
    void SetMode(BarMode mode) { logic_.SetMode(mode); }
    // Sets the value (clamped) as a key does: one edit, sent; true when it changed.
    bool MoveTo(int value);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

  private:
    void OpenEntry(const QKeyEvent* key);

    int id_;
    PanelResources& res_;
    BarLogic logic_;
};

} // namespace ondrix
