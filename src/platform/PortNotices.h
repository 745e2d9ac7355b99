// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the MIDI system tells the editor about its ports between calls: the
// server went away, a device the editor plays to or listens to vanished or
// came back, the system's devices changed (the lists may be filled again).
// Queued on the MIDI system's threads and taken on the owner's thread.

#include <cstdint>
#include <string>

namespace ondrix::platform {

// IN and SYNTH IN, the inputs, and the outputs A and B.
enum class PortList { In, OutA, OutB, SynthIn };

struct PortNotice {
    enum class Kind : uint8_t {
        ServerLost,     // every port is closed; the error was reported once
        DeviceMissing,  // `list`'s device was unregistered or disconnected
        DeviceBack,     // `list`'s device came back under its name and is connected again
        DevicesChanged, // a device appeared, vanished or was renamed
    };
    Kind kind = Kind::DevicesChanged;
    PortList list = PortList::In; // for DeviceMissing and DeviceBack
    std::string device;           // the device's name as the system gives it
};

// Messages that reached a device and those that found no device connected,
// counted from the moment an output was opened.
struct OutputTraffic {
    uint64_t delivered = 0;
    uint64_t undelivered = 0;
};

} // namespace ondrix::platform
