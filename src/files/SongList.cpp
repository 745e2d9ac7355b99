#include "files/SongList.h"

#include <cstring>
#include <utility>

namespace ondrix {

SongList::SongList(MidiFileErrorSink& errors) : errors_(errors) {}

void SongList::StartList(PoolLimits limits) {
    EmptyList();
    pools_ = std::make_unique<SongPools>(limits);
}

void SongList::FreePools() {
    EmptyList();
    pools_.reset();
}

KeptSong SongList::TakeList() {
    KeptSong song{head_, tail_, std::move(pools_)};
    EmptyList();
    return song;
}

void SongList::EmptyList() {
    head_ = nullptr;
    tail_ = nullptr;
    lastAdded_ = nullptr;
}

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

uint8_t* SongList::TakeData(std::size_t length) {
    // The length must fit the low 24 bits of the event word.
    uint8_t* data = pools_ && length <= SONG_WORD_VALUE_MAX ? pools_->TakeData(length) : nullptr;
    if (data == nullptr) ReportMidiFileError(kInsufficientDataMemory);
    return data;
}

void SongList::Insert(SongEvent& event) {
    const uint32_t t = event.eventTime;
    SongEvent* before = nullptr; // the event the new one goes in front of; null: at the tail
    if (tail_ == nullptr || t >= tail_->eventTime) {
        before = nullptr;
    } else if (t < head_->eventTime) {
        before = head_;
    } else {
        // Events mostly arrive in time order within a track, so the search
        // starts from the last one added when that is not later than t.
        SongEvent* from = lastAdded_ != nullptr && lastAdded_->eventTime <= t ? lastAdded_ : head_;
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
    channelTrackMap[status & 0x0F] = track;
    if (status < 0x80 || status > 0xEF) return;
    SongEvent* event = TakeRecord();
    if (event == nullptr) return;
    event->deltaTicks = delta;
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

void SongList::AddDataEvent(uint32_t time, uint32_t delta, uint8_t kind, uint8_t status,
                            std::span<const uint8_t> bytes, uint8_t track) {
    uint8_t* data = TakeData(bytes.size());
    if (data == nullptr) return;
    SongEvent* event = TakeRecord();
    if (event == nullptr) return;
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
