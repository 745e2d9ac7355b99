// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One MIDI system's side of the editor's ports: its devices, the input and
// the two outputs connected to them by name, and the sends. RtMidiPorts runs
// the editor's rules (device numbers, close guards, the notes left sounding,
// error reports, waiting on a full queue) over one of these; AlsaPorts and
// JackPorts are the two, and another output kind fits beside them.
//
// Threads: the owner makes every call except TrySend, IsInputOpen and
// IsOutputOpen, which any thread may make; RtMidiPorts serialises the sends
// of one output, and TrySend never waits for space or sleeps.

#include "midi/MidiPorts.h"
#include "platform/PortNotices.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondrix::platform {

// The client every port belongs to, and the names of the four ports. Under
// JACK they are the ports of one client: "Ondrix:In", "Ondrix:Out A",
// "Ondrix:Out B" and "Ondrix:Synth In", there while any of them is open;
// under ALSA all four are ports of clients "Ondrix".
inline constexpr std::string_view kClientName = "Ondrix";
inline constexpr std::string_view kInPortName = "In";
inline constexpr std::string_view kSynthInPortName = "Synth In";
inline constexpr std::string_view kInPortNames[2] = {kInPortName, kSynthInPortName};
inline constexpr std::string_view kOutPortNames[2] = {"Out A", "Out B"};

// What a TrySend made of a message.
struct SendAttempt {
    enum class Kind : uint8_t {
        Sent,   // queued or on the wire
        Full,   // no room now: the same message may be tried again
        Closed, // the port is closed (or was closed meanwhile): skipped
        Failed, // `code` says why
    };
    Kind kind = Kind::Sent;
    int code = kMidiOk;
};

// What the system told the owner since the last look.
struct BackendEvents {
    bool serverLost = false;    // every port is closed; to be reported once
    bool inputOverflow = false; // input was lost for want of room
    std::vector<PortNotice> notices;
};

class PortBackend {
  public:
    virtual ~PortBackend() = default;

    // The devices every client sees (full names as the system gives them),
    // sources in `inputs`, destinations in `outputs`; the error code, or 0.
    virtual int ListDevices(std::vector<std::string>& inputs,
                            std::vector<std::string>& outputs) = 0;
    // The code of an open of a device the lists do not have.
    virtual int UnknownDeviceCode() const = 0;

    // Connect the port to the device of that name, the one open before
    // closed first; the error code, or 0. Each input's messages reach the
    // input queue tagged with it.
    virtual int OpenInput(InPort port, const std::string& device) = 0;
    virtual int OpenOutput(OutPort port, const std::string& device) = 0;
    // An output first lets what is queued leave (a moment at most). The
    // error code of the close, or 0.
    virtual int CloseInput(InPort port) = 0;
    virtual int CloseOutput(OutPort port) = 0;

    virtual bool IsInputOpen(InPort port) const = 0;
    virtual bool IsOutputOpen(OutPort port) const = 0;

    // The longest message sent whole; a longer one is refused.
    virtual std::size_t MaxMessage() const = 0;
    // One complete message, at once or not at all.
    virtual SendAttempt TrySend(OutPort port, std::span<const uint8_t> message) = 0;
    // Whether TrySendAt holds a message until its moment.
    virtual bool TakesDueTimes() const { return false; }
    // TrySend of a message wanted out at `dueMicros` (CLOCK_MONOTONIC,
    // microseconds) plus the system's constant latency; a backend that
    // does not hold messages sends it at once.
    virtual SendAttempt TrySendAt(OutPort port, std::span<const uint8_t> message,
                                  uint64_t /*dueMicros*/) {
        return TrySend(port, message);
    }

    // Messages delivered and lost for want of a connected device since the
    // output was opened (zeros where the system does not tell).
    virtual OutputTraffic Traffic(OutPort port) const = 0;

    virtual BackendEvents TakeEvents() = 0;
    // Called on a MIDI thread whenever a notice is queued. It must be quick
    // and must not call back into the ports.
    virtual void SetNoticeWakeUp(std::function<void()> wake) = 0;
};

} // namespace ondrix::platform
