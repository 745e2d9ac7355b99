// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The panel's answers to the accessibility bus: what each control is called,
// what it shows and what setting, stepping or pressing it does. A set or a
// step takes the path a key takes and is one step of the edit history.

#include "controls/AccessibleControls.h"
#include "controls/logic/ControlHost.h"
#include "panel/TMainDialog.h"

namespace ondrix {

class TMainDialog::Accessible final : public AccessibleControls {
  public:
    // `host`: the controls' value access and names.
    Accessible(TMainDialog& panel, const ControlHost& host);
    ~Accessible() override;
    Accessible(const Accessible&) = delete;
    Accessible& operator=(const Accessible&) = delete;

    std::optional<AccessibleFacts> Facts(const QWidget& w) const override;
    bool SetValue(QWidget& w, int value) override;
    bool Step(QWidget& w, int steps) override;
    bool Press(QWidget& w) override;

    AccessibleAnnouncer& Announcer() { return announcer_; }
    // The lists and drop-down lists named by what they choose ("OUT A",
    // "Reverb Type", "Part List"); Qt raises the name events.
    void NameStandardWidgets();

  private:
    // Whether an edit may go through now (else the panel says why not).
    bool MayEdit(const QWidget& w) const;
    std::optional<AccessibleFacts> BoundFacts(const QWidget& w, int id) const;
    std::optional<AccessibleFacts> OtherFacts(const QWidget& w, int id) const;
    QString NameOf(int id) const;

    TMainDialog& panel_;
    const ControlHost& host_;
    AccessibleAnnouncer announcer_;
};

} // namespace ondrix
