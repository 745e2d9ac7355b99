#include "files/MidiFileWriter.h"

namespace ondrix {

namespace {

constexpr uint8_t kMetaStatus = 0xFF;
constexpr uint8_t kTempoLength = 3;

// Channel messages by status with one data byte (program change, channel
// pressure); all others carry two.
constexpr bool HasOneDataByte(uint8_t status) {
    const int high = status & 0xF0;
    return high == 0xC0 || high == 0xD0;
}

class SmfWriter {
  public:
    SmfWriter(SongList& list, SmfOutput& out) : list_(list), out_(out) {}

    bool Write() {
        const uint64_t start = out_.Position();
        WriteHeader(list_.header.trackCount);
        if (Failed()) return false;
        uint16_t written = 0;
        for (uint32_t i = 0; i < list_.header.trackCount; ++i) {
            if (WriteTrack(i)) ++written;
            if (Failed()) return false;
        }
        if (!out_.Seek(start)) return Fail(kSeekError);
        WriteHeader(written);
        return !Failed();
    }

  private:
    bool Failed() const { return list_.MidiFileError(); }

    bool Fail(std::string_view message) {
        list_.ReportMidiFileError(message);
        return false;
    }

    // Every byte goes out by itself and is counted; after a failure nothing
    // more is written.
    void Byte(uint8_t b) {
        if (Failed()) return;
        if (!out_.Put(b)) {
            Fail(kErrorWriting);
            return;
        }
        ++counter_;
    }

    void BigEndian(uint32_t value, int bytes) {
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
            Byte(static_cast<uint8_t>(value >> shift));
        }
    }

    void Tag(const char (&tag)[5]) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(tag[i]));
    }

    void VarLen(uint32_t value) {
        int shift = 28;
        while (shift > 0 && (value >> shift) == 0) shift -= 7;
        for (; shift > 0; shift -= 7) Byte(static_cast<uint8_t>(0x80 | ((value >> shift) & 0x7F)));
        Byte(static_cast<uint8_t>(value & 0x7F));
    }

    void Run(const uint8_t* data, uint32_t length) {
        for (uint32_t k = 0; k < length && !Failed(); ++k) Byte(data[k]);
    }

    void WriteHeader(uint16_t tracks) {
        Tag("MThd");
        BigEndian(6, 4);
        BigEndian(list_.header.smfFormat, 2);
        BigEndian(tracks, 2);
        BigEndian(list_.header.division, 2);
    }

    // True when the track had events and was written in full.
    bool WriteTrack(uint32_t index) {
        const SongEvent* head = list_.Head();
        if (head == nullptr) return false;
        uint32_t reference = head->eventTime;
        bool started = false;
        uint64_t lengthPosition = 0;
        for (const SongEvent* e = head; e != nullptr; e = e->nextEvent) {
            if (static_cast<uint32_t>(e->eventTrack) * list_.header.smfFormat != index) continue;
            if (!started) {
                counter_ = 0;
                Tag("MTrk");
                lengthPosition = out_.Position();
                BigEndian(counter_, 4); // placeholder, patched below
                counter_ = 0;
                started = true;
            }
            const uint32_t delta = e->eventTime - reference;
            reference = e->eventTime;
            WriteEvent(*e, delta);
            if (Failed()) return false;
        }
        if (!started) return false;

        VarLen(0);
        Byte(kMetaStatus);
        Byte(SONG_META_END_OF_TRACK);
        Byte(0);
        if (Failed()) return false;
        const uint32_t length = counter_;
        const uint64_t end = out_.Position();
        if (!out_.Seek(lengthPosition)) return Fail(kSeekError);
        BigEndian(length, 4);
        if (Failed()) return false;
        if (!out_.Seek(end)) return Fail(kSeekError);
        return true;
    }

    void WriteEvent(const SongEvent& e, uint32_t delta) {
        const uint32_t value = SongWordValue(e.eventWord);
        const bool dataEvent = e.eventKind == SONG_KIND_SYSEX ||
                               (e.eventKind == SONG_KIND_META && e.eventStatus != SONG_META_TEMPO);
        if (e.eventKind > SONG_KIND_SYSEX || (dataEvent && e.eventData == nullptr && value > 0)) {
            Fail(kUnknownPacket);
            return;
        }
        VarLen(delta);
        switch (e.eventKind) {
        case SONG_KIND_CHANNEL: {
            const auto status = static_cast<uint8_t>(e.eventStatus + e.eventChannel);
            Byte(status);
            if (e.eventChannel > 15) {
                Fail(kChannelAbove16);
                return;
            }
            Byte(static_cast<uint8_t>(e.eventWord >> 8));
            if (!HasOneDataByte(status)) Byte(static_cast<uint8_t>(e.eventWord >> 16));
            break;
        }
        case SONG_KIND_META:
            Byte(kMetaStatus);
            Byte(e.eventStatus);
            if (e.eventStatus == SONG_META_TEMPO) {
                Byte(kTempoLength);
                BigEndian(value, 3);
            } else {
                VarLen(value);
                Run(e.eventData, value);
            }
            break;
        default:
            Byte(SONG_STATUS_SYSEX);
            VarLen(value);
            Run(e.eventData, value);
            break;
        }
    }

    SongList& list_;
    SmfOutput& out_;
    uint32_t counter_ = 0;
};

} // namespace

bool WriteMidiFile(SongList& list, SmfOutput& out) {
    list.ClearMidiFileError();
    return SmfWriter(list, out).Write();
}

} // namespace ondrix
