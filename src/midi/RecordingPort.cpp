// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/RecordingPort.h"

#include <utility>

namespace ondrix {

// Stands in for a MIDI port by appending each message, stamped with the clock's time, to a log
// that several ports can share. The sends do not look at IsOpen, so a caller must check it first.
void MessageLog::Add(OutPort port, std::vector<uint8_t> bytes, std::chrono::microseconds time) {
    messages_.push_back(RecordedMessage{port, std::move(bytes), time});
}

int RecordingPort::SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    // Counted before the failure check, so failed sends count as calls.
    ++sendCalls_;
    if (failCode_ != kMidiOk) return failCode_;
    const uint8_t all[3] = {status, data1, data2};
    // Leaves out the unused data byte: a program change is logged as two bytes.
    const auto n = static_cast<std::size_t>(ShortMessageLength(status));
    log_.Add(port_, std::vector<uint8_t>(all, all + n), clock_.Now());
    return kMidiOk;
}

int RecordingPort::SendLong(std::span<const uint8_t> message) {
    ++sendCalls_;
    if (failCode_ != kMidiOk) return failCode_;
    log_.Add(port_, std::vector<uint8_t>(message.begin(), message.end()), clock_.Now());
    return kMidiOk;
}

} // namespace ondrix
