// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/XgEmulator.h"

#include <RtMidi.h>
#include <algorithm>
#include <cctype>

namespace ondrix::test {
namespace {

// Puts an XgDevice behind two virtual JACK MIDI ports. RtMidi's callback, OnMessage, only queues a
// message; the worker thread in Work takes them one by one, gets the device's answers and sends
// them. queueMutex_ guards the queue with busy_ and stop_, deviceMutex_ the device, and outMutex_
// the output port shared with Send. PortName upper-cases the port names the emulator reports.
std::string PortName(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

XgEmulator::XgEmulator(const SynthModelInfo& synth, int deviceNumber, const std::string& client)
    : device_(synth, deviceNumber),
      in_(std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, client + "In")),
      out_(std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client + "Out")),
      toDevice_(PortName(client + "In:in")), fromDevice_(PortName(client + "Out:out")) {
    // RtMidi drops System Exclusive unless the first flag is false; timing and active sensing stay
    // ignored.
    in_->ignoreTypes(false, true, true);
    in_->setCallback(&XgEmulator::OnMessage, this);
    in_->openVirtualPort("in");
    out_->openVirtualPort("out");
    worker_ = std::thread([this] { Work(); });
}

XgEmulator::~XgEmulator() {
    {
        std::lock_guard lock(queueMutex_);
        stop_ = true;
    }
    queued_.notify_all();
    // The worker is joined while the output is still open, since it may be in the middle of
    // sending an answer.
    worker_.join();
    in_->closePort();
    out_->closePort();
}

void XgEmulator::OnMessage(double, std::vector<unsigned char>* message, void* self) {
    auto* e = static_cast<XgEmulator*>(self);
    {
        std::lock_guard lock(e->queueMutex_);
        e->incoming_.emplace_back(message->begin(), message->end());
    }
    e->queued_.notify_all();
}

void XgEmulator::Send(const Bytes& message) {
    std::lock_guard lock(outMutex_);
    out_->sendMessage(message.data(), message.size());
}

void XgEmulator::SendInPieces(const Bytes& message, int pieces) {
    if (pieces <= 1) {
        Send(message);
        return;
    }
    // Each piece its own MIDI event, a period apart, as a slow device's
    // driver hands a long dump over.
    const std::size_t step =
        (message.size() + static_cast<std::size_t>(pieces) - 1) / static_cast<std::size_t>(pieces);
    // The step is rounded up: 52 bytes in 3 pieces go as 18, 18 and 16.
    for (std::size_t at = 0; at < message.size(); at += step) {
        const std::size_t n = std::min(step, message.size() - at);
        {
            std::lock_guard lock(outMutex_);
            out_->sendMessage(message.data() + at, n);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds{3});
    }
}

void XgEmulator::Work() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queued_.wait(lock, [&] { return stop_ || !incoming_.empty(); });
        if (stop_) return;
        const Bytes message = std::move(incoming_.front());
        incoming_.pop_front();
        // Set under the same lock as the pop, so WaitIdle cannot find the queue empty while this
        // message is still being handled.
        busy_ = true;
        lock.unlock();
        std::vector<DeviceAnswer> answers;
        {
            std::lock_guard deviceLock(deviceMutex_);
            answers = device_.Receive(message);
        }
        // deviceMutex_ is already released here, so With can be used during a late answer.
        for (const auto& a : answers) {
            if (a.delay.count() > 0) std::this_thread::sleep_for(a.delay);
            SendInPieces(a.bytes, a.pieces);
        }
        lock.lock();
        busy_ = false;
        queued_.notify_all();
    }
}

bool XgEmulator::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(queueMutex_);
    return queued_.wait_for(lock, timeout, [&] { return incoming_.empty() && !busy_; });
}

} // namespace ondrix::test
