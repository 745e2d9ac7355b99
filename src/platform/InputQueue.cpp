// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InputQueue.h"

#include <algorithm>
#include <utility>

namespace ondrix::platform {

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

void InputQueue::Push(std::span<const uint8_t> message) {
    if (message.empty()) return;
    if (message.front() == kSysEx || !pending_.empty() || overlong_) {
        AddSysExBytes(message);
        return;
    }
    if (message.size() > kMaxShort) return;
    ShortInput in;
    std::copy(message.begin(), message.end(), in.bytes.begin());
    in.size = static_cast<uint8_t>(message.size());
    Queue(std::move(in));
}

void InputQueue::AddSysExBytes(std::span<const uint8_t> packet) {
    for (std::size_t i = 0; i < packet.size(); ++i) {
        const uint8_t b = packet[i];
        if (b >= kFirstRealTime) { // clock and the like go through a System Exclusive
            ShortInput in;
            in.bytes[0] = b;
            in.size = 1;
            Queue(std::move(in));
            continue;
        }
        const bool receiving = !pending_.empty() || overlong_;
        if ((b & kStatusBit) != 0 && b != kEndOfSysEx && b != kSysEx && receiving) {
            // Any other status byte ends the System Exclusive unfinished and
            // is itself the start of the next message.
            EndUnfinished();
            Push(packet.subspan(i));
            return;
        }
        if (b == kSysEx) {
            if (receiving) EndUnfinished();
        } else if (!receiving) {
            continue; // a stray F7 or data byte
        }
        if (pending_.size() < kMaxSysEx) {
            pending_.push_back(b);
        } else {
            overlong_ = true;
        }
        if (b != kEndOfSysEx) continue;
        if (!overlong_) {
            ShortInput in;
            in.sysEx = std::move(pending_);
            Queue(std::move(in));
        }
        pending_.clear();
        overlong_ = false;
    }
}

void InputQueue::EndUnfinished() {
    // Queued as it came, without its F7: the decoder counts it as failed. An
    // overlong one was never going to be taken.
    if (!overlong_ && !pending_.empty()) {
        ShortInput in;
        in.sysEx = std::move(pending_);
        Queue(std::move(in));
    }
    pending_.clear();
    overlong_ = false;
}

void InputQueue::Queue(ShortInput in) {
    in.received = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        const bool sysEx = !in.sysEx.empty();
        if (messages_.size() >= (sysEx ? kSysExCapacity : kCapacity)) {
            ++(sysEx ? dropped_.sysEx : dropped_.shortMessages);
            return;
        }
        messages_.push_back(std::move(in));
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
    return std::exchange(dropped_, {});
}

bool InputQueue::WaitNonEmpty(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return ready_.wait_for(lock, timeout, [this] { return !messages_.empty(); });
}

void InputQueue::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

} // namespace ondrix::platform
