// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for the song list, reader and writer tests: an error sink that
// records, the MIDI file commands' state, a file read back, a plain view of a
// list's events, and a check of its links.

#include "files/MidiFileContext.h"
#include "files/MidiFileErrors.h"
#include "files/MidiFileReader.h"
#include "files/SongList.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace ondrix::test {

using Bytes = std::vector<uint8_t>;

class RecordingSink final : public MidiFileErrorSink {
  public:
    void ShowMidiFileError(std::string_view message) override { messages.emplace_back(message); }
    std::vector<std::string> messages;
};

// What the MIDI file commands work on, with a sink that records the list's
// errors.
struct MidiFileState {
    RecordingSink fileErrors;
    SongList list{fileErrors};
    MidiFileSettings settings;
    KeptSongHeaders kept;
    MidiFileContext Files() { return {list, settings, kept}; }
};

// A file read into a list of its own with the merge's pools for its size
// (or the pools given).
struct ReadRun {
    RecordingSink sink;
    SongList list{sink};
    double tempo = 97.5;
    bool ok = false;

    explicit ReadRun(std::span<const uint8_t> image, PoolLimits limits) {
        list.StartList(limits);
        ok = ReadMidiFile(list, image, tempo);
    }
    explicit ReadRun(std::span<const uint8_t> image)
        : ReadRun(image, MergePoolLimits(image.size())) {}
};

// Concatenation of literal pieces.
inline Bytes Cat(std::initializer_list<std::span<const uint8_t>> pieces) {
    Bytes out;
    for (auto piece : pieces) out.insert(out.end(), piece.begin(), piece.end());
    return out;
}

// What a record says, without its links.
struct EventView {
    uint32_t time = 0;
    uint8_t track = 0;
    uint8_t kind = 0;
    uint8_t status = 0;
    uint8_t channel = 0;
    uint32_t word = 0;
    Bytes data;

    friend bool operator==(const EventView&, const EventView&) = default;
};

inline void PrintTo(const EventView& e, std::ostream* os) {
    *os << "{t=" << e.time << " trk=" << int{e.track} << " kind=" << int{e.kind} << " st=0x"
        << std::hex << int{e.status} << " ch=" << std::dec << int{e.channel} << " word=0x"
        << std::hex << e.word << std::dec << " data=" << e.data.size() << "B}";
}

inline EventView View(const SongEvent& e) {
    EventView v{e.eventTime,    e.eventTrack, e.eventKind, e.eventStatus,
                e.eventChannel, e.eventWord,  {}};
    if (SongWordTag(e.eventWord) == SONG_WORD_DATA && e.eventData != nullptr) {
        v.data.assign(e.eventData, e.eventData + SongWordValue(e.eventWord));
    }
    return v;
}

inline std::vector<EventView> Events(const SongEvent* head) {
    std::vector<EventView> out;
    for (const SongEvent* e = head; e != nullptr; e = e->nextEvent) out.push_back(View(*e));
    return out;
}

inline std::vector<EventView> Events(const SongList& list) {
    return Events(list.Head());
}

// The forward and backward walks visit the same records, the ends are null
// where they must be, and the times never fall.
inline bool LinksConsistent(const SongList& list) {
    std::vector<const SongEvent*> forward;
    for (const SongEvent* e = list.Head(); e != nullptr; e = e->nextEvent) {
        if (!forward.empty() &&
            (e->prevEvent != forward.back() || e->eventTime < forward.back()->eventTime)) {
            return false;
        }
        forward.push_back(e);
        if (forward.size() > 10'000'000) return false; // a cycle
    }
    if (forward.empty()) return list.Tail() == nullptr;
    if (forward.front()->prevEvent != nullptr || forward.back() != list.Tail()) return false;
    std::size_t i = forward.size();
    for (const SongEvent* e = list.Tail(); e != nullptr; e = e->prevEvent) {
        if (i == 0 || forward[--i] != e) return false;
    }
    return i == 0;
}

} // namespace ondrix::test
