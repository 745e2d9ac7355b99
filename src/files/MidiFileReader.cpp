#include "files/MidiFileReader.h"

#include <cstddef>

namespace ondrix {

namespace {

constexpr std::size_t kHeaderBytes = 14;     // "MThd", length, format, tracks, division
constexpr std::size_t kTrackHeaderBytes = 8; // "MTrk", length
constexpr uint32_t kHeaderDataBytes = 6;
constexpr int kNoStatus = -1;

// Data bytes that follow a status byte, by its high nibble.
constexpr int DataBytes(int status) {
    switch (status >> 4) {
    case 0x8:
    case 0x9:
    case 0xA:
    case 0xB:
    case 0xE:
        return 2;
    case 0xC:
    case 0xD:
        return 1;
    default:
        return 0;
    }
}

// One pass over a file image. Every read is preceded by a check of what is
// left, so no length in the file can make it read outside the image.
class SmfReader {
  public:
    SmfReader(SongList& list, std::span<const uint8_t> image) : list_(list), image_(image) {}

    bool Read() {
        if (!ReadHeader()) return false;
        for (uint32_t t = 0; t < list_.header.trackCount; ++t) {
            if (!ReadTrack(static_cast<uint8_t>(t))) return false;
        }
        // A pool may have run out at the very last event.
        return !list_.MidiFileError();
    }

  private:
    std::size_t Remaining() const { return image_.size() - pos_; }

    bool Fail(std::string_view message) {
        list_.ReportMidiFileError(message);
        return false;
    }

    // One byte; the caller has made sure one is left.
    uint8_t Take() {
        --chunkRemaining_;
        return image_[pos_++];
    }

    // `n` bytes; the caller has made sure they are there.
    std::span<const uint8_t> TakeRun(std::size_t n) {
        std::span<const uint8_t> run = image_.subspan(pos_, n);
        pos_ += n;
        chunkRemaining_ -= static_cast<long long>(n);
        return run;
    }

    uint32_t TakeBigEndian(int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | Take();
        return value;
    }

    bool TakeTag(const char (&tag)[5]) {
        bool same = true;
        for (int i = 0; i < 4; ++i) same = (Take() == static_cast<uint8_t>(tag[i])) && same;
        return same;
    }

    bool ReadHeader() {
        if (image_.size() <= kHeaderBytes) return Fail(kBadFileHeader);
        if (!TakeTag("MThd")) return Fail(kBadHeader);
        const uint32_t length = TakeBigEndian(4);
        if (length < kHeaderDataBytes) return Fail(kBadHeader);
        list_.header.smfFormat = static_cast<uint16_t>(TakeBigEndian(2));
        list_.header.trackCount = static_cast<uint16_t>(TakeBigEndian(2));
        list_.header.division = static_cast<uint16_t>(TakeBigEndian(2));
        const std::size_t excess = length - kHeaderDataBytes;
        if (excess > 0 && Remaining() > excess) TakeRun(excess);
        return true;
    }

    bool ReadTrack(uint8_t track) {
        if (Remaining() < kTrackHeaderBytes) return Fail(kBadTrackHeader);
        if (!TakeTag("MTrk")) return Fail(kBadHeader);
        const uint32_t length = TakeBigEndian(4);
        chunkRemaining_ = length;
        trackTime_ = 0;
        while (chunkRemaining_ > 0) {
            if (list_.MidiFileError()) return false;
            if (!ReadEvent(track)) return false;
        }
        return true;
    }

    // Variable-length quantity: 7 bits a byte, most significant first, taken
    // while the top bit is set. Arithmetic is unsigned 32-bit, so an overlong
    // quantity wraps instead of overflowing.
    bool ReadVarLen(uint32_t& value) {
        value = 0;
        uint8_t b = 0;
        do {
            if (Remaining() == 0) return Fail(kUnexpectedEndOfFile);
            b = Take();
            value = value << 7 | (b & 0x7Fu);
        } while ((b & 0x80) != 0);
        return true;
    }

    bool TakeMessageByte(uint8_t& b) {
        if (Remaining() == 0) return Fail(kUnexpectedFileEnd);
        b = Take();
        return true;
    }

    bool ReadEvent(uint8_t track) {
        uint32_t delta = 0;
        if (!ReadVarLen(delta)) return false;
        trackTime_ += delta;

        uint8_t b = 0;
        if (!TakeMessageByte(b)) return false;
        const bool isStatus = (b & 0x80) != 0;
        if (isStatus) {
            runningStatus_ = b;
        } else if (runningStatus_ == kNoStatus) {
            return Fail(kUnexpectedRunningStatus);
        }

        const int dataBytes = DataBytes(runningStatus_);
        if (dataBytes > 0) {
            uint8_t data1 = b;
            uint8_t data2 = 0;
            if (isStatus && !TakeMessageByte(data1)) return false;
            if (dataBytes == 2 && !TakeMessageByte(data2)) return false;
            list_.AddChannelEvent(trackTime_, delta, static_cast<uint8_t>(runningStatus_), data1,
                                  data2, track);
            return true;
        }

        switch (b) {
        case 0xF0:
            return ReadSysEx(track, delta, false);
        case 0xF7:
            return ReadSysEx(track, delta, true);
        case 0xFF:
            return ReadMeta(track, delta);
        default:
            return Fail(kBadByteEncountered);
        }
    }

    // F0 <length> <data ending with F7>, or the escape form F7 <length> <data>.
    // The escape form often carries a whole message from F0 on; that F0 is
    // dropped so that both forms store the bytes after F0.
    bool ReadSysEx(uint8_t track, uint32_t delta, bool escaped) {
        uint32_t length = 0;
        if (!ReadVarLen(length)) return false;
        if (Remaining() < length) return Fail(kBadSysexEvent);
        std::span<const uint8_t> data = TakeRun(length);
        if (escaped && !data.empty() && data.front() == 0xF0) data = data.subspan(1);
        if (data.empty() || data.back() != 0xF7) return Fail(kBadSysexEvent);
        list_.AddSysExEvent(trackTime_, delta, data, track);
        return true;
    }

    bool ReadMeta(uint8_t track, uint32_t delta) {
        if (Remaining() == 0) return Fail(kBadMetaEvent);
        const uint8_t type = Take();
        uint32_t length = 0;
        if (!ReadVarLen(length)) return false;
        if (Remaining() < length) return Fail(kBadMetaEvent);
        list_.AddMetaEvent(trackTime_, delta, type, TakeRun(length), track);
        return true;
    }

    SongList& list_;
    std::span<const uint8_t> image_;
    std::size_t pos_ = 0;
    long long chunkRemaining_ = 0;
    int runningStatus_ = kNoStatus;
    uint32_t trackTime_ = 0;
};

} // namespace

bool ReadMidiFile(SongList& list, std::span<const uint8_t> image, double& tempoSetting) {
    list.EmptyList();
    list.ClearMidiFileError();
    tempoSetting = kDefaultTempo;
    // Tracks are read one after the other: appended as read and sorted once
    // at the end, so that the cost does not grow with the number of tracks.
    // The events read before an error are listed too.
    list.BeginBatch();
    const bool read = SmfReader(list, image).Read();
    list.EndBatch();
    return read;
}

} // namespace ondrix
