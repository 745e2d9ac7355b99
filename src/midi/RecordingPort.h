// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Output ports that keep what they are given: every message with the port it
// went to and the time of the clock when it was sent. Tests and benchmarks
// attach them to the editor core in place of real ports.

#include "midi/Clock.h"
#include "midi/MidiPorts.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ondrix {

struct RecordedMessage {
    OutPort port;
    std::vector<uint8_t> bytes; // as on the wire
    std::chrono::microseconds time;

    bool IsSysEx() const { return !bytes.empty() && bytes.front() == 0xF0; }
};

// One log shared by both ports, so the order across ports is kept too.
class MessageLog {
  public:
    void Add(OutPort port, std::vector<uint8_t> bytes, std::chrono::microseconds time);
    const std::vector<RecordedMessage>& Messages() const { return messages_; }
    std::size_t Size() const { return messages_.size(); }
    const RecordedMessage& operator[](std::size_t i) const { return messages_[i]; }
    void Clear() { messages_.clear(); }
    void Reserve(std::size_t n) { messages_.reserve(n); }

  private:
    std::vector<RecordedMessage> messages_;
};

class RecordingPort final : public MidiOutPort {
  public:
    RecordingPort(MessageLog& log, OutPort port, const Clock& clock, bool open = true)
        : log_(log), port_(port), clock_(clock), open_(open) {}

    bool IsOpen() const override { return open_; }
    int SendShort(uint8_t status, uint8_t data1, uint8_t data2) override;
    int SendLong(std::span<const uint8_t> message) override;

    void SetOpen(bool open) { open_ = open; }
    // From now on every send fails with `code` (kMidiOk to succeed again);
    // a failed message is not recorded.
    void FailWith(int code) { failCode_ = code; }
    int SendCalls() const { return sendCalls_; }

  private:
    MessageLog& log_;
    OutPort port_;
    const Clock& clock_;
    bool open_;
    int failCode_ = kMidiOk;
    int sendCalls_ = 0;
};

// The usual test set-up: one log, port A and port B on the same clock.
struct RecordingPorts {
    explicit RecordingPorts(const Clock& clock)
        : a(log, OutPort::A, clock), b(log, OutPort::B, clock) {}
    RecordingPorts(const RecordingPorts&) = delete;
    RecordingPorts& operator=(const RecordingPorts&) = delete;

    MessageLog log;
    RecordingPort a;
    RecordingPort b;
};

} // namespace ondrix
