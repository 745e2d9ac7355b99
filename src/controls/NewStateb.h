// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SW mixer's plain switch: it holds its state (initially on); a click is
// reported to the dialog, which toggles the state and acts.

#include "controls/PanelArt.h"
#include "controls/logic/ControlHost.h"

#include <QAbstractButton>

namespace ondrix {

class NewStateb : public QAbstractButton {
  public:
    NewStateb(QWidget* parent, int id, const QString& title, const QRect& geometry,
              PanelResources& resources, MixerHost& mixer, const SwitchImageSet& images);

    int Id() const { return id_; }
    int State() const { return state_; }
    // Set by the dialog (0 or 1); repaints.
    void SetState(int state);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int id_;
    PanelResources& res_;
    SwitchImageSet images_;
    int state_ = 1;
};

} // namespace ondrix
