// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bank step button with auto-repeat: one step for the click, and one every
// 125 ms while it is held. It steps the panel's voice bank itself and sends
// no command.

#include "controls/PicButton.h"
#include "controls/logic/ControlHost.h"
#include "controls/logic/RepeatLogic.h"

#include <memory>

namespace ondrix {

inline constexpr int kNextBankButton = 317;

class TimeButton : public PicButton {
  public:
    // `timer` (optional, not owned) replaces the Qt timer, for tests.
    TimeButton(QWidget* parent, int id, const QString& title, const QRect& geometry,
               PanelResources& resources, ControlHost& host, const ButtonImageSet& images,
               RepeatTimer* timer = nullptr);
    ~TimeButton() override;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    std::unique_ptr<RepeatTimer> ownTimer_;
    RepeatLogic repeat_;
};

} // namespace ondrix
