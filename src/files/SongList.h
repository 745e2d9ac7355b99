// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The in-memory song: a doubly linked list of song events in ascending order
// of absolute time, the pools its records live in, the header values of the
// Standard MIDI File it came from or will become, the channel-to-track map,
// the song kept by the last merge, and the error flag of the MIDI-file code.
//
// Everything MIDI-file related goes through one SongList: the reader fills it
// from a file, the merge takes setup events out of it and keeps the rest, the
// export builds a new list and the writer turns it into a file.
//
// Typical use:
//     SongList list(errorSink);
//     list.StartList(MergePoolLimits(image.size()));   // or ExportPoolLimits()
//     list.AddChannelEvent(time, delta, 0x90, 60, 100, track);
//     ...
//     for (SongEvent* e = list.Head(); e; e = e->nextEvent) ...
//
// Errors ("Insufficient Event Memory", ...) go to the sink and set the flag
// MidiFileError(); the reader and the writer clear it when they start and stop
// at their next check of it.

#include "files/MidiFileErrors.h"
#include "files/SongPools.h"
#include "playiface/SongEvent.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace ondrix {

using ::SongEvent;

// The header values of a Standard MIDI File. Defaults are the editor's
// settings before the configuration is read: format 1, 480 ticks per quarter.
struct SmfHeader {
    uint16_t smfFormat = 1;  // 0 or 1
    uint16_t trackCount = 0; // tracks announced (reader) or to write (writer)
    uint16_t division = 480; // ticks per quarter note
};

// Track used for each MIDI channel 0-31 (16 per output port); kNoTrack = none.
inline constexpr std::size_t kTrackMapChannels = 32;
inline constexpr uint8_t kNoTrack = 0xFF;
using ChannelTrackMap = std::array<uint8_t, kTrackMapChannels>;

constexpr ChannelTrackMap EmptyChannelTrackMap() {
    ChannelTrackMap map{};
    map.fill(kNoTrack);
    return map;
}

// A song taken over from the working list, with the pools its records live
// in. The records stay valid, in place, as long as `pools` lives.
struct KeptSong {
    SongEvent* head = nullptr;
    SongEvent* tail = nullptr;
    std::unique_ptr<SongPools> pools;

    bool Empty() const { return head == nullptr; }
};

class SongList {
  public:
    explicit SongList(MidiFileErrorSink& errors);

    SongList(const SongList&) = delete;
    SongList& operator=(const SongList&) = delete;

    // --- Owner operations -------------------------------------------------
    // New pools with these limits and an empty list. The previous pools (and
    // every record of the working list) are freed.
    void StartList(PoolLimits limits);
    // Frees the pools and empties the list.
    void FreePools();
    // Hands the list and its pools over (the merge keeps them as the song);
    // the working list is then empty and has no pools.
    KeptSong TakeList();
    // Forgets the list (head and tail null). Records already taken stay taken.
    void EmptyList();
    bool HasPools() const { return pools_ != nullptr; }
    // The pools themselves (null without), for a reader that may take back
    // what it added (SongPools::Position / Rewind).
    SongPools* Pools() { return pools_.get(); }

    // --- The list -----------------------------------------------------------
    SongEvent* Head() const { return head_; }
    SongEvent* Tail() const { return tail_; }
    bool Empty() const { return head_ == nullptr; }

    // Takes an event of the list out of it; its neighbours are joined.
    void Unlink(SongEvent& event);
    // Links the chain first..last (already linked among itself, ordered, with
    // times not before the tail's) behind the tail. The chain's records stay
    // where they are; the caller keeps their pools alive while listed.
    void AppendChain(SongEvent* first, SongEvent* last);

    // --- Adding events --------------------------------------------------------
    // Every Add sorts the event in by `time`; events of equal time keep the
    // order in which they were added. `delta` is kept for information only.
    //
    // Between BeginBatch() and EndBatch() the Adds only append to a pending
    // chain, and EndBatch() sorts that chain into the list in time linear in
    // the number of events: the resulting order is exactly the one the Adds
    // would have given one by one (by time; at equal times, the events that
    // were listed before the batch first, then the order of adding). The
    // reader uses it, so that a file of many tracks costs no more than one of
    // few. Nothing but Adds may touch the list while a batch is open.
    void BeginBatch();
    void EndBatch();

    // Sets the track of channel status & 0x0F in channelTrackMap; then, for a
    // status 0x80-0xEF, adds the message. Pass 0 as data2 for one-byte messages.
    void AddChannelEvent(uint32_t time, uint32_t delta, uint8_t status, uint8_t data1,
                         uint8_t data2, uint8_t track);
    // End of track (0x2F) is dropped. A tempo (0x51) is packed from its first
    // three bytes; one of fewer bytes carries no tempo and is dropped too.
    // Any other type keeps a copy of `bytes`.
    void AddMetaEvent(uint32_t time, uint32_t delta, uint8_t type, std::span<const uint8_t> bytes,
                      uint8_t track);
    // `bytes` are those after 0xF0, ending with 0xF7; they are copied.
    void AddSysExEvent(uint32_t time, uint32_t delta, std::span<const uint8_t> bytes,
                       uint8_t track);

    // --- Errors -----------------------------------------------------------------
    void ReportMidiFileError(std::string_view message);
    bool MidiFileError() const { return midiFileError_; }
    void ClearMidiFileError() { midiFileError_ = false; }

    // --- Shared state -------------------------------------------------------
    SmfHeader header;
    ChannelTrackMap channelTrackMap = EmptyChannelTrackMap();
    KeptSong keptSong; // the song kept by the last merge

  private:
    // A record or a data run from the pools; null after reporting when the
    // pool is used up (or there are no pools).
    SongEvent* TakeRecord();
    uint8_t* TakeData(std::size_t length);
    void Insert(SongEvent& event);
    // Links `chain` (records joined through nextEvent, in the order of adding)
    // as the whole list, stably sorted by time.
    void LinkSorted(SongEvent* chain);
    void AddDataEvent(uint32_t time, uint32_t delta, uint8_t kind, uint8_t status,
                      std::span<const uint8_t> bytes, uint8_t track);

    MidiFileErrorSink& errors_;
    std::unique_ptr<SongPools> pools_;
    SongEvent* head_ = nullptr;
    SongEvent* tail_ = nullptr;
    SongEvent* lastAdded_ = nullptr; // where a search for the next place may start
    bool batch_ = false;              // Adds go to the pending chain
    SongEvent* pendingHead_ = nullptr; // the batch's events, joined through nextEvent
    SongEvent* pendingTail_ = nullptr;
    bool midiFileError_ = false;
};

} // namespace ondrix
