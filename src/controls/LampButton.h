// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A push switch with a lamp whose state belongs to someone else: a click is
// the standard clicked signal, which the panel connects, and the lamp shows
// what `lit` answers when the switch paints (off, on, off disabled, on
// disabled, as the other switches).

#include "controls/PanelArt.h"

#include <QAbstractButton>
#include <functional>

namespace ondrix {

class LampButton : public QAbstractButton {
  public:
    LampButton(QWidget* parent, int id, const QString& title, const QRect& geometry,
               PanelResources& resources, const SwitchImageSet& images);

    int Id() const { return id_; }
    // Asked at every paint; unlit while unset.
    void SetLit(std::function<bool()> lit) {
        lit_ = std::move(lit);
        update();
    }
    bool Lit() const { return lit_ && lit_(); }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int id_;
    PanelResources& res_;
    SwitchImageSet images_;
    std::function<bool()> lit_;
};

} // namespace ondrix
