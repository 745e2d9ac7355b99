#include "support/MidiTestClients.h"

#include <RtMidi.h>
#include <cctype>
#include <cstdlib>

namespace ondrix::test {

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

CaptureClient::CaptureClient(const std::string& client)
    : midi_(std::make_unique<RtMidiIn>(RtMidi::UNIX_JACK, client)),
      deviceName_(Upper(client + ":in")) {
    midi_->ignoreTypes(false, true, true);
    midi_->setCallback(&CaptureClient::OnMessage, this);
    midi_->openVirtualPort("in");
}

CaptureClient::~CaptureClient() {
    midi_->closePort();
}

void CaptureClient::OnMessage(double, std::vector<unsigned char>* message, void* self) {
    auto* capture = static_cast<CaptureClient*>(self);
    const auto at = Clock::now();
    {
        std::lock_guard lock(capture->mutex_);
        capture->messages_.push_back({{message->begin(), message->end()}, at});
    }
    capture->arrived_.notify_all();
}

std::vector<CapturedMessage> CaptureClient::WaitFor(std::size_t count,
                                                    std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [&] { return messages_.size() >= count; });
    return messages_;
}

std::vector<CapturedMessage> CaptureClient::WaitQuiet(std::chrono::milliseconds quiet) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const std::size_t before = messages_.size();
        arrived_.wait_for(lock, quiet, [&] { return messages_.size() != before; });
        if (messages_.size() == before) return messages_;
    }
}

std::vector<CapturedMessage> CaptureClient::Messages() {
    std::lock_guard lock(mutex_);
    return messages_;
}

void CaptureClient::Clear() {
    std::lock_guard lock(mutex_);
    messages_.clear();
}

SourceClient::SourceClient(const std::string& client)
    : midi_(std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, client)),
      deviceName_(Upper(client + ":out")) {
    midi_->openVirtualPort("out");
}

SourceClient::~SourceClient() {
    midi_->closePort();
}

void SourceClient::Send(const std::vector<uint8_t>& message) {
    midi_->sendMessage(message.data(), message.size());
}

bool InsideJackHarness() {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    return server != nullptr && *server != '\0';
}

} // namespace ondrix::test

#ifdef __SANITIZE_ADDRESS__
// RtMidi's JACK output makes a new ring buffer at each attempt to reach a
// server that is not running and never frees the earlier ones. That leak is
// the library's; keep it out of the sanitizer's report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:jack_ringbuffer_create\n";
}
#endif
