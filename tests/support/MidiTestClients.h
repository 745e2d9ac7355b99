// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stand-ins for the devices around the editor, as JACK clients of their own:
// a capture client that records what arrives at its input port (System
// Exclusive included) with the time of arrival, and a source that plays into
// the editor like a keyboard. Both survive their server going away: their
// ports are then gone, and they close quietly.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ondrix::test {

using Clock = std::chrono::steady_clock;

struct CapturedMessage {
    std::vector<uint8_t> bytes;
    Clock::time_point at; // when the capture client's process callback saw it
    // The event's place on JACK's clock (microseconds): where the sender's
    // stamp put it, free of the receiver's scheduling.
    uint64_t jackUsecs = 0;
};

// The bytes of the captured messages [from, to).
std::vector<std::vector<uint8_t>> BytesOf(const std::vector<CapturedMessage>& got,
                                          std::size_t from = 0, std::size_t to = SIZE_MAX);

class CaptureClient {
  public:
    // Registers "<client>:in".
    explicit CaptureClient(const std::string& client = "Capture");
    ~CaptureClient();
    CaptureClient(const CaptureClient&) = delete;
    CaptureClient& operator=(const CaptureClient&) = delete;

    // The port's name as the editor's device lists show it (upper case).
    std::string DeviceName() const { return deviceName_; }

    // Waits until `count` messages have arrived in all, or `timeout` passed;
    // returns everything received so far.
    std::vector<CapturedMessage> WaitFor(std::size_t count, std::chrono::milliseconds timeout);
    // Waits until nothing has arrived for `quiet`; returns everything so far.
    std::vector<CapturedMessage> WaitQuiet(std::chrono::milliseconds quiet);
    std::vector<CapturedMessage> Messages();
    void Clear();

    struct Jack;

  private:
    std::unique_ptr<Jack> jack_;
    std::string deviceName_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<CapturedMessage> messages_;
    friend struct Jack;
};

class SourceClient {
  public:
    // Registers "<client>:out".
    explicit SourceClient(const std::string& client = "Keyboard");
    ~SourceClient();
    SourceClient(const SourceClient&) = delete;
    SourceClient& operator=(const SourceClient&) = delete;

    std::string DeviceName() const { return deviceName_; }
    // Queued for the next period (up to 32 KiB a message).
    void Send(const std::vector<uint8_t>& message);

    struct Jack;

  private:
    std::unique_ptr<Jack> jack_;
    std::string deviceName_;
};

// Inside the JACK harness (scripts/with-jack) the test server's name is set.
bool InsideJackHarness();

// The harness's server control (scripts/jack-server): "stop" (SIGTERM),
// "start", "kill" (SIGKILL and clean up); true when it worked.
bool JackServer(const std::string& command);

// The lines `jack_lsp` prints: every port of every client.
std::vector<std::string> JackLsp();

} // namespace ondrix::test
