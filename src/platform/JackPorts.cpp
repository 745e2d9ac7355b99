// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/JackPorts.h"

#include "midi/MidiErrors.h"
#include "midi/Thru.h"
#include "platform/JackTiming.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>
#include <mutex>
#include <semaphore>
#include <thread>
#include <utility>
#include <vector>

namespace ondrix::platform {

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Each output queue holds the longest message with its stamp, twice over;
// libjack rounds the size up to a power of two.
constexpr std::size_t kOutQueueBytes = 64 * 1024;
// Input records are a two-byte length, the input they came from and the
// message: short messages and System Exclusive up to the longest the input
// queue reassembles. The queue holds many whole-setup dumps.
constexpr std::size_t kInHeader = 3;
constexpr std::size_t kInQueueBytes = 256 * 1024;
// Room in it a System Exclusive leaves to the short messages behind it: a
// flood of dumps never crowds out a note.
constexpr std::size_t kInShortReserve = 16 * 1024;
// A closing output looks this often whether its queue has run out.
constexpr auto kFullRetry = 1ms;
// A closing output lets its queue run empty, for this long at most, and
// waits for this many further periods so that the last message has left.
constexpr auto kDrainWait = 1s;
constexpr uint64_t kDrainPeriods = 2;
// A server that stops calling our client without its shutdown notice (a
// frozen jackd) is taken for lost once no period has passed for this long
// while a port sends.
constexpr auto kSilentServer = 750ms;
// The longest the owner waits for one call into the server (opening the
// client, connecting, closing). A server that answers no call for this long
// is taken for lost: a frozen jackd never answers, and libjack's calls wait
// for it without end.
constexpr auto kControlWait = 1s;
// How often a waiting owner looks whether the server went away meanwhile.
constexpr auto kLossLook = 5ms;
// The destructor waits this long for the worker to close the client: a
// close after a lost server returns at once unless the server froze. A
// worker stuck in libjack is left behind with what it uses (libjack must not
// close one client while it opens another, so it is waited for first).
constexpr auto kEndWait = 500ms;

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

int64_t MonotonicMicros() {
    timespec clock{};
    clock_gettime(CLOCK_MONOTONIC, &clock);
    return static_cast<int64_t>(clock.tv_sec) * 1000000 + clock.tv_nsec / 1000;
}

// How far JACK's clock is ahead of the monotonic one (the two may count from
// different origins): jack_get_time() read between two readings of the
// monotonic clock, the closest pair of a few, so that a sender preempted
// between the readings does not shift its message by the time it lost.
constexpr int kClockTries = 3;
constexpr int64_t kClockPairMicros = 2;

int64_t JackClockAhead() {
    int64_t ahead = 0;
    int64_t closest = INT64_MAX;
    for (int i = 0; i < kClockTries && closest > kClockPairMicros; ++i) {
        const int64_t before = MonotonicMicros();
        const auto jack = static_cast<int64_t>(jack_get_time());
        const int64_t after = MonotonicMicros();
        if (after - before < closest) {
            closest = after - before;
            ahead = jack - (before + after) / 2;
        }
    }
    return ahead;
}

// A moment on the monotonic clock as a moment on JACK's.
jack_time_t OnJackClock(uint64_t monotonicMicros) {
    const int64_t at = static_cast<int64_t>(monotonicMicros) + JackClockAhead();
    return at > 0 ? static_cast<jack_time_t>(at) : 0;
}

// Thru in the process callback: the messages of one period it passes on to
// one output at most (the rest are the owner's to pass on), and the notes it
// left sounding there, one bit per channel and key.
constexpr std::size_t kThruPerPeriod = 256;
constexpr std::size_t kNoteBits = 16 * 128;
constexpr std::size_t kNoteWords = kNoteBits / 64;
// The thru setting: on, and the current part's receive channel in the low
// byte (32 or more: none).
constexpr uint32_t kThruOn = 0x100;
constexpr uint32_t kThruChannel = 0xFF;
// The input tag's mark on a message thru has passed on.
constexpr uint8_t kPassedOnTag = 0x80;

// One message thru passes on in this period: its frame, which event of the
// input it is, and whether it went out.
struct ThruEvent {
    jack_nframes_t time = 0;
    uint32_t index = 0;
    std::array<uint8_t, 3> bytes{};
    uint8_t size = 0;
    bool written = false;
};
struct ThruList {
    std::array<ThruEvent, kThruPerPeriod> events;
    std::size_t count = 0;
};

// Bytes out of and into a JACK port's buffer, which other clients' process
// threads wrote or will read: libjack orders those hand-overs itself (named,
// so that the thread checker can be told).
[[gnu::noinline]] void FromJackBuffer(const jack_midi_data_t* from, std::size_t size, uint8_t* to) {
    std::copy_n(from, size, to);
}
[[gnu::noinline]] void IntoJackBuffer(const uint8_t* from, std::size_t size, jack_midi_data_t* to) {
    std::copy_n(from, size, to);
}

// What precedes each message in an output queue.
struct Stamp {
    uint32_t size;
    // The client it was sent under: what a lost client left in the queue is
    // not played by the next.
    uint32_t session;
    // jack_get_time() when it was queued, or the moment it is wanted out on
    // the same clock; it leaves one period after this.
    jack_time_t sentAt;
};

struct OutSide {
    jack_port_t* port = nullptr;
    jack_ringbuffer_t* queue = nullptr;
    std::atomic<bool> open{false};
    // Connected by us to its device and not since taken away: while the
    // server's graph does not show the connection yet, what is queued waits.
    std::atomic<bool> linked{false};
    std::atomic<uint64_t> delivered{0};
    std::atomic<uint64_t> undelivered{0};
    // Thru may go to it (from its open to the start of its close), and the
    // notes thru started there and did not end.
    std::atomic<bool> thruOpen{false};
    std::array<std::atomic<uint64_t>, kNoteWords> thruNotes{};
};

// The state of one connection to a device (the worker's own).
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

// One call the owner hands to the worker, and its answer.
struct Call {
    std::function<int()> work;
    std::mutex mutex;
    std::condition_variable doneCv;
    bool done = false;
    int result = kMidiOk;
};

} // namespace

// Every call into libjack that asks the server something (open, activate,
// connect, disconnect, close, the port lists) runs on one worker thread,
// which alone owns the client and the links: no lock of ours is ever held
// across such a call, and the owner waits for its answer only so long
// (kControlWait). The worker also hands input to the queue and follows the
// devices. A lost server, however it is noticed (the shutdown notice, silent
// periods, a call with no answer), takes the one path: the ports are marked
// closed at once, and the worker closes the client when it gets to it.
struct JackPorts::Impl {
    Impl(std::string_view name, InputQueue& queue) : clientName(name), input(&queue) {
        for (auto& o : out) o.queue = jack_ringbuffer_create(kOutQueueBytes);
        inQueue = jack_ringbuffer_create(kInQueueBytes);
    }
    ~Impl() {
        for (auto& o : out) jack_ringbuffer_free(o.queue);
        jack_ringbuffer_free(inQueue);
    }

    const std::string clientName;
    // Null once the owner has left a stuck worker behind.
    std::mutex inputMutex;
    InputQueue* input;

    // The worker's: the client, its ports and links. The process callback
    // reads the ports, set before the client is activated.
    jack_client_t* client = nullptr;
    std::array<jack_port_t*, 2> inPorts{}; // In, Synth In
    std::array<Link, 4> links;             // In, Out A, Out B, Synth In
    std::array<std::string, 4> ownNames;   // "Ondrix:In", ... as registered

    jack_ringbuffer_t* inQueue = nullptr;
    std::array<std::atomic<bool>, 2> inOpen{}; // In, Synth In
    std::array<OutSide, 2> out;
    std::atomic<uint64_t> cycles{0};
    std::atomic<uint32_t> session{0}; // one more for each client made
    std::atomic<uint32_t> thru{0};    // kThruOn | channel
    // The watch on the periods (WatchServer) by the worker and the senders:
    // the count last seen and since when (steady clock ticks).
    std::atomic<uint64_t> watchedCycles{0};
    std::atomic<SteadyClock::rep> watchedSince{0};

    std::atomic<bool> serverLost{false};
    std::atomic<bool> lostToReport{false};
    std::atomic<bool> inputOverflow{false};
    std::atomic<bool> devicesChanged{false};
    std::mutex eventMutex;
    std::vector<GraphEvent> events;

    // The worker: woken by the process callback (lock-free), the
    // notification threads and the owner's calls.
    std::counting_semaphore<> wake{0};
    std::mutex callMutex;
    std::deque<std::shared_ptr<Call>> calls;
    bool quit = false;        // under callMutex
    bool workerEnded = false; // under callMutex
    std::condition_variable endedCv;
    std::thread worker;

    std::mutex noticeMutex;
    std::vector<PortNotice> notices;
    std::function<void()> noticeWake;

    static std::size_t InLink(InPort port) { return port == InPort::In ? 0 : 3; }
    static std::size_t OutLink(OutPort port) { return 1 + static_cast<std::size_t>(port); }
    static bool IsInLink(std::size_t link) { return link == 0 || link == 3; }
    static InPort InOfLink(std::size_t link) { return link == 0 ? InPort::In : InPort::Synth; }
    std::atomic<bool>& InOpen(InPort port) { return inOpen[static_cast<std::size_t>(port)]; }
    bool AnyInOpen() const { return inOpen[0].load() || inOpen[1].load(); }
    void CloseInputs() {
        for (auto& open : inOpen) open.store(false);
    }
    OutSide& Out(OutPort port) { return out[static_cast<std::size_t>(port)]; }

    // --- process thread -------------------------------------------------

    static int Process(jack_nframes_t frames, void* arg) {
        auto& s = *static_cast<Impl*>(arg);
        jack_nframes_t cycleFrames = 0;
        jack_time_t now = 0, next = 0;
        float periodUsecs = 0;
        if (jack_get_cycle_times(s.client, &cycleFrames, &now, &next, &periodUsecs) != 0)
            now = next = 0;
        const uint32_t current = s.session.load(std::memory_order_acquire);
        std::array<ThruList, 2> thru;
        CollectThru(s, frames, thru);
        for (std::size_t k = 0; k < s.out.size(); ++k)
            PlayOut(s.out[k], current, frames, now, next, thru[k]);
        bool queued = ReadIn(s, InPort::In, frames, &thru);
        queued |= ReadIn(s, InPort::Synth, frames, nullptr);
        if (queued) s.wake.release();
        s.cycles.fetch_add(1, std::memory_order_release);
        return 0;
    }

    // Moves the messages due in this period into the port's buffer, each one
    // period after it was sent, so the gaps between them stay as they were.
    static void PlayOut(OutSide& o, uint32_t session, jack_nframes_t frames, jack_time_t now,
                        jack_time_t next, ThruList& thru) {
        void* buffer = jack_port_get_buffer(o.port, frames);
        jack_midi_clear_buffer(buffer);
        ThruWriter passOn{o, buffer, thru};
        const bool open = o.open.load(std::memory_order_acquire);
        const bool linked = open && o.linked.load(std::memory_order_acquire);
        // The graph shows a connection a period or so after jack_connect
        // returned: until then what is queued waits rather than being lost.
        const bool connected = linked && jack_port_connected(o.port) > 0;
        if (linked && !connected) return;
        jack_nframes_t last = 0;
        bool wrote = false;
        for (;;) {
            Stamp stamp{};
            if (jack_ringbuffer_peek(o.queue, reinterpret_cast<char*>(&stamp), sizeof stamp) <
                sizeof stamp)
                break;
            const std::size_t whole = sizeof stamp + stamp.size;
            if (jack_ringbuffer_read_space(o.queue) < whole) break; // still being written
            if (!open || stamp.session != session) {                // a closed port's leftovers
                jack_ringbuffer_read_advance(o.queue, whole);
                continue;
            }
            const auto place = PeriodOffset(stamp.sentAt, now, next, frames, last);
            if (!place) break; // for a later period, as everything behind it
            const jack_nframes_t offset = *place;
            passOn.Upto(offset, last);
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
        passOn.Upto(frames, last);
    }

    // Thru's messages merged, in frame order, among what PlayOut writes.
    struct ThruWriter {
        OutSide& o;
        void* buffer;
        ThruList& list;
        std::size_t next = 0;
        // Writes those due at `frame` or before; `last` follows.
        void Upto(jack_nframes_t frame, jack_nframes_t& last) {
            for (; next < list.count && list.events[next].time <= frame; ++next) {
                ThruEvent& e = list.events[next];
                const jack_nframes_t at = std::max(e.time, last);
                auto* bytes = jack_midi_event_reserve(buffer, at, e.size);
                if (bytes == nullptr) continue; // full: the owner passes it on
                IntoJackBuffer(e.bytes.data(), e.size, bytes);
                e.written = true;
                last = at;
                o.delivered.fetch_add(1, std::memory_order_relaxed);
                TrackNote(o, e);
            }
        }
    };

    static void TrackNote(OutSide& o, const ThruEvent& e) {
        const uint8_t kind = e.bytes[0] & 0xF0;
        if ((kind != 0x90 && kind != 0x80) || e.size < 3 || e.bytes[1] >= 128) return;
        const std::size_t bit = (e.bytes[0] & 0x0Fu) * 128 + e.bytes[1];
        const uint64_t mask = uint64_t{1} << (bit % 64);
        auto& word = o.thruNotes[bit / 64];
        if (kind == 0x90 && e.bytes[2] != 0)
            word.fetch_or(mask, std::memory_order_relaxed);
        else
            word.fetch_and(~mask, std::memory_order_relaxed);
    }

    // The short messages of this period from In that thru passes on to an
    // output open and connected, in the order they came, each with its copy.
    static void CollectThru(Impl& s, jack_nframes_t frames, std::array<ThruList, 2>& thru) {
        const uint32_t setting = s.thru.load(std::memory_order_acquire);
        if ((setting & kThruOn) == 0 || !s.InOpen(InPort::In).load(std::memory_order_acquire))
            return;
        std::array<bool, 2> takes{};
        for (std::size_t k = 0; k < takes.size(); ++k) {
            const OutSide& o = s.out[k];
            takes[k] = o.open.load(std::memory_order_acquire) &&
                       o.thruOpen.load(std::memory_order_acquire) &&
                       o.linked.load(std::memory_order_acquire) && jack_port_connected(o.port) > 0;
        }
        if (!takes[0] && !takes[1]) return;
        const int channel = static_cast<int>(setting & kThruChannel);
        void* buffer = jack_port_get_buffer(s.inPorts[0], frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0 || event.size > 3) continue;
            std::array<uint8_t, 3> message{};
            FromJackBuffer(event.buffer, event.size, message.data());
            const auto send = RouteThru(channel, {message.data(), event.size});
            if (!send) continue;
            ThruList& list = thru[static_cast<std::size_t>(send->port)];
            if (!takes[static_cast<std::size_t>(send->port)] || list.count == list.events.size())
                continue;
            ThruEvent& e = list.events[list.count++];
            e.time = event.time;
            e.index = i;
            e.bytes = send->bytes;
            e.size = static_cast<uint8_t>(send->size);
        }
    }

    // Messages go on to the worker whole: short messages and System
    // Exclusive (or its continuation packets) up to the longest the input
    // queue reassembles; a longer one, far beyond any XG block, and anything
    // empty stay behind. True when the worker has something to take.
    // Those thru passed on (`thru`, for In) are marked so.
    static bool ReadIn(Impl& s, InPort port, jack_nframes_t frames,
                       const std::array<ThruList, 2>* thru) {
        if (!s.InOpen(port).load(std::memory_order_acquire)) return false;
        void* buffer = jack_port_get_buffer(s.inPorts[static_cast<std::size_t>(port)], frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        bool queued = false;
        std::array<std::size_t, 2> seen{};
        for (jack_nframes_t i = 0; i < count; ++i) {
            bool passedOn = false;
            for (std::size_t k = 0; thru != nullptr && k < seen.size(); ++k) {
                const ThruList& list = (*thru)[k];
                if (seen[k] < list.count && list.events[seen[k]].index == i)
                    passedOn = list.events[seen[k]++].written;
            }
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0) continue;
            if (event.size == 0 || event.size > InputQueue::kMaxSysEx) continue;
            const uint8_t first = event.buffer[0];
            const bool shortMessage = first >= 0x80 && first != 0xF0 && first != 0xF7;
            const std::size_t reserve = shortMessage ? 0 : kInShortReserve;
            if (jack_ringbuffer_write_space(s.inQueue) < kInHeader + event.size + reserve) {
                s.inputOverflow.store(true, std::memory_order_relaxed);
                queued = true; // the owner hears of it with what did fit
                continue;
            }
            const std::array<char, kInHeader> header{
                static_cast<char>(event.size & 0xFF), static_cast<char>(event.size >> 8),
                static_cast<char>(static_cast<uint8_t>(port) | (passedOn ? kPassedOnTag : 0))};
            jack_ringbuffer_write(s.inQueue, header.data(), kInHeader);
            jack_ringbuffer_write(s.inQueue, reinterpret_cast<const char*>(event.buffer),
                                  event.size);
            queued = true;
        }
        return queued;
    }

    // --- notification threads -----------------------------------------

    // The one way a server is lost, from whichever thread noticed: ports
    // closed at once (every sender from now on is refused), the loss to be
    // reported by the owner, the client left to the worker.
    void MarkLost() {
        const bool already = serverLost.exchange(true);
        CloseInputs();
        for (auto& o : out) o.open.store(false);
        if (!already) lostToReport.store(true);
        wake.release();
    }
    static void OnShutdown(jack_status_t, const char*, void* arg) {
        static_cast<Impl*>(arg)->MarkLost();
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

    // --- the worker -----------------------------------------------------

    void StartWorker(std::shared_ptr<Impl> self) {
        worker = std::thread([self = std::move(self)] { self->WorkerLoop(); });
    }

    void WorkerLoop() {
        for (;;) {
            // While a client runs its periods are watched: a frozen server
            // sends no shutdown notice.
            if (client == nullptr || serverLost.load()) {
                wake.acquire();
            } else {
                (void)wake.try_acquire_for(kSilentServer / 3);
                WatchServer();
            }
            if (serverLost.load() && client != nullptr) {
                Queue({PortNotice::Kind::ServerLost, PortList::In, {}});
                CloseClient(); // may wait for a frozen server: no one waits for this
            }
            std::shared_ptr<Call> call;
            bool ending = false;
            {
                std::lock_guard lock(callMutex);
                if (!calls.empty()) {
                    call = std::move(calls.front());
                    calls.pop_front();
                    if (!calls.empty()) wake.release(); // the rest on the next round
                }
                ending = quit && calls.empty() && !call;
            }
            if (call) Answer(*call);
            if (ending) break;
            if (client != nullptr && !serverLost.load()) {
                DrainInput();
                FollowDevices();
                if (devicesChanged.exchange(false))
                    Queue({PortNotice::Kind::DevicesChanged, PortList::In, {}});
            }
        }
        CloseClient();
        std::lock_guard lock(callMutex);
        workerEnded = true;
        endedCv.notify_all();
    }

    static void Answer(Call& call) {
        const int result = call.work();
        std::lock_guard lock(call.mutex);
        call.result = result;
        call.done = true;
        call.doneCv.notify_all();
    }

    // Owner: runs `work` on the worker and waits for its answer, kControlWait
    // at most; a server lost meanwhile ends the wait at once. No answer in
    // time means a server that does not answer: it is lost.
    int Run(std::function<int()> work) {
        auto call = std::make_shared<Call>();
        call->work = std::move(work);
        {
            std::lock_guard lock(callMutex);
            calls.push_back(call);
        }
        wake.release();
        // A call made after a loss (a new open) begins by clearing it: only a
        // loss that comes while it runs ends the wait early.
        const bool lostBefore = serverLost.load();
        const auto deadline = SteadyClock::now() + kControlWait;
        std::unique_lock lock(call->mutex);
        while (!call->done) {
            if (SteadyClock::now() >= deadline) {
                MarkLost();
                return MIDIERR_NO_DRIVER;
            }
            call->doneCv.wait_for(lock, kLossLook);
            // Once the server is lost a call that waits on it has no answer
            // worth waiting for; one that already ran has its answer.
            if (!call->done && serverLost.load() && !lostBefore) return MIDIERR_NO_DRIVER;
        }
        return call->result;
    }

    // Owner: asks the worker to close everything and end, and waits for it
    // a moment at most; a worker stuck in a frozen server is left behind.
    void EndWorker() {
        if (!worker.joinable()) return;
        {
            std::lock_guard lock(callMutex);
            quit = true;
        }
        wake.release();
        std::unique_lock lock(callMutex);
        const bool ended = endedCv.wait_for(lock, kEndWait, [this] { return workerEnded; });
        lock.unlock();
        if (ended) {
            worker.join();
            return;
        }
        {
            std::lock_guard inputLock(inputMutex);
            input = nullptr;
        }
        worker.detach(); // it holds its own reference to all it uses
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
            const InPort from = (header[2] & 1) == 0 ? InPort::In : InPort::Synth;
            const bool passedOn = (header[2] & kPassedOnTag) != 0;
            std::lock_guard lock(inputMutex);
            if (input != nullptr)
                input->Push(std::span<const uint8_t>(
                                reinterpret_cast<const uint8_t*>(message.data()), size),
                            from, passedOn);
        }
    }

    jack_port_t* LinkPort(std::size_t link) const {
        return IsInLink(link) ? inPorts[static_cast<std::size_t>(InOfLink(link))]
                              : out[link - 1].port;
    }
    static PortList ListOf(std::size_t link) {
        constexpr std::array<PortList, 4> kLists{PortList::In, PortList::OutA, PortList::OutB,
                                                 PortList::SynthIn};
        return kLists[link];
    }
    void SetLinked(std::size_t k, bool linked) {
        if (!IsInLink(k)) out[k - 1].linked.store(linked, std::memory_order_release);
    }

    int Connect(std::size_t link, const std::string& device) {
        const char* ours = jack_port_name(LinkPort(link));
        const int result = IsInLink(link) ? jack_connect(client, device.c_str(), ours)
                                          : jack_connect(client, ours, device.c_str());
        return result == 0 || result == EEXIST ? kMidiOk : MIDIERR_NO_DRIVER;
    }

    // Worker: undoes Connect while the link is still made, and forgets the
    // device.
    void ForgetLink(std::size_t k) {
        Link& link = links[k];
        SetLinked(k, false);
        if (client != nullptr && link.connected && !serverLost.load()) {
            const char* ours = jack_port_name(LinkPort(k));
            if (IsInLink(k))
                jack_disconnect(client, link.device.c_str(), ours);
            else
                jack_disconnect(client, ours, link.device.c_str());
        }
        link = Link{};
    }

    // Worker: connects the link to the device, making the client first when
    // needed; `opened` runs once it is connected. The error code, or 0.
    int OpenLink(std::size_t k, const std::string& device, const std::function<void()>& opened) {
        int code = EnsureClient();
        if (code == kMidiOk) {
            code = jack_port_by_name(client, device.c_str()) == nullptr ? MIDIERR_BAD_DEVICE_ID
                                                                        : Connect(k, device);
        }
        if (code == kMidiOk && serverLost.load()) code = MIDIERR_NO_DRIVER;
        if (code == kMidiOk) {
            links[k] = Link{device, true, false};
            SetLinked(k, true);
            opened();
            // A loss just now found nothing open to close: closed here.
            if (serverLost.load()) {
                MarkLost();
                code = MIDIERR_NO_DRIVER;
            }
        } else {
            ReleaseIfUnused();
        }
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
            SetLinked(k, true);
            Queue({PortNotice::Kind::DeviceBack, ListOf(k), link.device});
        };
        auto missing = [&] {
            link.connected = false;
            SetLinked(k, false);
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

    // --- the client's life (worker) -------------------------------------

    void CloseClient() {
        CloseInputs();
        for (auto& o : out) {
            o.open.store(false);
            o.linked.store(false);
        }
        if (client == nullptr) return;
        if (!serverLost.load()) jack_deactivate(client);
        jack_client_close(client);
        client = nullptr;
        inPorts = {};
        for (auto& o : out) o.port = nullptr;
        for (auto& link : links) link = Link{};
        std::lock_guard eventLock(eventMutex);
        events.clear();
    }

    int EnsureClient() {
        if (client != nullptr && !serverLost.load()) return kMidiOk;
        // A client the server left behind is closed before any other is
        // opened: libjack frees every client of the process on the next open
        // after a shutdown, and closing one of those later would crash.
        CloseClient();
        serverLost.store(false);
        jack_client_t* c = OpenClient(clientName);
        if (c == nullptr) return MIDIERR_NO_DRIVER;
        // Registered in the order of the links: In, Out A, Out B, Synth In.
        auto registerInput = [c](InPort port) {
            return jack_port_register(
                c, std::string(kInPortNames[static_cast<std::size_t>(port)]).c_str(),
                JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        };
        std::array<jack_port_t*, 2> ins{};
        std::array<jack_port_t*, 2> outs{};
        ins[0] = registerInput(InPort::In);
        for (std::size_t k = 0; k < outs.size(); ++k)
            outs[k] = jack_port_register(c, std::string(kOutPortNames[k]).c_str(),
                                         JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        ins[1] = registerInput(InPort::Synth);
        if (std::find(ins.begin(), ins.end(), nullptr) != ins.end() || outs[0] == nullptr ||
            outs[1] == nullptr) {
            jack_client_close(c);
            return MIDIERR_NO_DRIVER;
        }
        // No process thread runs yet: the input queue can start empty; what
        // the outputs still hold is of the last session.
        jack_ringbuffer_reset(inQueue);
        session.fetch_add(1, std::memory_order_release);
        client = c;
        inPorts = ins;
        for (std::size_t k = 0; k < outs.size(); ++k) out[k].port = outs[k];
        for (InPort port : {InPort::In, InPort::Synth})
            ownNames[InLink(port)] = jack_port_name(ins[static_cast<std::size_t>(port)]);
        for (std::size_t k = 0; k < outs.size(); ++k) ownNames[1 + k] = jack_port_name(outs[k]);
        jack_set_process_callback(c, &Process, this);
        jack_on_info_shutdown(c, &OnShutdown, this);
        jack_set_port_registration_callback(c, &OnRegistration, this);
        jack_set_port_rename_callback(c, &OnRename, this);
        jack_set_port_connect_callback(c, &OnConnect, this);
        // A shutdown during the activation takes the same path as any other.
        if (jack_activate(c) != 0) {
            MarkLost();
            return MIDIERR_NO_DRIVER;
        }
        StartWatch();
        return kMidiOk;
    }

    // Worker: the client goes with the last port. A server lost while it
    // closes took nothing open with it: an idle editor has nothing to lose.
    void ReleaseIfUnused() {
        if (AnyInOpen() || out[0].open || out[1].open) return;
        for (const Link& link : links)
            if (!link.device.empty()) return;
        const bool lostBefore = serverLost.load();
        CloseClient();
        if (!lostBefore && serverLost.exchange(false)) lostToReport.store(false);
    }

    int ListDevices(std::vector<std::string>& inputs, std::vector<std::string>& outputs) {
        if (serverLost.load()) CloseClient();
        jack_client_t* lister = client;
        jack_client_t* temporary = nullptr;
        if (lister == nullptr) {
            // Opened, read and closed: never activated, so it never runs.
            serverLost.store(false);
            temporary = OpenClient(clientName);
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

    // --- senders ----------------------------------------------------------

    // A server whose periods stopped without a word is lost, as if its
    // shutdown notice had come.
    // Lock-free: the senders call it on every send.
    void WatchServer() {
        if (serverLost.load()) return;
        const uint64_t seen = cycles.load(std::memory_order_acquire);
        const auto now = SteadyClock::now().time_since_epoch().count();
        if (seen != watchedCycles.exchange(seen)) {
            watchedSince.store(now);
            return;
        }
        const auto silent = SteadyClock::duration(now - watchedSince.load());
        if (silent >= kSilentServer) MarkLost();
    }
    void StartWatch() {
        watchedCycles.store(cycles.load(std::memory_order_acquire));
        watchedSince.store(SteadyClock::now().time_since_epoch().count());
    }

    // Owner: waits until `periods` more periods have ended (a moment at
    // most; not for a lost or frozen server).
    void WaitPeriods(uint64_t periods) {
        const auto deadline = SteadyClock::now() + kDrainWait;
        const uint64_t seen = cycles.load(std::memory_order_acquire);
        while (cycles.load(std::memory_order_acquire) < seen + periods && !serverLost.load() &&
               SteadyClock::now() < deadline) {
            WatchServer();
            std::this_thread::sleep_for(kFullRetry);
        }
    }

    // Owner: waits until the output's queue has run out and the periods that
    // carry its last message have passed.
    void Drain(OutSide& o) {
        const auto deadline = SteadyClock::now() + kDrainWait;
        auto pending = [&] { return jack_ringbuffer_read_space(o.queue) > 0; };
        while (pending() && !serverLost.load() && SteadyClock::now() < deadline) {
            WatchServer();
            std::this_thread::sleep_for(kFullRetry);
        }
        const uint64_t seen = cycles.load(std::memory_order_acquire);
        while (cycles.load(std::memory_order_acquire) < seen + kDrainPeriods &&
               !serverLost.load() && SteadyClock::now() < deadline) {
            WatchServer();
            std::this_thread::sleep_for(kFullRetry);
        }
    }
};

JackPorts::JackPorts(std::string_view clientName, InputQueue& input)
    : impl_(std::make_shared<Impl>(clientName, input)) {
    impl_->StartWorker(impl_);
}

JackPorts::~JackPorts() {
    CloseInput(InPort::In);
    CloseInput(InPort::Synth);
    CloseOutput(OutPort::A);
    CloseOutput(OutPort::B);
    impl_->EndWorker();
}

int JackPorts::ListDevices(std::vector<std::string>& inputs, std::vector<std::string>& outputs) {
    inputs.clear();
    outputs.clear();
    Impl& s = *impl_;
    // The lists are filled on the worker and handed over only when it
    // answered in time.
    auto found = std::make_shared<std::pair<std::vector<std::string>, std::vector<std::string>>>();
    const int code = s.Run([&s, found] { return s.ListDevices(found->first, found->second); });
    if (code != kMidiOk) return code;
    inputs = std::move(found->first);
    outputs = std::move(found->second);
    return kMidiOk;
}

int JackPorts::UnknownDeviceCode() const {
    return MIDIERR_BAD_DEVICE_ID;
}

int JackPorts::OpenInput(InPort port, const std::string& device) {
    CloseInput(port);
    Impl& s = *impl_;
    return s.Run([&s, port, device] {
        return s.OpenLink(Impl::InLink(port), device, [&s, port] { s.InOpen(port).store(true); });
    });
}

int JackPorts::OpenOutput(OutPort port, const std::string& device) {
    CloseOutput(port);
    Impl& s = *impl_;
    OutSide& o = s.Out(port);
    return s.Run([&s, &o, port, device] {
        return s.OpenLink(Impl::OutLink(port), device, [&o] {
            o.delivered.store(0);
            o.undelivered.store(0);
            for (auto& word : o.thruNotes) word.store(0);
            o.open.store(true, std::memory_order_release);
            o.thruOpen.store(true, std::memory_order_release);
        });
    });
}

int JackPorts::CloseInput(InPort port) {
    Impl& s = *impl_;
    s.InOpen(port).store(false);
    // After a loss the worker forgets everything on its own.
    if (s.serverLost.load()) return kMidiOk;
    s.Run([&s, port] {
        s.ForgetLink(Impl::InLink(port));
        s.ReleaseIfUnused();
        return kMidiOk;
    });
    return kMidiOk; // a lost server is told once, as a loss
}

int JackPorts::CloseOutput(OutPort port) {
    Impl& s = *impl_;
    OutSide& o = s.Out(port);
    if (o.open.load()) s.Drain(o);
    o.open.store(false);
    if (s.serverLost.load()) return kMidiOk;
    s.Run([&s, port] {
        s.ForgetLink(Impl::OutLink(port));
        s.ReleaseIfUnused();
        return kMidiOk;
    });
    return kMidiOk;
}

bool JackPorts::IsInputOpen(InPort port) const {
    return impl_->inOpen[static_cast<std::size_t>(port)].load();
}

bool JackPorts::IsOutputOpen(OutPort port) const {
    return impl_->Out(port).open.load();
}

SendAttempt JackPorts::TrySend(OutPort port, std::span<const uint8_t> message) {
    return Queue(port, message, std::nullopt);
}

SendAttempt JackPorts::TrySendAt(OutPort port, std::span<const uint8_t> message,
                                 uint64_t dueMicros) {
    return Queue(port, message, dueMicros);
}

SendAttempt JackPorts::Queue(OutPort port, std::span<const uint8_t> message,
                             std::optional<uint64_t> dueMicros) {
    if (message.size() > kMaxJackMessage) return {SendAttempt::Kind::Failed, MIDIERR_NO_MEMORY};
    Impl& s = *impl_;
    OutSide& o = s.Out(port);
    s.WatchServer();
    if (!o.open.load()) return {SendAttempt::Kind::Closed, kMidiOk};
    if (jack_ringbuffer_write_space(o.queue) < sizeof(Stamp) + message.size())
        return {SendAttempt::Kind::Full, kMidiOk};
    const Stamp stamp{static_cast<uint32_t>(message.size()),
                      s.session.load(std::memory_order_acquire),
                      dueMicros ? OnJackClock(*dueMicros) : jack_get_time()};
    jack_ringbuffer_write(o.queue, reinterpret_cast<const char*>(&stamp), sizeof stamp);
    jack_ringbuffer_write(o.queue, reinterpret_cast<const char*>(message.data()), message.size());
    return {};
}

void JackPorts::SetThru(bool on, int currentChannel) {
    const auto channel = static_cast<uint32_t>(
        currentChannel >= 0 && currentChannel < static_cast<int>(kThruChannel) ? currentChannel
                                                                               : kThruChannel);
    impl_->thru.store((on ? kThruOn : 0) | channel, std::memory_order_release);
}

void JackPorts::EndThru(OutPort port, SoundingNotes& into) {
    Impl& s = *impl_;
    OutSide& o = s.Out(port);
    o.thruOpen.store(false, std::memory_order_release);
    // A period under way may still pass a note on: it ends first.
    if (o.open.load()) s.WaitPeriods(1);
    for (std::size_t w = 0; w < o.thruNotes.size(); ++w) {
        uint64_t bits = o.thruNotes[w].exchange(0);
        for (std::size_t b = 0; bits != 0; ++b, bits >>= 1) {
            if ((bits & 1) == 0) continue;
            const std::size_t bit = w * 64 + b;
            into.Track(static_cast<uint8_t>(0x90 | (bit / 128)), static_cast<uint8_t>(bit % 128),
                       1);
        }
    }
}

OutputTraffic JackPorts::Traffic(OutPort port) const {
    const OutSide& o = impl_->Out(port);
    return {o.delivered.load(), o.undelivered.load()};
}

BackendEvents JackPorts::TakeEvents() {
    BackendEvents events;
    events.serverLost = impl_->lostToReport.exchange(false);
    events.inputOverflow = impl_->inputOverflow.exchange(false);
    std::lock_guard lock(impl_->noticeMutex);
    events.notices = std::exchange(impl_->notices, {});
    return events;
}

void JackPorts::SetNoticeWakeUp(std::function<void()> wake) {
    std::lock_guard lock(impl_->noticeMutex);
    impl_->noticeWake = std::move(wake);
}

} // namespace ondrix::platform
