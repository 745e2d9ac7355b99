// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/JackPorts.h"

#include "midi/MidiErrors.h"
#include "platform/JackTiming.h"
#include "platform/RtMidiPorts.h"

#include <algorithm>
#include <array>
#include <vector>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <mutex>
#include <semaphore>
#include <thread>

namespace ondrix::platform {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Each output queue holds the longest message with its stamp, twice over;
// libjack rounds the size up to a power of two.
constexpr std::size_t kOutQueueBytes = 64 * 1024;
// Input records are a two-byte length and the message: short messages and
// System Exclusive up to the longest the input queue reassembles. The queue
// holds many whole-setup dumps.
constexpr std::size_t kInHeader = 2;
constexpr std::size_t kInQueueBytes = 256 * 1024;
// A sender finding its queue full tries again this often, for this long.
constexpr auto kFullRetry = 1ms;
constexpr auto kFullWait = 2s;
// A closing output lets its queue run empty, for this long at most, and
// waits for this many further periods so that the last message has left.
constexpr auto kDrainWait = 1s;
constexpr uint64_t kDrainPeriods = 2;
// A server that stops calling our client without its shutdown notice (seen
// once in many runs when jackd is stopped in the middle of a send) is taken
// for lost once no period has passed for this long while a port sends.
constexpr auto kSilentServer = 2s;

// jackd2 now and then refuses a client (JackServerError) that joins just as
// one of the same name leaves, as the client of a list read a moment ago
// does: such a refusal is tried again, briefly.
constexpr int kOpenAttempts = 5;
constexpr auto kOpenRetry = 20ms;

jack_client_t* OpenClient(const std::string& name) {
    for (int attempt = 1;; ++attempt) {
        jack_status_t status{};
        jack_client_t* client = jack_client_open(name.c_str(), JackNoStartServer, &status);
        const bool refused = (status & JackServerError) != 0 && (status & JackServerFailed) == 0;
        if (client != nullptr || !refused || attempt == kOpenAttempts) return client;
        std::this_thread::sleep_for(kOpenRetry);
    }
}

// What precedes each message in an output queue.
struct Stamp {
    uint32_t size;
    uint32_t unused;
    jack_time_t sentAt; // jack_get_time() when it was queued
};

struct OutSide {
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* queue = nullptr;
    std::atomic<bool> open{false};
    std::atomic<uint64_t> delivered{0};
    std::atomic<uint64_t> undelivered{0};
    std::mutex writer; // one sender at a time; the owner's reset
};

// The state of one connection to a device, under the client mutex.
struct Link {
    std::string device; // empty while the port is closed
    bool connected = false;
    bool vanished = false; // the device's port was unregistered (or renamed away)
};

// A change in the graph as the notification thread saw it, by port names:
// libjack's own view of the graph (jack_port_by_name, jack_port_connected_to)
// lags the notices by up to a period, so the names are taken from the notice.
struct GraphEvent {
    enum class Kind : uint8_t { Registered, Unregistered, Connected, Disconnected } kind;
    std::string port;
    std::string other; // the far end of a connection
};

} // namespace

struct JackPorts::Impl {
    Impl(std::string_view name, InputQueue& queue) : clientName(name), input(queue) {
        for (auto& o : out) o.queue = jack_ringbuffer_create(kOutQueueBytes);
        inQueue = jack_ringbuffer_create(kInQueueBytes);
    }
    ~Impl() {
        for (auto& o : out) jack_ringbuffer_free(o.queue);
        jack_ringbuffer_free(inQueue);
    }

    const std::string clientName;
    InputQueue& input;

    // The client and the links; the process callback takes no lock: what it
    // reads is set before the client is activated or is atomic.
    std::mutex clientMutex;
    jack_client_t* client = nullptr;
    jack_port_t* inPort = nullptr;
    jack_ringbuffer_t* inQueue = nullptr;
    std::atomic<bool> inOpen{false};
    std::array<OutSide, 2> out;
    std::array<Link, 3> links; // In, Out A, Out B
    std::atomic<uint64_t> cycles{0};
    // The senders' watch on the periods (WatchServer).
    std::mutex watchMutex;
    uint64_t watchedCycles = 0;
    SteadyClock::time_point watchedSince{};

    std::atomic<bool> serverLost{false};
    std::atomic<bool> lostToReport{false};
    std::atomic<bool> inputOverflow{false};
    std::atomic<bool> devicesChanged{false};
    std::mutex eventMutex;
    std::vector<GraphEvent> events;
    std::array<std::string, 3> ownNames; // "Ondrix:In", ... as registered
    std::atomic<bool> quit{false};
    std::atomic<bool> helperDone{false}; // it ended after a lost server
    std::counting_semaphore<> wake{0};
    std::thread helper;

    std::mutex noticeMutex;
    std::vector<PortNotice> notices;
    std::function<void()> noticeWake;

    static constexpr std::size_t kInLink = 0;
    static std::size_t OutLink(OutPort port) { return 1 + static_cast<std::size_t>(port); }
    OutSide& Out(OutPort port) { return out[static_cast<std::size_t>(port)]; }
    bool AnyOpen() const { return inOpen || out[0].open || out[1].open; }

    // --- process thread -------------------------------------------------

    static int Process(jack_nframes_t frames, void* arg) {
        auto& s = *static_cast<Impl*>(arg);
        jack_nframes_t cycleFrames = 0;
        jack_time_t now = 0, next = 0;
        float periodUsecs = 0;
        if (jack_get_cycle_times(s.client, &cycleFrames, &now, &next, &periodUsecs) != 0)
            now = next = 0;
        for (auto& o : s.out) PlayOut(o, frames, now, next);
        ReadIn(s, frames);
        s.cycles.fetch_add(1, std::memory_order_release);
        return 0;
    }

    // Moves the messages due in this period into the port's buffer, each one
    // period after it was sent, so the gaps between them stay as they were.
    static void PlayOut(OutSide& o, jack_nframes_t frames, jack_time_t now, jack_time_t next) {
        void* buffer = jack_port_get_buffer(o.port, frames);
        jack_midi_clear_buffer(buffer);
        const bool open = o.open.load(std::memory_order_acquire);
        const bool connected = open && jack_port_connected(o.port) > 0;
        jack_nframes_t last = 0;
        bool wrote = false;
        for (;;) {
            Stamp stamp{};
            if (jack_ringbuffer_peek(o.queue, reinterpret_cast<char*>(&stamp), sizeof stamp) <
                sizeof stamp)
                break;
            const std::size_t whole = sizeof stamp + stamp.size;
            if (jack_ringbuffer_read_space(o.queue) < whole) break; // still being written
            if (!open) {                                            // a closed port's leftovers
                jack_ringbuffer_read_advance(o.queue, whole);
                continue;
            }
            const auto place = PeriodOffset(stamp.sentAt, now, next, frames, last);
            if (!place) break; // for a later period, as everything behind it
            const jack_nframes_t offset = *place;
            if (!connected) {
                jack_ringbuffer_read_advance(o.queue, whole);
                o.undelivered.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            auto* bytes = jack_midi_event_reserve(buffer, offset, stamp.size);
            if (bytes == nullptr) {
                if (wrote) break; // the buffer is full: the next period takes the rest
                // Too long for an empty buffer: it can never go.
                jack_ringbuffer_read_advance(o.queue, whole);
                o.undelivered.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            jack_ringbuffer_read_advance(o.queue, sizeof stamp);
            jack_ringbuffer_read(o.queue, reinterpret_cast<char*>(bytes), stamp.size);
            o.delivered.fetch_add(1, std::memory_order_relaxed);
            wrote = true;
            last = offset;
        }
    }

    // Messages go on to the helper thread whole: short messages and System
    // Exclusive (or its continuation packets) up to the longest the input
    // queue reassembles; a longer one, far beyond any XG block, and anything
    // empty stay behind.
    static void ReadIn(Impl& s, jack_nframes_t frames) {
        if (!s.inOpen.load(std::memory_order_acquire)) return;
        void* buffer = jack_port_get_buffer(s.inPort, frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        bool queued = false;
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0) continue;
            if (event.size == 0 || event.size > InputQueue::kMaxSysEx) continue;
            if (jack_ringbuffer_write_space(s.inQueue) < kInHeader + event.size) {
                s.inputOverflow.store(true, std::memory_order_relaxed);
                queued = true; // the owner hears of it with what did fit
                continue;
            }
            const std::array<char, kInHeader> header{static_cast<char>(event.size & 0xFF),
                                                     static_cast<char>(event.size >> 8)};
            jack_ringbuffer_write(s.inQueue, header.data(), kInHeader);
            jack_ringbuffer_write(s.inQueue, reinterpret_cast<const char*>(event.buffer),
                                  event.size);
            queued = true;
        }
        if (queued) s.wake.release();
    }

    // --- notification threads -----------------------------------------

    static void OnShutdown(jack_status_t, const char*, void* arg) {
        auto& s = *static_cast<Impl*>(arg);
        // Lost before closed: whoever sees a port closed by this also finds
        // the loss to report. Closed at once: every sender from now on is
        // refused.
        s.serverLost.store(true);
        s.lostToReport.store(true);
        s.inOpen.store(false);
        for (auto& o : s.out) o.open.store(false);
        s.wake.release();
    }
    static std::string NameOf(Impl& s, jack_port_id_t id) {
        const jack_port_t* port = jack_port_by_id(s.client, id);
        const char* name = port != nullptr ? jack_port_name(port) : nullptr;
        return name != nullptr ? name : "";
    }
    void Post(GraphEvent event, bool devices) {
        {
            std::lock_guard lock(eventMutex);
            events.push_back(std::move(event));
        }
        if (devices) devicesChanged.store(true);
        wake.release();
    }
    static void OnRegistration(jack_port_id_t id, int registered, void* arg) {
        auto& s = *static_cast<Impl*>(arg);
        using Kind = GraphEvent::Kind;
        s.Post({registered ? Kind::Registered : Kind::Unregistered, NameOf(s, id), {}}, true);
    }
    static void OnRename(jack_port_id_t, const char* oldName, const char* newName, void* arg) {
        auto& s = *static_cast<Impl*>(arg);
        s.Post({GraphEvent::Kind::Unregistered, oldName != nullptr ? oldName : "", {}}, true);
        s.Post({GraphEvent::Kind::Registered, newName != nullptr ? newName : "", {}}, true);
    }
    static void OnConnect(jack_port_id_t a, jack_port_id_t b, int connected, void* arg) {
        auto& s = *static_cast<Impl*>(arg);
        using Kind = GraphEvent::Kind;
        s.Post({connected ? Kind::Connected : Kind::Disconnected, NameOf(s, a), NameOf(s, b)},
               false);
    }

    // --- helper thread --------------------------------------------------

    void HelperLoop() {
        for (;;) {
            wake.acquire();
            if (quit.load()) return;
            if (serverLost.load()) {
                {
                    std::lock_guard lock(clientMutex);
                    CloseClientLocked();
                }
                Queue({PortNotice::Kind::ServerLost, PortList::In, {}});
                helperDone.store(true);
                return;
            }
            DrainInput();
            FollowDevices();
            if (devicesChanged.exchange(false))
                Queue({PortNotice::Kind::DevicesChanged, PortList::In, {}});
        }
    }

    void DrainInput() {
        std::array<unsigned char, kInHeader> header{};
        std::vector<char> message(InputQueue::kMaxSysEx);
        // The process callback writes a record's header, then its bytes: a
        // record is taken only once it is there whole.
        while (jack_ringbuffer_peek(inQueue, reinterpret_cast<char*>(header.data()), kInHeader) ==
               kInHeader) {
            const std::size_t size = header[0] | (std::size_t{header[1]} << 8);
            if (jack_ringbuffer_read_space(inQueue) < kInHeader + size) return;
            jack_ringbuffer_read_advance(inQueue, kInHeader);
            jack_ringbuffer_read(inQueue, message.data(), size);
            input.Push(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(message.data()),
                                                size));
        }
    }

    jack_port_t* LinkPort(std::size_t link) const {
        return link == kInLink ? inPort : out[link - 1].port;
    }
    static PortList ListOf(std::size_t link) {
        constexpr std::array<PortList, 3> kLists{PortList::In, PortList::OutA, PortList::OutB};
        return kLists[link];
    }

    int Connect(std::size_t link, const std::string& device) {
        const char* ours = jack_port_name(LinkPort(link));
        const int result = link == kInLink ? jack_connect(client, device.c_str(), ours)
                                           : jack_connect(client, ours, device.c_str());
        return result == 0 || result == EEXIST ? kMidiOk : MIDIERR_NO_DRIVER;
    }

    // clientMutex held: undoes Connect while the link is still made, and
    // forgets the device.
    void ForgetLink(std::size_t k) {
        Link& link = links[k];
        if (client != nullptr && link.connected && !serverLost.load()) {
            const char* ours = jack_port_name(LinkPort(k));
            if (k == kInLink)
                jack_disconnect(client, link.device.c_str(), ours);
            else
                jack_disconnect(client, ours, link.device.c_str());
        }
        link = Link{};
    }

    // Owner: connects the link to the device, making the client first when
    // needed; `opened` runs under clientMutex once it is connected. The error
    // code, or 0.
    int OpenLink(std::size_t k, const std::string& device, const std::function<void()>& opened) {
        int code = EnsureClient();
        if (code == kMidiOk) {
            std::lock_guard lock(clientMutex);
            code = jack_port_by_name(client, device.c_str()) == nullptr ? MIDIERR_BAD_DEVICE_ID
                                                                        : Connect(k, device);
            if (code == kMidiOk) {
                links[k] = Link{device, true, false};
                opened();
            }
        }
        if (code != kMidiOk) ReleaseIfUnused();
        return code;
    }

    // After a change in the graph: an open port whose device went away is
    // missing; one whose device came back under its name is connected again.
    // A device someone disconnected but left in place is not taken back.
    void FollowDevices() {
        std::vector<GraphEvent> taken;
        {
            std::lock_guard lock(eventMutex);
            taken.swap(events);
        }
        if (taken.empty()) return;
        std::lock_guard lock(clientMutex);
        if (client == nullptr || serverLost.load()) return;
        for (const GraphEvent& event : taken)
            for (std::size_t k = 0; k < links.size(); ++k) Apply(event, k);
    }

    void Apply(const GraphEvent& event, std::size_t k) {
        using Kind = GraphEvent::Kind;
        Link& link = links[k];
        if (link.device.empty()) return;
        const bool ours = (event.port == ownNames[k] && event.other == link.device) ||
                          (event.other == ownNames[k] && event.port == link.device);
        auto back = [&] {
            link.connected = true;
            link.vanished = false;
            Queue({PortNotice::Kind::DeviceBack, ListOf(k), link.device});
        };
        auto missing = [&] {
            link.connected = false;
            Queue({PortNotice::Kind::DeviceMissing, ListOf(k), link.device});
        };
        switch (event.kind) {
        case Kind::Connected:
            if (ours && !link.connected) back();
            break;
        case Kind::Disconnected:
            if (ours && link.connected) missing();
            break;
        case Kind::Unregistered:
            if (event.port != link.device) break;
            link.vanished = true;
            if (link.connected) missing();
            break;
        case Kind::Registered:
            if (event.port != link.device || !link.vanished) break;
            if (Connect(k, link.device) == kMidiOk) back();
            break;
        }
    }

    void Queue(PortNotice notice) {
        std::lock_guard lock(noticeMutex);
        notices.push_back(std::move(notice));
        if (noticeWake) noticeWake();
    }

    // --- the client's life (owner, or the helper after a shutdown) -------

    void CloseClientLocked() {
        if (client == nullptr) return;
        if (!serverLost.load()) jack_deactivate(client);
        jack_client_close(client);
        client = nullptr;
        inPort = nullptr;
        for (auto& o : out) o.port = nullptr;
        for (auto& link : links) link = Link{};
        {
            std::lock_guard eventLock(eventMutex);
            events.clear();
        }
        inOpen.store(false);
        for (auto& o : out) o.open.store(false);
    }

    void StopHelper() {
        if (!helper.joinable()) return;
        quit.store(true);
        wake.release();
        helper.join();
        quit.store(false);
        helperDone.store(false);
        while (wake.try_acquire()) {
        }
    }

    int EnsureClient() {
        {
            std::lock_guard lock(clientMutex);
            if (client != nullptr && !serverLost.load()) return kMidiOk;
            CloseClientLocked(); // what a lost server left
        }
        StopHelper();
        std::lock_guard lock(clientMutex);
        jack_client_t* c = OpenClient(clientName);
        if (c == nullptr) return MIDIERR_NO_DRIVER;
        jack_port_t* in = jack_port_register(c, std::string(kInPortName).c_str(),
                                             JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        std::array<jack_port_t*, 2> outs{};
        for (std::size_t k = 0; k < outs.size(); ++k)
            outs[k] = jack_port_register(c, std::string(kOutPortNames[k]).c_str(),
                                         JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        if (in == nullptr || outs[0] == nullptr || outs[1] == nullptr) {
            jack_client_close(c);
            return MIDIERR_NO_DRIVER;
        }
        // No process thread runs yet: the queues can start empty.
        for (auto& o : out) {
            std::lock_guard writer(o.writer);
            jack_ringbuffer_reset(o.queue);
        }
        jack_ringbuffer_reset(inQueue);
        client = c;
        inPort = in;
        for (std::size_t k = 0; k < outs.size(); ++k) out[k].port = outs[k];
        ownNames[kInLink] = jack_port_name(in);
        for (std::size_t k = 0; k < outs.size(); ++k) ownNames[1 + k] = jack_port_name(outs[k]);
        serverLost.store(false);
        jack_set_process_callback(c, &Process, this);
        jack_on_info_shutdown(c, &OnShutdown, this);
        jack_set_port_registration_callback(c, &OnRegistration, this);
        jack_set_port_rename_callback(c, &OnRename, this);
        jack_set_port_connect_callback(c, &OnConnect, this);
        helper = std::thread([this] { HelperLoop(); });
        if (jack_activate(c) != 0) {
            CloseClientLocked();
            StopHelper(); // it takes no lock before the client is active
            return MIDIERR_NO_DRIVER;
        }
        StartWatch();
        return kMidiOk;
    }

    // Owner: the client goes with the last port.
    void ReleaseIfUnused() {
        if (AnyOpen()) return;
        {
            std::lock_guard lock(clientMutex);
            CloseClientLocked();
        }
        StopHelper();
    }

    // Senders: a server whose periods stopped without a word is lost, as
    // if its shutdown notice had come.
    void WatchServer() {
        if (serverLost.load()) return;
        const uint64_t seen = cycles.load(std::memory_order_acquire);
        const auto now = SteadyClock::now();
        {
            std::lock_guard lock(watchMutex);
            if (seen != watchedCycles || watchedSince == SteadyClock::time_point{}) {
                watchedCycles = seen;
                watchedSince = now;
                return;
            }
            if (now - watchedSince < kSilentServer) return;
        }
        OnShutdown(JackFailure, nullptr, this);
    }
    void StartWatch() {
        std::lock_guard lock(watchMutex);
        watchedCycles = cycles.load(std::memory_order_acquire);
        watchedSince = SteadyClock::now();
    }

    // Owner: waits until the output's queue has run out and the periods that
    // carry its last message have passed.
    void Drain(OutSide& o) {
        const auto deadline = SteadyClock::now() + kDrainWait;
        auto pending = [&] { return jack_ringbuffer_read_space(o.queue) > 0; };
        while (pending() && !serverLost.load() && SteadyClock::now() < deadline)
            std::this_thread::sleep_for(kFullRetry);
        const uint64_t seen = cycles.load(std::memory_order_acquire);
        while (cycles.load(std::memory_order_acquire) < seen + kDrainPeriods &&
               !serverLost.load() && SteadyClock::now() < deadline)
            std::this_thread::sleep_for(kFullRetry);
    }
};

JackPorts::JackPorts(std::string_view clientName, InputQueue& input)
    : impl_(std::make_unique<Impl>(clientName, input)) {}

JackPorts::~JackPorts() {
    CloseInput();
    CloseOutput(OutPort::A);
    CloseOutput(OutPort::B);
    {
        std::lock_guard lock(impl_->clientMutex);
        impl_->CloseClientLocked();
    }
    impl_->StopHelper();
}

int JackPorts::ListDevices(std::vector<std::string>& inputs, std::vector<std::string>& outputs) {
    inputs.clear();
    outputs.clear();
    std::lock_guard lock(impl_->clientMutex);
    // A client the server left behind is closed before any other is opened:
    // libjack frees every client of the process on the next open after a
    // shutdown, and closing one of those later would crash.
    if (impl_->serverLost.load()) impl_->CloseClientLocked();
    jack_client_t* lister = impl_->client;
    jack_client_t* temporary = nullptr;
    if (lister == nullptr) {
        // Opened, read and closed: never activated, so it never runs.
        temporary = OpenClient(impl_->clientName);
        if (temporary == nullptr) return MIDIERR_NO_DRIVER;
        lister = temporary;
    }
    auto read = [lister](unsigned long flags, std::vector<std::string>& names) {
        const char** ports = jack_get_ports(lister, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
        for (const char** p = ports; p != nullptr && *p != nullptr; ++p) names.emplace_back(*p);
        jack_free(static_cast<void*>(ports));
    };
    read(JackPortIsOutput, inputs);
    read(JackPortIsInput, outputs);
    if (temporary != nullptr) jack_client_close(temporary);
    return kMidiOk;
}

int JackPorts::OpenInput(const std::string& device) {
    CloseInput();
    return impl_->OpenLink(Impl::kInLink, device, [this] { impl_->inOpen.store(true); });
}

int JackPorts::OpenOutput(OutPort port, const std::string& device) {
    CloseOutput(port);
    OutSide& o = impl_->Out(port);
    return impl_->OpenLink(Impl::OutLink(port), device, [&o] {
        o.delivered.store(0);
        o.undelivered.store(0);
        o.open.store(true, std::memory_order_release);
    });
}

void JackPorts::CloseInput() {
    {
        std::lock_guard lock(impl_->clientMutex);
        if (impl_->links[Impl::kInLink].device.empty() && !impl_->inOpen) return;
        impl_->inOpen.store(false);
        impl_->ForgetLink(Impl::kInLink);
    }
    impl_->ReleaseIfUnused();
}

void JackPorts::CloseOutput(OutPort port) {
    OutSide& o = impl_->Out(port);
    {
        std::lock_guard lock(impl_->clientMutex);
        if (impl_->links[Impl::OutLink(port)].device.empty() && !o.open) return;
    }
    if (o.open) impl_->Drain(o);
    o.open.store(false);
    {
        std::lock_guard lock(impl_->clientMutex);
        impl_->ForgetLink(Impl::OutLink(port));
    }
    impl_->ReleaseIfUnused();
}

bool JackPorts::IsInputOpen() const {
    return impl_->inOpen.load();
}

bool JackPorts::IsOutputOpen(OutPort port) const {
    return impl_->Out(port).open.load();
}

int JackPorts::Send(OutPort port, std::span<const uint8_t> message) {
    if (message.size() > kMaxJackMessage) return MIDIERR_NO_MEMORY;
    OutSide& o = impl_->Out(port);
    std::lock_guard lock(o.writer);
    const std::size_t whole = sizeof(Stamp) + message.size();
    const auto deadline = SteadyClock::now() + kFullWait;
    impl_->WatchServer();
    while (jack_ringbuffer_write_space(o.queue) < whole) {
        if (!o.open.load()) return kMidiOk; // closed meanwhile: skipped, as to any closed port
        if (SteadyClock::now() >= deadline) return MIDIERR_NOT_READY;
        std::this_thread::sleep_for(kFullRetry);
    }
    if (!o.open.load()) return kMidiOk;
    const Stamp stamp{static_cast<uint32_t>(message.size()), 0, jack_get_time()};
    jack_ringbuffer_write(o.queue, reinterpret_cast<const char*>(&stamp), sizeof stamp);
    jack_ringbuffer_write(o.queue, reinterpret_cast<const char*>(message.data()), message.size());
    return kMidiOk;
}

OutputTraffic JackPorts::Traffic(OutPort port) const {
    const OutSide& o = impl_->Out(port);
    return {o.delivered.load(), o.undelivered.load()};
}

std::vector<PortNotice> JackPorts::TakeNotices() {
    std::vector<PortNotice> taken;
    {
        std::lock_guard lock(impl_->noticeMutex);
        taken.swap(impl_->notices);
    }
    if (impl_->helperDone.load()) impl_->StopHelper();
    return taken;
}

void JackPorts::SetNoticeWakeUp(std::function<void()> wake) {
    std::lock_guard lock(impl_->noticeMutex);
    impl_->noticeWake = std::move(wake);
}

bool JackPorts::TakeServerLost() {
    return impl_->lostToReport.exchange(false);
}

bool JackPorts::TakeInputOverflow() {
    return impl_->inputOverflow.exchange(false);
}

} // namespace ondrix::platform
