// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's ports as one JACK client of its own, "Ondrix", with the ports
// "In", "Out A", "Out B" and "Synth In". The client exists only while at
// least one of the editor's ports is open: it is made (and its four ports
// registered) when the first opens and closed with the last, so an idle editor has no JACK
// client and nothing that wakes it (its worker thread sleeps). The device
// lists are read through a short-lived client that is never activated.
//
// Threads: as PortBackend's. JACK's process callback moves messages through
// lock-free ring buffers. A worker thread, asleep unless woken, makes every
// call that asks the server something (open, connect, close, the lists): no
// lock is held across one, and the owner waits for its answer a moment at
// most, so a server that dies or freezes at any point never hangs the
// owner. The worker also hands input to the InputQueue, closes the client
// when the server is lost, and connects an output or the input again when
// its device comes back under the same name.
//
// Sends are stamped with the time they were made and leave JACK one period
// later at the same distance from each other, so their order and pacing
// survive the trip through the period-sized buffers. A send with a due time
// (the song player's) is stamped with that time instead and so leaves one
// period after it, at its frame, however early it was sent.

#include "platform/InputQueue.h"
#include "platform/PortBackend.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

namespace ondrix::platform {

// The longest message that goes through JACK whole: what one period's MIDI
// buffer takes (32 KiB less libjack's bookkeeping), with room to spare.
inline constexpr std::size_t kMaxJackMessage = 32 * 1024 - 128;

class JackPorts final : public PortBackend {
  public:
    JackPorts(std::string_view clientName, InputQueue& input);
    ~JackPorts() override; // closes what is open
    JackPorts(const JackPorts&) = delete;
    JackPorts& operator=(const JackPorts&) = delete;

    // The client is made on the first open and closed with the last port.
    int ListDevices(std::vector<std::string>& inputs, std::vector<std::string>& outputs) override;
    int UnknownDeviceCode() const override;
    int OpenInput(InPort port, const std::string& device) override;
    int OpenOutput(OutPort port, const std::string& device) override;
    int CloseInput(InPort port) override;
    int CloseOutput(OutPort port) override;
    bool IsInputOpen(InPort port) const override;
    bool IsOutputOpen(OutPort port) const override;
    std::size_t MaxMessage() const override { return kMaxJackMessage; }
    // Queues the message for the process callback (the senders of one
    // output must not overlap); a port closed meanwhile by a lost server,
    // which is reported once elsewhere, skips it.
    SendAttempt TrySend(OutPort port, std::span<const uint8_t> message) override;
    bool TakesDueTimes() const override { return true; }
    SendAttempt TrySendAt(OutPort port, std::span<const uint8_t> message,
                          uint64_t dueMicros) override;
    OutputTraffic Traffic(OutPort port) const override;
    // A lost server once per loss (the owner reports it once), an input
    // overflow once, and the notices oldest first.
    BackendEvents TakeEvents() override;
    void SetNoticeWakeUp(std::function<void()> wake) override;

  private:
    SendAttempt Queue(OutPort port, std::span<const uint8_t> message,
                      std::optional<uint64_t> dueMicros);

    struct Impl;
    // Shared with the worker thread, which may outlive this object when a
    // frozen server keeps it inside libjack.
    std::shared_ptr<Impl> impl_;
};

} // namespace ondrix::platform
