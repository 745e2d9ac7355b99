#pragma once
// Hands incoming short messages from the MIDI system's thread to the thread
// that owns the editor. Push runs on the MIDI thread; everything else on the
// owner's thread.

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
    std::chrono::steady_clock::time_point received; // when the MIDI thread queued it
    std::span<const uint8_t> Bytes() const { return {bytes.data(), size}; }
};

class InputQueue {
  public:
    // More than this many unread messages means the owner is not reading;
    // further ones are dropped rather than growing without bound.
    static constexpr std::size_t kCapacity = 4096;

    // Called on the MIDI thread after each queued message, e.g. to post an
    // event to the program's event loop. It must be quick and must not call
    // back into the queue.
    void SetWakeUp(std::function<void()> wake);

    // MIDI thread: queues a message of 1 to 3 bytes; others are ignored.
    void Push(std::span<const uint8_t> message);

    // Owner's thread.
    std::vector<ShortInput> TakeAll();
    bool WaitNonEmpty(std::chrono::milliseconds timeout);
    void Clear();

  private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<ShortInput> messages_;
    std::function<void()> wake_;
};

} // namespace ondrix::platform
