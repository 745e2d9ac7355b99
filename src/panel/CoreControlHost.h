// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The controls' value access over an EditorCore: reads and writes go through
// the core's GetParam and SetParam, and the keyboard's notes leave on the
// current part's port and channel. The gestures the panel answers do nothing
// here; the panel derives from this class and overrides them.

#include "app/EditorCore.h"
#include "controls/logic/ControlHost.h"
#include "midi/MidiPorts.h"

namespace ondrix {

class CoreControlHost : public ControlHost {
  public:
    // `errors` (optional) hears of a failed note send.
    explicit CoreControlHost(EditorCore& core, MidiErrorReporter* errors = nullptr)
        : core_(core), errors_(errors) {}

    EditorCore& Core() { return core_; }

    int16_t GetParam(const ParamBinding& b, int part) const override;
    int16_t GetDefault(const ParamBinding& b, int part) const override;
    void SetParam(int value, const ParamBinding& b, int part) override;
    void Commit(const ParamBinding& b) override { core_.CommitParam(b); }
    const EditState& State() const override { return core_.State(); }
    std::string ParamNameOf(const ParamBinding& b, int part) const override;

    // Sends nothing while the current part receives on no channel.
    void SendPartShort(uint8_t status, uint8_t data1, uint8_t data2) override;

    void SelectDrumKey(int) override {}
    void BankStep(bool) override {}
    void RadioClicked(int, int) override {}

  private:
    EditorCore& core_;
    MidiErrorReporter* errors_;
};

} // namespace ondrix
