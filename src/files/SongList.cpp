// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SongList.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace ondrix {

// Builds a song list in time order from records and data bytes taken out of the pools. StartList
// has to come before the Adds, because without pools a request for a record or data is reported as
// an error and the event is dropped. An Add takes its storage, fills in the record and passes it
// to Insert. Insert either sorts it in at once or, while a batch is open, appends it to a pending
// chain, which EndBatch joins to the listed events and hands to LinkSorted.
SongList::SongList(MidiFileErrorSink& errors) : errors_(errors) {}

void SongList::StartList(PoolLimits limits) {
    // The list pointers lead into the old pools, which the assignment below frees, so they are
    // cleared first.
    EmptyList();
    pools_ = std::make_unique<SongPools>(limits);
}

void SongList::FreePools() {
    EmptyList();
    pools_.reset();
}

KeptSong SongList::TakeList() {
    // Moving leaves pools_ null, so Adds fail until the next StartList.
    KeptSong song{head_, tail_, std::move(pools_)};
    EmptyList();
    return song;
}

// An open batch is dropped as well: its pending events are forgotten and a later EndBatch does
// nothing. The header, the track map and the error flag stay as they are.
void SongList::EmptyList() {
    head_ = nullptr;
    tail_ = nullptr;
    lastAdded_ = nullptr;
    batch_ = false;
    pendingHead_ = nullptr;
    pendingTail_ = nullptr;
}

void SongList::BeginBatch() {
    batch_ = true;
}

void SongList::EndBatch() {
    if (!batch_) return;
    batch_ = false;
    // The events listed before the batch were added first.
    SongEvent* chain = head_ != nullptr ? head_ : pendingHead_;
    // Joining nextEvent is enough, since LinkSorted follows that link alone and rewrites both.
    if (tail_ != nullptr) tail_->nextEvent = pendingHead_;
    pendingHead_ = nullptr;
    pendingTail_ = nullptr;
    lastAdded_ = nullptr;
    LinkSorted(chain);
}

namespace {

// Events per time bucket on average: few enough that sorting inside a bucket
// costs little, many enough that the bucket table stays small.
constexpr std::size_t kEventsPerBucket = 8;
// Up to this many events a bucket is sorted by insertion, in place.
constexpr std::size_t kInsertionSortMax = 24;
// How far ahead of the linking the records are fetched: the sorted order
// jumps between the tracks' records, so each one is a cache miss otherwise.
constexpr std::size_t kFetchAhead = 16;

// Strictly earlier, so that events of equal time are not moved past each other by either sort.
bool Earlier(const SongEvent* a, const SongEvent* b) {
    return a->eventTime < b->eventTime;
}

void StableSortByTime(std::span<SongEvent*> events) {
    if (events.size() <= kInsertionSortMax) {
        for (std::size_t i = 1; i < events.size(); ++i) {
            SongEvent* e = events[i];
            std::size_t j = i;
            for (; j > 0 && Earlier(e, events[j - 1]); --j) events[j] = events[j - 1];
            events[j] = e;
        }
        return;
    }
    std::stable_sort(events.begin(), events.end(), Earlier);
}

} // namespace

// One pass finds the count, the time range and whether the chain is already in order. An ordered
// chain, which includes an empty one, is relinked as it stands; any other goes through the
// buckets.
void SongList::LinkSorted(SongEvent* chain) {
    std::size_t count = 0;
    uint32_t first = UINT32_MAX;
    uint32_t last = 0;
    bool ordered = true;
    uint32_t previous = 0;
    for (const SongEvent* e = chain; e != nullptr; e = e->nextEvent) {
        if (e->eventTime < previous) ordered = false;
        previous = e->eventTime;
        first = std::min(first, e->eventTime);
        last = std::max(last, e->eventTime);
        ++count;
    }
    head_ = nullptr;
    tail_ = nullptr;
    auto link = [this](SongEvent* e) {
        e->prevEvent = tail_;
        e->nextEvent = nullptr;
        if (tail_ != nullptr) {
            tail_->nextEvent = e;
        } else {
            head_ = e;
        }
        tail_ = e;
    };
    if (ordered) {
        for (SongEvent* e = chain; e != nullptr;) {
            // Read before link() clears it.
            SongEvent* next = e->nextEvent;
            link(e);
            e = next;
        }
        return;
    }

    // A counting sort on buckets of 2^shift ticks, which keeps the order of
    // adding within each bucket; then each bucket is sorted stably by time.
    const std::size_t wanted = std::max<std::size_t>(count / kEventsPerBucket, 1);
    // 64-bit, so that a shift by all 32 bits of a time is defined.
    const uint64_t range = uint64_t{last} - first;
    // Widens the buckets until at most `wanted` are needed. With 80 events over a range of 1000
    // ticks, wanted is 10; 1000 >> 6 is 15, 1000 >> 7 is 7, so shift ends at 7 with 8 buckets.
    int shift = 0;
    while ((range >> shift) >= wanted) ++shift;
    const std::size_t buckets = static_cast<std::size_t>(range >> shift) + 1;
    auto bucketOf = [first, shift](const SongEvent* e) {
        // `first` is the smallest time, so the subtraction cannot wrap.
        return static_cast<std::size_t>(uint64_t{e->eventTime - first} >> shift);
    };
    // Counts are stored one place up, so that the running sum turns starts[b] into the first index
    // of bucket b: counts 2, 0, 3 become 0, 2, 2, 5.
    std::vector<std::size_t> starts(buckets + 1, 0);
    for (const SongEvent* e = chain; e != nullptr; e = e->nextEvent) ++starts[bucketOf(e) + 1];
    for (std::size_t b = 0; b < buckets; ++b) starts[b + 1] += starts[b];
    std::vector<SongEvent*> order(count);
    {
        // A copy is advanced while placing, because `starts` is still needed for the bucket bounds
        // below.
        std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
        for (SongEvent* e = chain; e != nullptr; e = e->nextEvent) order[next[bucketOf(e)]++] = e;
    }
    // From here on `order` holds the events, so link() may overwrite the chain's own links.
    for (std::size_t b = 0; b < buckets; ++b) {
        const std::size_t begin = starts[b];
        const std::size_t end = starts[b + 1];
        for (std::size_t i = begin; i < end && i + kFetchAhead < count; ++i)
            __builtin_prefetch(order[i + kFetchAhead], 1);
        const std::span<SongEvent*> bucket(order.data() + begin, end - begin);
        StableSortByTime(bucket);
        for (SongEvent* e : bucket) link(e);
    }
}

// The record stays in its pool. A caller walking the list must read nextEvent before this call,
// which clears it.
void SongList::Unlink(SongEvent& event) {
    if (event.prevEvent != nullptr) {
        event.prevEvent->nextEvent = event.nextEvent;
    } else {
        head_ = event.nextEvent;
    }
    if (event.nextEvent != nullptr) {
        event.nextEvent->prevEvent = event.prevEvent;
    } else {
        tail_ = event.prevEvent;
    }
    event.nextEvent = nullptr;
    event.prevEvent = nullptr;
    // A search must never start from a record that is no longer listed.
    if (lastAdded_ == &event) lastAdded_ = nullptr;
}

// lastAdded_ may stay as it is: it is still listed, and it serves just as a starting point for a
// search.
void SongList::AppendChain(SongEvent* first, SongEvent* last) {
    if (first == nullptr || last == nullptr) return;
    first->prevEvent = tail_;
    last->nextEvent = nullptr;
    if (tail_ != nullptr) {
        tail_->nextEvent = first;
    } else {
        head_ = first;
    }
    tail_ = last;
}

void SongList::ReportMidiFileError(std::string_view message) {
    midiFileError_ = true;
    errors_.ShowMidiFileError(message);
}

SongEvent* SongList::TakeRecord() {
    SongEvent* record = pools_ ? pools_->TakeRecord() : nullptr;
    if (record == nullptr) ReportMidiFileError(kInsufficientEventMemory);
    return record;
}

// A length above the limit is refused before it reaches the pool, so it does not count against the
// byte bound.
uint8_t* SongList::TakeData(std::size_t length) {
    // The length must fit the low 24 bits of the event word.
    uint8_t* data = pools_ && length <= SONG_WORD_VALUE_MAX ? pools_->TakeData(length) : nullptr;
    if (data == nullptr) ReportMidiFileError(kInsufficientDataMemory);
    return data;
}

void SongList::Insert(SongEvent& event) {
    if (batch_) {
        event.nextEvent = nullptr;
        event.prevEvent = pendingTail_;
        if (pendingTail_ != nullptr) {
            pendingTail_->nextEvent = &event;
        } else {
            pendingHead_ = &event;
        }
        pendingTail_ = &event;
        return;
    }
    const uint32_t t = event.eventTime;
    SongEvent* before = nullptr; // the event the new one goes in front of; null: at the tail
    // Equal to the tail's time also means behind it, which keeps the order of adding.
    if (tail_ == nullptr || t >= tail_->eventTime) {
        before = nullptr;
    } else if (t < head_->eventTime) {
        before = head_;
    } else {
        // Events mostly arrive in time order within a track, so the search
        // starts from the last one added when that is not later than t.
        SongEvent* from = lastAdded_ != nullptr && lastAdded_->eventTime <= t ? lastAdded_ : head_;
        // Nothing ahead of `from` can be later than t, so skipping it is harmless. The walk passes
        // equal times: with 0, 10, 10, 20 listed, a new 10 goes in front of 20.
        before = from;
        while (before != nullptr && before->eventTime <= t) before = before->nextEvent;
    }

    if (before == nullptr) {
        event.prevEvent = tail_;
        event.nextEvent = nullptr;
        if (tail_ != nullptr) {
            tail_->nextEvent = &event;
        } else {
            head_ = &event;
        }
        tail_ = &event;
    } else {
        event.nextEvent = before;
        // Taken before before->prevEvent is redirected to the new event below.
        event.prevEvent = before->prevEvent;
        if (before->prevEvent != nullptr) {
            before->prevEvent->nextEvent = &event;
        } else {
            head_ = &event;
        }
        before->prevEvent = &event;
    }
    lastAdded_ = &event;
}

void SongList::AddChannelEvent(uint32_t time, uint32_t delta, uint8_t status, uint8_t data1,
                               uint8_t data2, uint8_t track) {
    // Set ahead of the range check and the record request, so the map changes even when no event
    // is added. The mask reaches entries 0 to 15 of the map.
    channelTrackMap[status & 0x0F] = track;
    if (status < 0x80 || status > 0xEF) return;
    SongEvent* event = TakeRecord();
    if (event == nullptr) return;
    event->deltaTicks = delta;
    // Status in the low byte, then the data bytes: 0x90, 60, 100 gives 0x00643C90.
    event->eventWord = static_cast<uint32_t>(status) | static_cast<uint32_t>(data1) << 8 |
                       static_cast<uint32_t>(data2) << 16;
    event->eventKind = SONG_KIND_CHANNEL;
    event->eventStatus = static_cast<uint8_t>(status & 0xF0);
    event->eventChannel = static_cast<uint8_t>(status & 0x0F);
    event->eventTrack = track;
    event->eventTime = time;
    Insert(*event);
}

void SongList::AddMetaEvent(uint32_t time, uint32_t delta, uint8_t type,
                            std::span<const uint8_t> bytes, uint8_t track) {
    if (type == SONG_META_END_OF_TRACK) return;
    if (type != SONG_META_TEMPO) {
        AddDataEvent(time, delta, SONG_KIND_META, type, bytes, track);
        return;
    }
    if (bytes.size() < 3) return;
    SongEvent* event = TakeRecord();
    if (event == nullptr) return;
    event->deltaTicks = delta;
    // The three tempo bytes, most significant first, fill the low 24 bits: 07 A1 20 gives
    // 0x07A120, or 500000 microseconds per quarter note.
    event->eventWord = static_cast<uint32_t>(SONG_WORD_TEMPO) << 24 |
                       static_cast<uint32_t>(bytes[0]) << 16 |
                       static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
    event->eventKind = SONG_KIND_META;
    event->eventStatus = SONG_META_TEMPO;
    event->eventTrack = track;
    event->eventTime = time;
    Insert(*event);
}

void SongList::AddSysExEvent(uint32_t time, uint32_t delta, std::span<const uint8_t> bytes,
                             uint8_t track) {
    AddDataEvent(time, delta, SONG_KIND_SYSEX, SONG_STATUS_SYSEX, bytes, track);
}

// Takes the data run before the record; if either is refused, nothing is listed. The low 24 bits
// of the event word hold the length, which TakeData has checked, so it cannot spill into the tag
// above.
void SongList::AddDataEvent(uint32_t time, uint32_t delta, uint8_t kind, uint8_t status,
                            std::span<const uint8_t> bytes, uint8_t track) {
    uint8_t* data = TakeData(bytes.size());
    if (data == nullptr) return;
    SongEvent* event = TakeRecord();
    if (event == nullptr) return;
    // An empty span may have a null pointer, which memcpy must not be given. The event is still
    // added, with length 0.
    if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
    event->deltaTicks = delta;
    event->eventWord =
        static_cast<uint32_t>(SONG_WORD_DATA) << 24 | static_cast<uint32_t>(bytes.size());
    event->eventData = data;
    event->eventKind = kind;
    event->eventStatus = status;
    event->eventTrack = track;
    event->eventTime = time;
    Insert(*event);
}

} // namespace ondrix
