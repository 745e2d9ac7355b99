// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The emulated XG tone generator on the JACK server: an XgDevice behind a
// JACK input port (what the editor sends to) and a JACK output port (what the
// editor listens to). Messages are handled in arrival order on a thread of
// its own, so a late answer holds up the ones after it, as on a real device.

#include "support/XgDevice.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class RtMidiIn;
class RtMidiOut;

namespace ondrix::test {

class XgEmulator {
  public:
    // Registers "<client>In:in" and "<client>Out:out".
    XgEmulator(const SynthModelInfo& synth, int deviceNumber,
               const std::string& client = "XgSynth");
    ~XgEmulator();
    XgEmulator(const XgEmulator&) = delete;
    XgEmulator& operator=(const XgEmulator&) = delete;

    // The ports as the editor's device lists show them: the one to send to
    // (an output of the editor) and the one to listen to (its input).
    std::string ToDevice() const { return toDevice_; }
    std::string FromDevice() const { return fromDevice_; }

    // Runs `f` on the device while no message is handled: set faults, edit
    // or read the image.
    template <typename F> auto With(F&& f) {
        std::lock_guard lock(deviceMutex_);
        return f(device_);
    }
    // The device sends a message of its own (a knob turned on its panel).
    void Send(const Bytes& message);
    // Waits until every message that came in has been handled.
    bool WaitIdle(std::chrono::milliseconds timeout);

  private:
    static void OnMessage(double, std::vector<unsigned char>* message, void* self);
    void Work();
    void SendInPieces(const Bytes& message, int pieces);

    // Everything the JACK threads touch exists before the clients do.
    XgDevice device_;
    std::mutex deviceMutex_;
    std::mutex outMutex_;
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::deque<Bytes> incoming_;
    bool busy_ = false;
    bool stop_ = false;
    std::unique_ptr<RtMidiIn> in_;
    std::unique_ptr<RtMidiOut> out_;
    std::string toDevice_;
    std::string fromDevice_;
    std::thread worker_;
};

} // namespace ondrix::test
