#include "platform/InputQueue.h"

#include <algorithm>

namespace ondrix::platform {

void InputQueue::SetWakeUp(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void InputQueue::Push(std::span<const uint8_t> message) {
    if (message.empty() || message.size() > 3) return;
    ShortInput in;
    std::copy(message.begin(), message.end(), in.bytes.begin());
    in.size = static_cast<uint8_t>(message.size());
    in.received = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        if (messages_.size() >= kCapacity) return;
        messages_.push_back(in);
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

bool InputQueue::WaitNonEmpty(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return ready_.wait_for(lock, timeout, [this] { return !messages_.empty(); });
}

void InputQueue::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

} // namespace ondrix::platform
