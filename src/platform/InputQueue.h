// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hands incoming messages from the MIDI system's thread to the thread that
// owns the editor: short messages as they come, System Exclusive once whole
// (the MIDI system may deliver one in several packets), each tagged with the
// input it came from; a System Exclusive is put together per input, so two
// inputs sending at once never mix their bytes. Push runs on the MIDI
// system's threads (one at a time per input); everything else on the owner's
// thread.

#include "midi/MidiPorts.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

namespace ondrix::platform {

struct ShortInput {
    std::array<uint8_t, 3> bytes{};
    uint8_t size = 0;
    InPort from = InPort::In;
    std::chrono::steady_clock::time_point received; // when the MIDI thread queued it
    std::vector<uint8_t> sysEx; // a whole System Exclusive, F0 to F7; empty for a short message
    std::span<const uint8_t> Bytes() const {
        if (!sysEx.empty()) return sysEx;
        return {bytes.data(), size};
    }
};

class InputQueue {
  public:
    // More than this many unread messages means the owner is not reading;
    // further ones are dropped rather than growing without bound.
    static constexpr std::size_t kCapacity = 65536;
    // A System Exclusive finding this many unread messages is dropped (and
    // counted): a flood of dumps never crowds out the notes and controllers.
    static constexpr std::size_t kSysExCapacity = 4096;

    // Called on the MIDI thread after each queued message, e.g. to post an
    // event to the program's event loop. It must be quick and must not call
    // back into the queue.
    void SetWakeUp(std::function<void()> wake);

    // Far more than the largest XG block; a longer System Exclusive is dropped.
    static constexpr std::size_t kMaxSysEx = 4096;

    // MIDI thread: queues a message of 1 to 3 bytes from input `from`, or
    // adds a packet to that input's System Exclusive being received: one
    // from F0 is queued at its F7.
    // Real-time bytes (F8-FF) inside it are queued on their own and it goes
    // on. Any other status byte ends it: it is queued unfinished, without
    // its F7 (the decoder counts it as failed), and the status byte starts
    // the next message. Other packets are ignored.
    void Push(std::span<const uint8_t> message, InPort from = InPort::In);

    // Owner's thread.
    std::vector<ShortInput> TakeAll();
    // The messages dropped for want of room since the last call.
    struct Dropped {
        std::size_t sysEx = 0;
        std::size_t shortMessages = 0;
    };
    Dropped TakeDropped();
    bool WaitNonEmpty(std::chrono::milliseconds timeout);
    void Clear();
    // Drops the unread messages of one input.
    void Clear(InPort from);

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    // The System Exclusive being received on one input (its MIDI thread's).
    struct Assembly {
        std::vector<uint8_t> pending;
        bool overlong = false;
    };
    void Queue(ShortInput in);
    void AddSysExBytes(std::span<const uint8_t> packet, InPort from);
    void EndUnfinished(InPort from);
    Assembly& Of(InPort from) { return assembly_[static_cast<std::size_t>(from)]; }

    std::deque<ShortInput> messages_;
    Dropped dropped_;
    std::array<Assembly, 2> assembly_;
    std::function<void()> wake_;
};

} // namespace ondrix::platform
