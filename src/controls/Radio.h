// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture radio button of an invisible group (display pages, parts, voice
// kind, A/D part). A click only reports to the panel; the panel decides which
// radio of the group is checked and sets it.

#include "controls/PanelArt.h"
#include "controls/logic/ControlHost.h"

#include <QAbstractButton>

namespace ondrix {

class Radio : public QAbstractButton {
  public:
    // groupId: the invisible group box; firstId..lastId: the group's radios.
    Radio(QWidget* parent, int id, const QString& title, const QRect& geometry, int groupId,
          PanelResources& resources, ControlHost& host, int lastId, int firstId,
          const SwitchImageSet& images);

    int Id() const { return id_; }
    int GroupId() const { return groupId_; }
    int FirstId() const { return firstId_; }
    int LastId() const { return lastId_; }
    // Stores the flag and repaints at once.
    void SetChecked(bool checked);
    bool Checked() const { return checked_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int id_;
    int groupId_;
    PanelResources& res_;
    int lastId_;
    int firstId_;
    SwitchImageSet images_;
    bool checked_ = false;
};

} // namespace ondrix
