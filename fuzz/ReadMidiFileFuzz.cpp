// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the MIDI file reader on arbitrary bytes.
//
// Beyond what the sanitizers catch (any read outside the input, undefined
// behaviour), every input must leave a well-formed list, and a file the
// reader accepts must survive writing and reading again unchanged. A file
// that reads is also merged into an image (MergeFuzzChecks.h).

#include "MergeFuzzChecks.h"
#include "files/MidiFileReader.h"
#include "files/MidiFileWriter.h"
#include "files/SmfOutput.h"
#include "files/SongList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using ondrix::SongEvent;

class QuietSink final : public ondrix::MidiFileErrorSink {
  public:
    void ShowMidiFileError(std::string_view) override { ++count; }
    int count = 0;
};

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

void Check(bool ok, const char* what) {
    if (!ok) Broken(what);
}

bool IsDataEvent(const SongEvent& e) {
    return SongWordTag(e.eventWord) == SONG_WORD_DATA;
}

// Links both ways, ordered times, and data that the records may be trusted with.
void CheckList(const ondrix::SongList& list, std::size_t inputSize) {
    const SongEvent* previous = nullptr;
    std::size_t count = 0;
    for (const SongEvent* e = list.Head(); e != nullptr; e = e->nextEvent) {
        Check(e->prevEvent == previous, "back link");
        Check(previous == nullptr || previous->eventTime <= e->eventTime, "time order");
        Check(e->eventKind <= SONG_KIND_SYSEX, "kind");
        if (e->eventKind == SONG_KIND_CHANNEL) {
            Check(e->eventChannel < 16 && e->eventData == nullptr, "channel event");
        } else {
            Check(e->eventChannel == 0, "channel of a non-channel event");
        }
        if (IsDataEvent(*e)) {
            Check(e->eventData != nullptr, "data pointer");
            Check(SongWordValue(e->eventWord) <= inputSize, "data length");
        }
        if (e->eventKind == SONG_KIND_SYSEX) {
            const uint32_t n = SongWordValue(e->eventWord);
            Check(n > 0 && e->eventData[n - 1] == 0xF7, "sysex ends with F7");
        }
        previous = e;
        Check(++count <= inputSize, "more events than bytes");
    }
    Check(list.Tail() == previous, "tail");
}

struct Flat {
    uint32_t time;
    uint8_t track, kind, status, channel;
    uint32_t word;
    std::vector<uint8_t> data;
};

// An empty text event: what the writer puts in a gap too long for one delta.
bool IsGapFiller(const SongEvent& e) {
    return e.eventKind == SONG_KIND_META && e.eventStatus == 0x01 && SongWordValue(e.eventWord) == 0;
}

// The events from the head's time on, without empty text events (the writer
// adds them to carry long gaps, so they are left out on both sides).
std::vector<Flat> Flatten(const ondrix::SongList& list) {
    std::vector<Flat> out;
    const uint32_t start = list.Head() != nullptr ? list.Head()->eventTime : 0;
    for (const SongEvent* e = list.Head(); e != nullptr; e = e->nextEvent) {
        if (IsGapFiller(*e)) continue;
        Flat f{e->eventTime - start,
               e->eventTrack,
               e->eventKind,
               e->eventStatus,
               e->eventChannel,
               e->eventWord,
               {}};
        if (IsDataEvent(*e))
            f.data.assign(e->eventData, e->eventData + SongWordValue(e->eventWord));
        out.push_back(std::move(f));
    }
    return out;
}

bool Same(const std::vector<Flat>& a, const std::vector<Flat>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Flat& x = a[i];
        const Flat& y = b[i];
        if (x.time != y.time || x.track != y.track || x.kind != y.kind || x.status != y.status ||
            x.channel != y.channel || x.word != y.word || x.data != y.data) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    QuietSink sink;
    ondrix::SongList list(sink);
    list.StartList(ondrix::MergePoolLimits(size));
    double tempo = 0;
    const bool ok = ondrix::ReadMidiFile(list, {data, size}, tempo);
    Check(ok == (sink.count == 0), "result and messages agree");
    Check(sink.count <= 1, "one message at most");
    Check(tempo == ondrix::kDefaultTempo, "tempo reset");
    CheckList(list, size);
    if (ok) ondrix::fuzz::CheckMerge(data, size);

    // Round trip. Track numbers are 8 bits, so only files of up to 256
    // tracks keep theirs; the writer is given format 1 so that every track
    // stays apart whatever format the file claimed.
    if (!ok || list.header.trackCount > 256) return 0;
    std::vector<Flat> before = Flatten(list);
    // The writer leaves out tracks without events, so the tracks that remain
    // come back numbered 0, 1, 2, ... in their order.
    std::array<int, 256> renumbered{};
    renumbered.fill(-1);
    for (const Flat& f : before) renumbered[f.track] = 0;
    for (int t = 0, next = 0; t < 256; ++t) {
        if (renumbered[t] == 0) renumbered[t] = next++;
    }
    for (Flat& f : before) f.track = static_cast<uint8_t>(renumbered[f.track]);
    list.header.smfFormat = 1;
    ondrix::MemoryOutput out;
    Check(ondrix::WriteMidiFile(list, out), "writing what was read");
    // An empty list is a header of 14 bytes, which the reader refuses as too
    // short to be a file; the export never writes one.
    if (before.empty()) {
        Check(out.Bytes().size() == 14, "an empty list writes a bare header");
        return 0;
    }

    QuietSink backSink;
    ondrix::SongList back(backSink);
    back.StartList(ondrix::MergePoolLimits(out.Bytes().size()));
    Check(ondrix::ReadMidiFile(back, out.Bytes(), tempo), "reading what was written");
    Check(back.header.division == list.header.division, "division");
    Check(Same(Flatten(back), before), "round trip keeps every event");
    return 0;
}
