// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's view of its MIDI ports: what the core needs to send a message
// and to report a failure. The platform layer implements these over a real
// MIDI library; the core only sees the interfaces.

#include <cstdint>
#include <span>

namespace ondrix {

// The two output ports. Receive channels 0-15 reach port A, 16-31 port B;
// every System Exclusive message goes to port A.
enum class OutPort : uint8_t { A = 0, B = 1 };

// The two inputs: IN, where a keyboard plays (thru passes on only what
// comes from it), and SYNTH IN, where a tone generator answers. XG data
// (received edits, dumps, identity replies) is taken from either.
enum class InPort : uint8_t { In = 0, Synth = 1 };

// Error code of a successful port call.
inline constexpr int kMidiOk = 0;

class MidiOutPort {
  public:
    virtual ~MidiOutPort() = default;
    virtual bool IsOpen() const = 0;
    // One channel message. Only the bytes the status defines go on the wire
    // (two for program change and channel pressure, three otherwise); the
    // unused second data byte is passed as 0. Returns the platform's error
    // code, kMidiOk on success.
    virtual int SendShort(uint8_t status, uint8_t data1, uint8_t data2) = 0;
    // One complete System Exclusive message, F0 .. F7. Returns once the
    // message has left, with the platform's error code (kMidiOk on success).
    virtual int SendLong(std::span<const uint8_t> message) = 0;
    // Whether SendShortAt holds a message until its moment; a port that
    // does not sends it at once.
    virtual bool TakesDueTimes() const { return false; }
    // SendShort for a message wanted out at `dueMicros` on the monotonic
    // clock (CLOCK_MONOTONIC, microseconds): it leaves then plus the port's
    // constant latency, or at once when that is past.
    virtual int SendShortAt(uint8_t status, uint8_t data1, uint8_t data2, uint64_t /*dueMicros*/) {
        return SendShort(status, data1, data2);
    }
    // SendLong of a message wanted out at `dueMicros`, as SendShortAt; it
    // returns once the port holds the message.
    virtual int SendLongAt(std::span<const uint8_t> message, uint64_t /*dueMicros*/) {
        return SendLong(message);
    }
    // Whether bulk dumps to it wait between messages, as a device's input
    // buffer needs; a software synth that queues whatever it is sent does not.
    virtual bool Paced() const { return true; }
};

class MidiInPort {
  public:
    virtual ~MidiInPort() = default;
    virtual bool IsOpen() const = 0;
    // The thru an input may pass on by itself as each message arrives, on
    // the MIDI system's own thread (as RouteThru, midi/Thru.h, for this
    // channel), to the outputs it owns; what it passed on reaches the owner
    // marked so, and the rest is the owner's to pass on. An input that
    // cannot leaves all of it to the owner.
    virtual void SetThru(bool /*on*/, int /*currentChannel*/) {}
};

// Where a failing port call is reported (the program shows the MIDI error box).
class MidiErrorReporter {
  public:
    virtual ~MidiErrorReporter() = default;
    virtual void ReportMidiError(int code) = 0;
};

class NullMidiErrorReporter final : public MidiErrorReporter {
  public:
    void ReportMidiError(int) override {}
};

// Bytes a short message with this status occupies on the wire: channel
// messages and the system common and real-time messages.
constexpr int ShortMessageLength(uint8_t status) {
    if (status < 0xF0) {
        const int high = status & 0xF0;
        return (high == 0xC0 || high == 0xD0) ? 2 : 3;
    }
    if (status == 0xF1 || status == 0xF3) return 2;
    if (status == 0xF2) return 3;
    return 1;
}

} // namespace ondrix
