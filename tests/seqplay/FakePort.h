// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A port for the playback tests: it records what it is sent, with the number
// of the callback call it came in (when a test counts calls), and can refuse
// messages or leave long messages unfinished. Safe to use from the timer
// thread.

#include "playiface/MidiOutHandle.h"

#include <cstdint>
#include <mutex>
#include <ostream>
#include <vector>

namespace ondrix::test {

struct SentMessage {
    int call = 0;              // the call it was sent in; 0 when calls are not counted
    uint32_t shortMessage = 0; // status | data1 << 8 | data2 << 16, for a short message
    std::vector<uint8_t> longMessage;
    uint64_t due = 0; // the due time of a stamped message, else 0

    friend bool operator==(const SentMessage&, const SentMessage&) = default;
};

inline SentMessage Short(int call, uint32_t message) {
    return {call, message, {}, 0};
}
inline SentMessage Long(int call, std::vector<uint8_t> bytes) {
    return {call, 0, std::move(bytes), 0};
}

inline void PrintTo(const SentMessage& m, std::ostream* os) {
    *os << "{call " << m.call;
    if (m.due != 0) *os << " due " << m.due;
    if (m.longMessage.empty()) {
        *os << " short 0x" << std::hex << m.shortMessage << std::dec << "}";
    } else {
        *os << " long of " << m.longMessage.size() << " bytes}";
    }
}

class FakePort {
  public:
    // The call counter the test advances; null: calls are not counted.
    explicit FakePort(const int* call = nullptr) : call_(call) {}

    const MidiOutHandle* Port() const { return &port_; }
    // The port as one that holds short messages until due (sendShortAt).
    const MidiOutHandle* StampedPort() const { return &stamped_; }
    // The port as one that holds every message until due (sendShortAt and
    // sendLongAt).
    const MidiOutHandle* HoldingPort() const { return &holding_; }

    // Knobs, set before playing.
    int refuseShort = 0; // the next this many short sends answer "not ready"
    int refuseLong = 0;  // the next this many long sends fail with longError
    int longError = MIDI_RESULT_NOT_READY;
    bool finishLong = true; // mark long messages done while sending them

    std::vector<SentMessage> Sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    int ShortAttempts() const {
        std::lock_guard lock(mutex_);
        return shortAttempts_;
    }
    int LongAttempts() const {
        std::lock_guard lock(mutex_);
        return longAttempts_;
    }
    // Marks the last long message done, as a driver would once it has gone out.
    void FinishLastLong() {
        std::lock_guard lock(mutex_);
        if (lastLong_ != nullptr) lastLong_->flags.fetch_or(MIDI_LONG_DONE);
    }

  private:
    static int SendShort(void* context, uint32_t message) {
        return static_cast<FakePort*>(context)->OnShort(message);
    }
    static int SendShortAt(void* context, uint32_t message, uint64_t due) {
        return static_cast<FakePort*>(context)->OnShort(message, due);
    }
    static int SendLong(void* context, MidiLongMessage* message) {
        return static_cast<FakePort*>(context)->OnLong(*message);
    }
    static int SendLongAt(void* context, MidiLongMessage* message, uint64_t due) {
        return static_cast<FakePort*>(context)->OnLong(*message, due);
    }

    int OnShort(uint32_t message, uint64_t due = 0) {
        std::lock_guard lock(mutex_);
        ++shortAttempts_;
        if (refuseShort > 0) {
            --refuseShort;
            return MIDI_RESULT_NOT_READY;
        }
        sent_.push_back(Short(Call(), message));
        sent_.back().due = due;
        return MIDI_RESULT_OK;
    }

    int OnLong(MidiLongMessage& message, uint64_t due = 0) {
        std::lock_guard lock(mutex_);
        ++longAttempts_;
        if (refuseLong > 0) {
            --refuseLong;
            return longError;
        }
        sent_.push_back(Long(Call(), {message.data, message.data + message.length}));
        sent_.back().due = due;
        lastLong_ = &message;
        if (finishLong) message.flags.fetch_or(MIDI_LONG_DONE);
        return MIDI_RESULT_OK;
    }

    int Call() const { return call_ != nullptr ? *call_ : 0; }

    const int* call_;
    MidiOutHandle port_{this, &FakePort::SendShort, &FakePort::SendLong, nullptr, nullptr};
    MidiOutHandle stamped_{this, &FakePort::SendShort, &FakePort::SendLong, &FakePort::SendShortAt,
                           nullptr};
    MidiOutHandle holding_{this, &FakePort::SendShort, &FakePort::SendLong, &FakePort::SendShortAt,
                           &FakePort::SendLongAt};
    mutable std::mutex mutex_;
    std::vector<SentMessage> sent_;
    int shortAttempts_ = 0;
    int longAttempts_ = 0;
    MidiLongMessage* lastLong_ = nullptr;
};

} // namespace ondrix::test
