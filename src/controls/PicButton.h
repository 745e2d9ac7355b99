// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command button drawn from pictures: normal, focused, pressed, disabled.
// Its click is the standard clicked signal, which the panel connects.

#include "controls/PanelArt.h"

#include <QAbstractButton>

namespace ondrix {

class PicButton : public QAbstractButton {
  public:
    PicButton(QWidget* parent, int id, const QString& title, const QRect& geometry,
              PanelResources& resources, const ButtonImageSet& images);

    int Id() const { return id_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int id_;
    PanelResources& res_;
    ButtonImageSet images_;
};

} // namespace ondrix
