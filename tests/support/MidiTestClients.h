#pragma once
// Stand-ins for the devices around the editor, as JACK clients: a capture
// client that records what arrives at its input port (System Exclusive
// included) with the time of arrival, and a source that plays into the editor
// like a keyboard.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class RtMidiIn;
class RtMidiOut;

namespace ondrix::test {

using Clock = std::chrono::steady_clock;

struct CapturedMessage {
    std::vector<uint8_t> bytes;
    Clock::time_point at; // when RtMidi handed it over
};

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

  private:
    static void OnMessage(double, std::vector<unsigned char>* message, void* self);

    std::unique_ptr<RtMidiIn> midi_;
    std::string deviceName_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<CapturedMessage> messages_;
};

class SourceClient {
  public:
    // Registers "<client>:out".
    explicit SourceClient(const std::string& client = "Keyboard");
    ~SourceClient();
    SourceClient(const SourceClient&) = delete;
    SourceClient& operator=(const SourceClient&) = delete;

    std::string DeviceName() const { return deviceName_; }
    void Send(const std::vector<uint8_t>& message);

  private:
    std::unique_ptr<RtMidiOut> midi_;
    std::string deviceName_;
};

// Inside the JACK harness (scripts/with-jack) the test server's name is set.
bool InsideJackHarness();

} // namespace ondrix::test
