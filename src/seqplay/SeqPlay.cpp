// SPDX-License-Identifier: GPL-3.0-or-later
// The playback engine behind the library's three entry points.
//
// One set of playback state serves the process. It is written by the arming
// call on the editor's thread before `armed` is published, and afterwards only
// by the timer callback until its clean-up clears `armed` again; `playing`
// and `owner` are the only fields both sides touch at the same time.

#include "seqplay/SeqPlay.h"

#include "playiface/MmTimer.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <time.h>

namespace {

constexpr uint64_t kCallMicros = 5000;   // one timer period
constexpr uint64_t kLeadMicros = 200000; // the first event is due this long after arming
constexpr unsigned int kResolutionMs = 1;
// How far ahead messages go to a port that holds them until due: a call
// that is this late still finds them on their way.
constexpr uint64_t kAheadMicros = 2 * kCallMicros;
// How many calls one System Exclusive event may hold up the song, waiting for
// the port to take it or to report it sent (1 s); then it is dropped.
constexpr uint32_t kLongMessageCalls = 200;
// How long unloading waits for a running callback to return.
constexpr unsigned int kUnloadWaitMs = 5000;

constexpr unsigned int kUnclaimed = 0; // armed, no timer has called yet
constexpr unsigned int kClosed = ~0u;  // unloading: no timer may claim any more
constexpr uint8_t kSysExStatus = 0xF0;

// The header and buffer of System Exclusive output: allocated when armed,
// freed at clean-up, never while playing.
struct LongMessageBlocks {
    MidiLongMessage header{};
    std::unique_ptr<uint8_t[]> buffer;
    std::size_t capacity = 0;
};

struct Player {
    MidiOutHandleVar* port = nullptr;
    SeqTickLength* tickLength = nullptr;
    uint32_t divisor = 1;
    const SongEvent* current = nullptr; // the next event to play
    uint32_t lastTime = 0;              // eventTime of the event played last
    // Microseconds since arming, 64 bits wide so that neither a song of more
    // than 71 minutes nor a long gap times a long tick wraps around.
    uint64_t due = 0;
    uint64_t elapsed = 0;
    // The monotonic time at which `elapsed` was 0, as the calls tell it: the
    // earliest (now - elapsed) seen, which is the timer's deadlines' own
    // origin whatever each call's lateness. Zero before the first call.
    uint64_t origin = 0;
    std::unique_ptr<LongMessageBlocks> blocks;
    uint32_t longCalls = 0; // calls spent so far on the current System Exclusive event
    bool longSent = false;  // the port took it; waiting for MIDI_LONG_DONE
    bool periodRequested = false;

    std::atomic<bool> playing{false};
    std::atomic<bool> armed{false}; // from arming until the clean-up is complete
    std::atomic<unsigned int> owner{kUnclaimed};
};

// Never destroyed as a static object: the unload hook, which the loader runs
// after the static destructors, still needs it.
Player& State() {
    alignas(Player) static unsigned char storage[sizeof(Player)];
    static Player* const player = ::new (static_cast<void*>(storage)) Player();
    return *player;
}

std::size_t LongestSysEx(const SongEvent* event) {
    std::size_t longest = 0;
    for (; event != nullptr; event = event->nextEvent) {
        if (event->eventKind == SONG_KIND_SYSEX) {
            longest = std::max<std::size_t>(longest, SongWordValue(event->eventWord));
        }
    }
    return longest;
}

std::unique_ptr<LongMessageBlocks> AllocateBlocks(std::size_t longest) {
    try {
        auto blocks = std::make_unique<LongMessageBlocks>();
        blocks->capacity = longest + 1; // 0xF0 and the event's bytes
        blocks->buffer = std::make_unique_for_overwrite<uint8_t[]>(blocks->capacity);
        return blocks;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void ReleaseResources(Player& p) {
    if (p.periodRequested) timeEndPeriod(kResolutionMs);
    p.periodRequested = false;
    p.blocks.reset();
    p.current = nullptr;
}

void CleanUp(Player& p, unsigned int timerId) {
    p.playing.store(false, std::memory_order_relaxed);
    timeKillEvent(timerId);
    ReleaseResources(p);
    p.armed.store(false, std::memory_order_release);
}

// Whether this timer plays: the first timer to call after arming owns the
// playback, so that a second timer can never walk the song at the same time.
bool Claim(Player& p, unsigned int timerId) {
    if (!p.armed.load(std::memory_order_acquire)) return false;
    unsigned int owner = p.owner.load(std::memory_order_acquire);
    if (owner == kUnclaimed) {
        if (p.owner.compare_exchange_strong(owner, timerId, std::memory_order_acq_rel)) return true;
    }
    return owner == timerId;
}

// The event is finished with once this returns true; false keeps it for the
// next call.
bool GiveUpLongMessage(Player& p) {
    return p.longCalls++ >= kLongMessageCalls;
}

bool PlaySysEx(Player& p, const MidiOutHandle& port, const SongEvent& event) {
    LongMessageBlocks& blocks = *p.blocks;
    if (p.longSent) {
        if ((blocks.header.flags.load(std::memory_order_acquire) & MIDI_LONG_DONE) != 0)
            return true;
        return GiveUpLongMessage(p);
    }
    const uint32_t n = SongWordValue(event.eventWord);
    if (n + std::size_t{1} > blocks.capacity || (n > 0 && event.eventData == nullptr)) return true;
    blocks.buffer[0] = kSysExStatus;
    std::copy_n(event.eventData, n, blocks.buffer.get() + 1);
    blocks.header.data = blocks.buffer.get();
    blocks.header.length = n + 1;
    blocks.header.flags.store(0, std::memory_order_relaxed);
    const int sent = port.sendLongAt != nullptr
                         ? port.sendLongAt(port.context, &blocks.header, p.origin + p.due)
                         : port.sendLong(port.context, &blocks.header);
    if (sent == MIDI_RESULT_OK) {
        if ((blocks.header.flags.load(std::memory_order_acquire) & MIDI_LONG_DONE) != 0)
            return true;
        p.longSent = true;
    }
    return GiveUpLongMessage(p);
}

void PlayMeta(Player& p, const SongEvent& event) {
    if (event.eventStatus == SONG_META_TEMPO && SongWordTag(event.eventWord) == SONG_WORD_TEMPO) {
        p.tickLength->store(SongWordValue(event.eventWord) / p.divisor, std::memory_order_relaxed);
    }
}

uint64_t MonotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

void TrackOrigin(Player& p) {
    const uint64_t now = MonotonicMicros();
    const uint64_t origin = now > p.elapsed ? now - p.elapsed : 0;
    if (p.origin == 0 || origin < p.origin) p.origin = origin;
}

int SendChannel(const Player& p, const MidiOutHandle& port, uint32_t message) {
    if (port.sendShortAt == nullptr) return port.sendShort(port.context, message);
    return port.sendShortAt(port.context, message, p.origin + p.due);
}

bool PlayEvent(Player& p, const MidiOutHandle& port, const SongEvent& event) {
    switch (event.eventKind) {
    case SONG_KIND_CHANNEL:
        return SendChannel(p, port, SongWordValue(event.eventWord)) != MIDI_RESULT_NOT_READY;
    case SONG_KIND_META:
        PlayMeta(p, event);
        return true;
    case SONG_KIND_SYSEX:
        return PlaySysEx(p, port, event);
    default:
        return true;
    }
}

void Advance(Player& p) {
    p.lastTime = p.current->eventTime;
    p.current = p.current->nextEvent;
    p.longCalls = 0;
    p.longSent = false;
    if (p.current == nullptr) return;
    const uint32_t time = p.current->eventTime;
    const uint64_t gap = time > p.lastTime ? time - p.lastTime : 0;
    p.due += gap * p.tickLength->load(std::memory_order_relaxed);
}

// Whether the current event is to be played by this call: when it has
// fallen due, or, on a port that holds messages until due, one that falls
// due within the lead: a channel message, a tempo change (which only sets
// the gaps after it), and System Exclusive where the port holds that too.
// An event that waits for its moment holds back those behind it.
bool InReach(const Player& p, const MidiOutHandle& port) {
    if (p.elapsed >= p.due) return true;
    if (p.elapsed + kAheadMicros < p.due || port.sendShortAt == nullptr) return false;
    return p.current->eventKind != SONG_KIND_SYSEX || port.sendLongAt != nullptr;
}

void PlayDueEvents(Player& p, const MidiOutHandle& port) {
    while (p.current != nullptr && InReach(p, port) && p.playing.load(std::memory_order_relaxed)) {
        if (!PlayEvent(p, port, *p.current)) return; // the same event on the next call
        Advance(p);
    }
}

// The library's unload hook. The editor stops playback before unloading; if
// it has not, the timer is stopped here, so that it never calls into a
// library that is gone.
__attribute__((destructor)) void UnloadSeqPlay() {
    Player& p = State();
    if (!p.armed.load(std::memory_order_acquire)) return;
    p.playing.store(false, std::memory_order_release);
    unsigned int owner = kUnclaimed;
    if (!p.owner.compare_exchange_strong(owner, kClosed, std::memory_order_acq_rel)) {
        timeKillEvent(owner);
        timeWaitEventEnd(owner, kUnloadWaitMs);
        if (!p.armed.load(std::memory_order_acquire)) return; // it cleaned up itself
    }
    ReleaseResources(p);
    p.armed.store(false, std::memory_order_release);
}

} // namespace

extern "C" {

SEQPLAY_API int _InitSeqPlay(MidiOutHandleVar* port, SeqTickLength* tickLength,
                             const uint32_t* division, const SongEvent* firstEvent) {
    Player& p = State();
    if (p.armed.load(std::memory_order_acquire)) return SEQPLAY_BUSY;
    if (port == nullptr || tickLength == nullptr || division == nullptr || *division == 0) {
        return SEQPLAY_BAD_ARGUMENT;
    }
    std::unique_ptr<LongMessageBlocks> blocks = AllocateBlocks(LongestSysEx(firstEvent));
    if (!blocks) return SEQPLAY_NO_MEMORY;

    p.port = port;
    p.tickLength = tickLength;
    p.divisor = *division;
    p.current = firstEvent;
    p.lastTime = firstEvent != nullptr ? firstEvent->eventTime : 0;
    p.due = kLeadMicros;
    p.elapsed = 0;
    p.origin = 0;
    p.blocks = std::move(blocks);
    p.longCalls = 0;
    p.longSent = false;
    p.periodRequested = timeBeginPeriod(kResolutionMs) == TIMERR_NOERROR;
    p.owner.store(kUnclaimed, std::memory_order_relaxed);
    p.playing.store(true, std::memory_order_relaxed);
    p.armed.store(true, std::memory_order_release);
    return SEQPLAY_OK;
}

SEQPLAY_API void PLAYEVENT(unsigned int timerId, unsigned int /*message*/, uintptr_t /*user*/,
                           uintptr_t /*param1*/, uintptr_t /*param2*/) {
    Player& p = State();
    if (!Claim(p, timerId)) {
        timeKillEvent(timerId);
        return;
    }
    const MidiOutHandle* port = p.port->load(std::memory_order_acquire);
    if (p.current == nullptr || port == nullptr || !p.playing.load(std::memory_order_acquire)) {
        CleanUp(p, timerId);
        return;
    }
    p.elapsed += kCallMicros;
    TrackOrigin(p);
    PlayDueEvents(p, *port);
}

SEQPLAY_API void _StopSeqPlay(void) {
    State().playing.store(false, std::memory_order_release);
}

} // extern "C"
