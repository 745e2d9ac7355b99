// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/MidiTestClients.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <stdexcept>
#include <string>
#include <thread>

namespace ondrix::test {

namespace {

// Puts two JACK clients at a test's disposal and wraps the harness's command-line tools. JACK
// calls each client's Process on its own thread, while the test calls the public methods. Captured
// events cross to the test through a vector under a mutex, with a condition variable to wake it;
// outgoing messages cross the other way through a ring buffer, as a size followed by the bytes.
// Both clients share OnePortClient for opening and closing.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

constexpr std::size_t kSourceQueueBytes = 256 * 1024;
// A full-length message takes 32772 bytes of the queue with its size field, so seven of them fit
// at once.
constexpr std::size_t kLongestMessage = 32 * 1024;
// Counts entries, not bytes; the buffer is created with four bytes for each.
constexpr std::size_t kSentFrames = 64 * 1024;

} // namespace

std::vector<std::vector<uint8_t>> BytesOf(const std::vector<CapturedMessage>& got, std::size_t from,
                                          std::size_t to) {
    std::vector<std::vector<uint8_t>> out;
    // Clamping to the size makes the default end mean "to the last". With three messages, from 1
    // gives the last two; a start at or past the end gives an empty list.
    for (std::size_t i = from; i < std::min(to, got.size()); ++i) out.push_back(got[i].bytes);
    return out;
}

// One client with one MIDI port; closed without a word once its server is gone.
struct OnePortClient {
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    // Atomic because JACK's shutdown callback sets it while another thread may be reading it in
    // Close.
    std::atomic<bool> serverGone{false};

    void Open(const std::string& name, const char* portName, unsigned long flags,
              JackProcessCallback process, void* arg) {
        // A server busy with other clients or just restarted now and then
        // leaves an open unanswered (JackServerFailed): asked again, briefly.
        constexpr int kAttempts = 5;
        constexpr auto kRetry = std::chrono::milliseconds(100);
        jack_status_t status{};
        // Five attempts with four pauses between them, so the pauses add at most 400 ms.
        for (int attempt = 1;; ++attempt) {
            client = jack_client_open(name.c_str(), JackNoStartServer, &status);
            if (client != nullptr || attempt == kAttempts) break;
            std::this_thread::sleep_for(kRetry);
        }
        // The status bits say why (JackServerFailed: no answer; JackServerError:
        // refused), for the failure that follows.
        if (client == nullptr)
            throw std::runtime_error("no JACK server for " + name + " (jack_status_t " +
                                     std::to_string(static_cast<unsigned>(status)) + ")");
        port = jack_port_register(client, portName, JACK_DEFAULT_MIDI_TYPE, flags, 0);
        // The callbacks must be registered before activation, and the port must exist by then too,
        // since Process may run as soon as the client is active.
        jack_set_process_callback(client, process, arg);
        jack_on_info_shutdown(
            client,
            [](jack_status_t, const char*, void* self) {
                static_cast<OnePortClient*>(self)->serverGone.store(true);
            },
            this);
        jack_activate(client);
    }
    void Close() {
        if (client == nullptr) return;
        // A vanished server cannot answer a deactivation, so that step is skipped; closing still
        // releases the client's own resources.
        if (!serverGone.load()) jack_deactivate(client);
        jack_client_close(client);
        client = nullptr;
    }
};

struct CaptureClient::Jack {
    OnePortClient c;
    CaptureClient* owner = nullptr;

    static int Process(jack_nframes_t frames, void* arg) {
        auto& self = *static_cast<Jack*>(arg);
        void* buffer = jack_port_get_buffer(self.c.port, frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        if (count == 0) return 0;
        const auto at = Clock::now();
        // Event times are offsets from this frame: in a period starting at 48000, an event at
        // offset 12 lies on frame 48012.
        const jack_nframes_t start = jack_last_frame_time(self.c.client);
        // Gathered here first, so the lock is held only while the messages are moved across.
        std::vector<CapturedMessage> got;
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0) continue;
            got.push_back({{event.buffer, event.buffer + event.size},
                           at,
                           jack_frames_to_time(self.c.client, start + event.time),
                           uint64_t{start} + event.time});
        }
        CaptureClient& capture = *self.owner;
        {
            std::lock_guard lock(capture.mutex_);
            for (auto& m : got) capture.messages_.push_back(std::move(m));
        }
        capture.arrived_.notify_all();
        return 0;
    }
};

CaptureClient::CaptureClient(const std::string& client)
    : jack_(std::make_unique<Jack>()), deviceName_(Upper(client + ":in")) {
    // Must come before Open, which activates the client: Process follows this pointer on its first
    // event.
    jack_->owner = this;
    jack_->c.Open(client, "in", JackPortIsInput, &Jack::Process, jack_.get());
}

CaptureClient::~CaptureClient() {
    // Closed here, while the mutex, the condition variable and the message list that Process uses
    // still exist.
    jack_->c.Close();
}

std::vector<CapturedMessage> CaptureClient::WaitFor(std::size_t count,
                                                    std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The count covers everything since the last Clear, so messages already there can satisfy it
    // at once. On a timeout the caller gets fewer than it asked for.
    arrived_.wait_for(lock, timeout, [&] { return messages_.size() >= count; });
    return messages_;
}

std::vector<CapturedMessage> CaptureClient::WaitQuiet(std::chrono::milliseconds quiet) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const std::size_t before = messages_.size();
        // Each arrival starts the quiet time afresh: with 50 ms of quiet and a message every 20 ms
        // this goes on waiting.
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

struct SourceClient::Jack {
    OnePortClient c;
    jack_ringbuffer_t* queue = jack_ringbuffer_create(kSourceQueueBytes);
    jack_ringbuffer_t* sentFrames = jack_ringbuffer_create(kSentFrames * sizeof(uint32_t));
    // The ring buffer allows one writer at a time, so this serialises threads calling Send.
    std::mutex writer;
    ~Jack() {
        jack_ringbuffer_free(queue);
        jack_ringbuffer_free(sentFrames);
    }

    static int Process(jack_nframes_t frames, void* arg) {
        auto& self = *static_cast<Jack*>(arg);
        void* buffer = jack_port_get_buffer(self.c.port, frames);
        // JACK requires the output buffer to be cleared in each period before events are reserved
        // in it.
        jack_midi_clear_buffer(buffer);
        uint32_t size = 0;
        // Peeking leaves the size in the queue. Send writes size and bytes in two steps, so a
        // message is taken only once all of it is there.
        while (jack_ringbuffer_peek(self.queue, reinterpret_cast<char*>(&size), sizeof size) ==
                   sizeof size &&
               jack_ringbuffer_read_space(self.queue) >= sizeof size + size) {
            auto* bytes = jack_midi_event_reserve(buffer, 0, size);
            // Nothing has been consumed yet, so the message stays at the front and the order
            // holds.
            if (bytes == nullptr) break; // the next period
            jack_ringbuffer_read_advance(self.queue, sizeof size);
            jack_ringbuffer_read(self.queue, reinterpret_cast<char*>(bytes), size);
            const uint32_t frame = jack_last_frame_time(self.c.client);
            // Only messages of up to three bytes leave a stamp, and a full stamp buffer drops it
            // instead of holding up the callback.
            if (size <= 3 && jack_ringbuffer_write_space(self.sentFrames) >= sizeof frame)
                jack_ringbuffer_write(self.sentFrames, reinterpret_cast<const char*>(&frame),
                                      sizeof frame);
        }
        return 0;
    }
};

SourceClient::SourceClient(const std::string& client)
    : jack_(std::make_unique<Jack>()), deviceName_(Upper(client + ":out")) {
    jack_->c.Open(client, "out", JackPortIsOutput, &Jack::Process, jack_.get());
}

SourceClient::~SourceClient() {
    jack_->c.Close();
}

void SourceClient::Send(const std::vector<uint8_t>& message) {
    if (message.empty() || message.size() > kLongestMessage) return;
    std::lock_guard lock(jack_->writer);
    const auto size = static_cast<uint32_t>(message.size());
    // A message that does not fit is dropped whole, as a partial record would make Process misread
    // all that follows. Three bytes need seven free.
    if (jack_ringbuffer_write_space(jack_->queue) < sizeof size + size) return;
    jack_ringbuffer_write(jack_->queue, reinterpret_cast<const char*>(&size), sizeof size);
    jack_ringbuffer_write(jack_->queue, reinterpret_cast<const char*>(message.data()), size);
}

std::vector<uint64_t> SourceClient::SentFrames() {
    std::vector<uint64_t> frames;
    uint32_t frame = 0;
    // Reading consumes the stamps, so a second call returns only those added since.
    while (jack_ringbuffer_read(jack_->sentFrames, reinterpret_cast<char*>(&frame), sizeof frame) ==
           sizeof frame)
        frames.push_back(frame);
    return frames;
}

bool InsideJackHarness() {
    const char* server = std::getenv("JACK_DEFAULT_SERVER");
    // A variable set to an empty string counts as not set.
    return server != nullptr && *server != '\0';
}

bool JackServer(const std::string& command) {
    const char* script = std::getenv("ONDRIX_JACK_SERVER");
    if (script == nullptr) return false;
    // The quotes keep a script path with spaces in one piece; the command is left to the shell to
    // split.
    const std::string line = std::string("'") + script + "' " + command;
    return std::system(line.c_str()) == 0;
}

std::vector<std::string> JackLsp() {
    std::vector<std::string> lines;
    FILE* pipe = popen("jack_lsp 2>/dev/null", "r");
    if (pipe == nullptr) return lines;
    std::array<char, 512> buffer{};
    std::string line;
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) {
        // A line longer than the buffer arrives in pieces, which are joined until the newline
        // turns up.
        line += buffer.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    // Keeps a last line that ended without a newline.
    if (!line.empty()) lines.push_back(line);
    pclose(pipe);
    return lines;
}

} // namespace ondrix::test
