// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileWriter.h"

#include <array>
#include <vector>

namespace ondrix {

namespace {

constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kTempoLength = 3;
constexpr uint8_t kMetaText = 0x01;
constexpr std::array<uint8_t, 4> kEndOfTrack{0x00, kMetaStatus, SONG_META_END_OF_TRACK, 0x00};

// Channel messages by status with one data byte (program change, channel
// pressure); all others carry two.
constexpr bool HasOneDataByte(uint8_t status) {
    const int high = status & 0xF0;
    return high == 0xC0 || high == 0xD0;
}

// One track's chunk data as the list is walked: the bytes so far, the time
// its next delta counts from, and the first problem, after which nothing more
// is added to it.
struct TrackBytes {
    std::vector<uint8_t> bytes;
    uint32_t reference = 0;
    bool used = false;
    std::string_view error;
};

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
    int shift = 21;
    while (shift > 0 && (value >> shift) == 0) shift -= 7;
    for (; shift > 0; shift -= 7)
        out.push_back(static_cast<uint8_t>(0x80 | ((value >> shift) & 0x7F)));
    out.push_back(static_cast<uint8_t>(value & 0x7F));
}

// A delta longer than four bytes can hold is split: empty text events
// (FF 01 00) each kMaxSmfDelta ticks after the previous one carry the time
// forward, and the event itself follows with the rest.
void PutDelta(std::vector<uint8_t>& out, uint32_t delta) {
    while (delta > kMaxSmfDelta) {
        PutVarLen(out, kMaxSmfDelta);
        out.insert(out.end(), {kMetaStatus, kMetaText, 0x00});
        delta -= kMaxSmfDelta;
    }
    PutVarLen(out, delta);
}

void PutRun(std::vector<uint8_t>& out, const uint8_t* data, uint32_t length) {
    if (length > 0) out.insert(out.end(), data, data + length);
}

// Adds one event to its track; false, with the track's error set and only the
// bytes the event got so far, when it cannot be written.
bool PutEvent(TrackBytes& track, const SongEvent& e) {
    const uint32_t value = SongWordValue(e.eventWord);
    const bool dataEvent = e.eventKind == SONG_KIND_SYSEX ||
                           (e.eventKind == SONG_KIND_META && e.eventStatus != SONG_META_TEMPO);
    if (e.eventKind > SONG_KIND_SYSEX || (dataEvent && e.eventData == nullptr && value > 0)) {
        track.error = kUnknownPacket;
        return false;
    }
    std::vector<uint8_t>& out = track.bytes;
    PutDelta(out, e.eventTime - track.reference);
    track.reference = e.eventTime;
    switch (e.eventKind) {
    case SONG_KIND_CHANNEL: {
        const auto status = static_cast<uint8_t>(e.eventStatus + e.eventChannel);
        out.push_back(status);
        if (e.eventChannel > 15) {
            track.error = kChannelAbove16;
            return false;
        }
        out.push_back(static_cast<uint8_t>(e.eventWord >> 8));
        if (!HasOneDataByte(status)) out.push_back(static_cast<uint8_t>(e.eventWord >> 16));
        break;
    }
    case SONG_KIND_META:
        out.push_back(kMetaStatus);
        out.push_back(e.eventStatus);
        if (e.eventStatus == SONG_META_TEMPO) {
            out.push_back(kTempoLength);
            PutBigEndian(out, value, 3);
        } else {
            PutVarLen(out, value);
            PutRun(out, e.eventData, value);
        }
        break;
    default:
        out.push_back(SONG_STATUS_SYSEX);
        PutVarLen(out, value);
        PutRun(out, e.eventData, value);
        break;
    }
    return true;
}

class SmfWriter {
  public:
    SmfWriter(SongList& list, SmfOutput& out) : list_(list), out_(out) {}

    bool Write() {
        std::vector<TrackBytes> tracks(list_.header.trackCount);
        Bucket(tracks);
        // The header counts the chunks written: the used tracks, up to and
        // without the first one that could not be written.
        uint16_t chunks = 0;
        for (const TrackBytes& t : tracks) {
            if (!t.error.empty()) break;
            if (t.used) ++chunks;
        }
        if (!PutHeader(chunks)) return false;
        for (TrackBytes& t : tracks) {
            if (!t.used) continue;
            if (t.error.empty())
                t.bytes.insert(t.bytes.end(), kEndOfTrack.begin(), kEndOfTrack.end());
            if (!PutChunk(t.bytes)) return false;
            if (!t.error.empty()) return Fail(t.error);
            std::vector<uint8_t>().swap(t.bytes);
        }
        return true;
    }

  private:
    bool Fail(std::string_view message) {
        list_.ReportMidiFileError(message);
        return false;
    }

    // One walk of the list: each event to the track its eventTrack x
    // smfFormat selects (format 0: every event to track 0); an index beyond
    // the header's count selects none. Deltas start from the head's time.
    void Bucket(std::vector<TrackBytes>& tracks) {
        const SongEvent* head = list_.Head();
        if (head == nullptr) return;
        for (TrackBytes& t : tracks) t.reference = head->eventTime;
        const uint32_t format = list_.header.smfFormat;
        for (const SongEvent* e = head; e != nullptr; e = e->nextEvent) {
            const uint32_t index = static_cast<uint32_t>(e->eventTrack) * format;
            if (index >= tracks.size()) continue;
            TrackBytes& track = tracks[index];
            if (!track.error.empty()) continue;
            track.used = true;
            PutEvent(track, *e);
        }
    }

    bool Put(std::span<const uint8_t> bytes) { return out_.Write(bytes) || Fail(kErrorWriting); }

    bool PutHeader(uint16_t chunks) {
        std::vector<uint8_t> h{'M', 'T', 'h', 'd'};
        PutBigEndian(h, 6, 4);
        PutBigEndian(h, list_.header.smfFormat, 2);
        PutBigEndian(h, chunks, 2);
        PutBigEndian(h, list_.header.division, 2);
        return Put(h);
    }

    bool PutChunk(std::span<const uint8_t> bytes) {
        std::vector<uint8_t> h{'M', 'T', 'r', 'k'};
        PutBigEndian(h, static_cast<uint32_t>(bytes.size()), 4);
        return Put(h) && Put(bytes);
    }

    SongList& list_;
    SmfOutput& out_;
};

} // namespace

bool WriteMidiFile(SongList& list, SmfOutput& out) {
    list.ClearMidiFileError();
    return SmfWriter(list, out).Write();
}

} // namespace ondrix
