// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's ports as one JACK client of its own, "Ondrix", with the ports
// "In", "Out A" and "Out B". The client exists only while at least one of the
// editor's ports is open: it is made (and its three ports registered) when
// the first opens and closed with the last, so an idle editor has no JACK
// client and nothing that wakes it. The device lists are read through a
// short-lived client that is never activated.
//
// Threads: the owner calls everything except Send, IsOpen and IsInputOpen,
// which any thread may call. JACK's process callback moves messages through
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
// survive the trip through the period-sized buffers.

#include "midi/MidiPorts.h"
#include "platform/InputQueue.h"
#include "platform/PortNotices.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix::platform {

// The longest message that goes through JACK whole: what one period's MIDI
// buffer takes (32 KiB less libjack's bookkeeping), with room to spare.
inline constexpr std::size_t kMaxJackMessage = 32 * 1024 - 128;

class JackPorts {
  public:
    JackPorts(std::string_view clientName, InputQueue& input);
    ~JackPorts(); // closes what is open
    JackPorts(const JackPorts&) = delete;
    JackPorts& operator=(const JackPorts&) = delete;

    // The devices every client sees (full "client:port" names), sources in
    // `inputs`, destinations in `outputs`; the error code, or 0.
    int ListDevices(std::vector<std::string>& inputs, std::vector<std::string>& outputs);

    // Connect the port to the device named (as ListDevices gives it); the
    // error code, or 0. The client is made on the first open.
    int OpenInput(const std::string& device);
    int OpenOutput(OutPort port, const std::string& device);
    // Disconnect; an output first lets what is queued leave (for a moment at
    // most). The client is closed with the last port.
    void CloseInput();
    void CloseOutput(OutPort port);

    bool IsInputOpen() const;
    bool IsOutputOpen(OutPort port) const;

    // Queues one complete message; 0 (also when the port is closed, or
    // closed meanwhile by a lost server, which is reported once elsewhere),
    // MIDIERR_NO_MEMORY for a message longer than kMaxJackMessage, or
    // MIDIERR_NOT_READY when the queue stayed full.
    int Send(OutPort port, std::span<const uint8_t> message);

    OutputTraffic Traffic(OutPort port) const;

    // Owner: what happened since the last call, oldest first. The first call
    // after the server went away also joins the helper thread.
    std::vector<PortNotice> TakeNotices();
    // Called on a MIDI thread whenever a notice is queued. It must be quick
    // and must not call back into the ports.
    void SetNoticeWakeUp(std::function<void()> wake);
    // Owner: true once per lost server and once per input overflow, so the
    // caller reports each once.
    bool TakeServerLost();
    bool TakeInputOverflow();

  private:
    struct Impl;
    // Shared with the worker thread, which may outlive this object when a
    // frozen server keeps it inside libjack.
    std::shared_ptr<Impl> impl_;
};

} // namespace ondrix::platform
