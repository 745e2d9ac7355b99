// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's rotary knob and value box: shows and edits one bound parameter.
// Left drag changes it (right button held: ten times finer), a right click
// resets it to its default; the keys of ControlKeys.h move it while it has
// the focus.

#include "controls/PanelArt.h"
#include "controls/logic/KnobLogic.h"

#include <QWidget>

namespace ondrix {

class KnobDial : public QWidget {
  public:
    KnobDial(QWidget* parent, int id, const QString& title, const QRect& geometry,
             PanelResources& resources, ControlHost& host, const ParamBinding& binding,
             const KnobImageSet& images);

    int Id() const { return id_; }
    const ParamBinding& Binding() const { return logic_.Binding(); }
    // The panel puts another binding row into this slot.
    void Rebind(const ParamBinding& binding) { logic_.Rebind(binding); }
    const KnobLogic& Logic() const { return logic_; }
    // Sets the value (clamped to the range) as a key or a typed entry does:
    // one edit, sent; true when the value changed.
    bool MoveTo(int value);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    QRect ValueBox() const;
    std::string Typed(const std::string& text);

    int id_;
    PanelResources& res_;
    KnobImageSet images_;
    KnobLogic logic_;
};

} // namespace ondrix
