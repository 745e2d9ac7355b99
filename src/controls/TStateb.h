// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's two-state switch bound to one parameter: a click writes the
// opposite of what it shows. Its title, when it has one, is drawn over the
// picture (the drum-key switch shows the key's name that way).

#include "controls/PanelArt.h"
#include "controls/logic/SwitchLogic.h"

#include <QAbstractButton>

namespace ondrix {

class TStateb : public QAbstractButton {
  public:
    TStateb(QWidget* parent, int id, const QString& title, const QRect& geometry,
            PanelResources& resources, ControlHost& host, const ParamBinding& binding,
            const SwitchImageSet& images);

    int Id() const { return id_; }
    const ParamBinding& Binding() const { return logic_.Binding(); }
    void Rebind(const ParamBinding& binding) { logic_.Rebind(binding); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int id_;
    PanelResources& res_;
    SwitchImageSet images_;
    SwitchLogic logic_;
};

} // namespace ondrix
