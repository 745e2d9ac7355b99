// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's ports on the ALSA sequencer, through RtMidi: one input object
// per input and one output object per output, each a client "Ondrix" of its
// own. Their
// failures are the codes of the MIDI error box; the system sends no notices.

#include "platform/InputQueue.h"
#include "platform/PortBackend.h"

#include <memory>
#include <string_view>

namespace ondrix::platform {

// What RtMidi's ALSA encoder was measured to carry whole.
inline constexpr std::size_t kMaxAlsaMessage = 16379;

class AlsaPorts final : public PortBackend {
  public:
    AlsaPorts(std::string_view clientName, InputQueue& input);
    ~AlsaPorts() override; // closes what is open
    AlsaPorts(const AlsaPorts&) = delete;
    AlsaPorts& operator=(const AlsaPorts&) = delete;

    int ListDevices(std::vector<std::string>& inputs, std::vector<std::string>& outputs) override;
    int UnknownDeviceCode() const override;
    int OpenInput(InPort port, const std::string& device) override;
    int OpenOutput(OutPort port, const std::string& device) override;
    int CloseInput(InPort port) override;
    int CloseOutput(OutPort port) override;
    bool IsInputOpen(InPort port) const override;
    bool IsOutputOpen(OutPort port) const override;
    std::size_t MaxMessage() const override { return kMaxAlsaMessage; }
    SendAttempt TrySend(OutPort port, std::span<const uint8_t> message) override;
    OutputTraffic Traffic(OutPort) const override { return {}; }
    BackendEvents TakeEvents() override { return {}; }
    void SetNoticeWakeUp(std::function<void()>) override {}

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ondrix::platform
