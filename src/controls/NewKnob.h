// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SW mixer's knob: a value 0..127 of its own, set and read by the mixer
// dialog, which hears of every change. With the focus the arrow keys step it,
// Page Up and Down by ten, Home and End to either end; + and - as well.

#include "controls/PanelArt.h"
#include "controls/logic/MixerKnobLogic.h"

#include <QWidget>

namespace ondrix {

class NewKnob : public QWidget {
  public:
    NewKnob(QWidget* parent, int id, const QString& title, const QRect& geometry,
            PanelResources& resources, MixerHost& mixer, const MixerKnobImageSet& images);

    int Id() const { return logic_.Id(); }
    int Value() const { return logic_.Value(); }
    // Set by the dialog: nothing is reported; repaints.
    void SetValue(int v);
    // To `v` (clamped) as a drag there: the dialog hears of it. False when unchanged.
    bool MoveTo(int v);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

  private:
    PanelResources& res_;
    MixerKnobImageSet images_;
    MixerKnobLogic logic_;
};

} // namespace ondrix
