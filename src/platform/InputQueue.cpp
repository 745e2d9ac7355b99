// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InputQueue.h"

#include <algorithm>
#include <utility>

namespace ondrix::platform {

// Turns incoming MIDI packets into whole messages and queues them for a consumer. Push sends short
// messages straight to Queue and passes System Exclusive pieces through AddSysExBytes, which
// gathers them per port until F7. The mutex guards the queue, the drop counts and the wake-up
// call, but not the assembly state, so pushes for one port must not overlap.
void InputQueue::SetWakeUp(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

namespace {
constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEndOfSysEx = 0xF7;
constexpr uint8_t kFirstRealTime = 0xF8;
constexpr uint8_t kStatusBit = 0x80;
constexpr std::size_t kMaxShort = 3;
} // namespace

void InputQueue::Push(std::span<const uint8_t> message, InPort from) {
    if (message.empty()) return;
    const Assembly& a = Of(from);
    // A continuation packet need not begin with F0: after F0 43 10, the packet 4C F7 is recognised
    // only by the pending bytes.
    if (message.front() == kSysEx || !a.pending.empty() || a.overlong) {
        AddSysExBytes(message, from);
        return;
    }
    if (message.size() > kMaxShort) return;
    ShortInput in;
    std::copy(message.begin(), message.end(), in.bytes.begin());
    in.size = static_cast<uint8_t>(message.size());
    in.from = from;
    Queue(std::move(in));
}

void InputQueue::AddSysExBytes(std::span<const uint8_t> packet, InPort from) {
    Assembly& a = Of(from);
    for (std::size_t i = 0; i < packet.size(); ++i) {
        const uint8_t b = packet[i];
        // F0 43 F8 10 F7 queues F8 first and then F0 43 10 F7, the assembly being left untouched.
        if (b >= kFirstRealTime) { // clock and the like go through a System Exclusive
            ShortInput in;
            in.bytes[0] = b;
            in.size = 1;
            in.from = from;
            Queue(std::move(in));
            continue;
        }
        const bool receiving = !a.pending.empty() || a.overlong;
        if ((b & kStatusBit) != 0 && b != kEndOfSysEx && b != kSysEx && receiving) {
            // Any other status byte ends the System Exclusive unfinished and
            // is itself the start of the next message.
            EndUnfinished(from);
            // EndUnfinished must come first: it empties the assembly, so Push sees the rest, such
            // as 90 3C 64, as a new message instead of coming back here.
            Push(packet.subspan(i), from);
            return;
        }
        if (b == kSysEx) {
            if (receiving) EndUnfinished(from);
        } else if (!receiving) {
            continue; // a stray F7 or data byte
        }
        // The closing F7 counts towards the limit. Past it, bytes are swallowed until the message
        // ends, and none of it is queued.
        if (a.pending.size() < kMaxSysEx) {
            a.pending.push_back(b);
        } else {
            a.overlong = true;
        }
        if (b != kEndOfSysEx) continue;
        if (!a.overlong) {
            ShortInput in;
            in.sysEx = std::move(a.pending);
            in.from = from;
            Queue(std::move(in));
        }
        // The vector may just have been moved from; clearing it gives the next message a known
        // empty start.
        a.pending.clear();
        a.overlong = false;
    }
}

void InputQueue::EndUnfinished(InPort from) {
    // Queued as it came, without its F7: the decoder counts it as failed. An
    // overlong one was never going to be taken.
    Assembly& a = Of(from);
    if (!a.overlong && !a.pending.empty()) {
        ShortInput in;
        in.sysEx = std::move(a.pending);
        in.from = from;
        Queue(std::move(in));
    }
    a.pending.clear();
    a.overlong = false;
}

void InputQueue::Queue(ShortInput in) {
    // Stamped before taking the lock, so waiting for it does not shift the time.
    in.received = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        const bool sysEx = !in.sysEx.empty();
        // Both limits are compared with the length of the one shared queue. A full queue refuses
        // the new message, counts it and wakes nobody.
        if (messages_.size() >= (sysEx ? kSysExCapacity : kCapacity)) {
            ++(sysEx ? dropped_.sysEx : dropped_.shortMessages);
            return;
        }
        messages_.push_back(std::move(in));
        // Runs with the mutex held, so the callback must not call back into this queue.
        if (wake_) wake_();
    }
    ready_.notify_one();
}

std::vector<ShortInput> InputQueue::TakeAll() {
    std::lock_guard lock(mutex_);
    std::vector<ShortInput> taken(messages_.begin(), messages_.end());
    messages_.clear();
    return taken;
}

InputQueue::Dropped InputQueue::TakeDropped() {
    std::lock_guard lock(mutex_);
    // The counts restart at zero, so each call reports the drops since the previous one.
    return std::exchange(dropped_, {});
}

bool InputQueue::WaitNonEmpty(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Returns at once if something is already queued, and false on timeout; the messages stay
    // queued for TakeAll.
    return ready_.wait_for(lock, timeout, [this] { return !messages_.empty(); });
}

void InputQueue::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

void InputQueue::Clear(InPort from) {
    std::lock_guard lock(mutex_);
    std::erase_if(messages_, [from](const ShortInput& in) { return in.from == from; });
}

} // namespace ondrix::platform
