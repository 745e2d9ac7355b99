// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/MidiFileReader.h"

#include <algorithm>
#include <cstddef>
#include <vector>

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

// ---- All tracks at once ---------------------------------------------------
//
// Reading track by track and sorting afterwards touches every record twice,
// in orders far apart. This reader takes the tracks side by side instead, a
// window of ticks at a time: each track's events of the window are decoded in
// track order into a small staging area, sorted stably by tick (a counting
// sort), and only then made records, so the records are created in the
// list's own order. The result is exactly the one of reading track by track.
//
// It only takes files it reads to the end without any doubt: on anything the
// track-by-track reader would report (or treat in its own way: running status
// carried into a track, times past the 32-bit clock, an event crossing its
// chunk's end) it gives up, and the caller rewinds the pools and reads the
// file track by track.

// One decoded event, waiting to become a record.
struct Staged {
    uint32_t time;
    uint32_t delta;
    const uint8_t* data; // meta and system exclusive bytes
    uint32_t length;
    uint8_t track;
    uint8_t kind;   // SONG_KIND_*
    uint8_t status; // channel status byte, or meta type
    uint8_t data1;
    uint8_t data2;
};

class WindowedReader {
  public:
    WindowedReader(SongList& list, std::span<const uint8_t> image) : list_(list), image_(image) {}

    // False: the file needs the track-by-track reader.
    bool Read() {
        const ChannelTrackMap mapBefore = list_.channelTrackMap;
        if (!FindTracks()) return false;
        std::array<int, 16> lastTrackOfChannel;
        lastTrackOfChannel.fill(-1);
        for (Cursor& c : cursors_)
            if (!Peek(c)) return false;
        uint32_t windowStart = 0;
        uint64_t window = kFirstWindow;
        while (true) {
            uint64_t next = kNoTime;
            for (const Cursor& c : cursors_)
                if (!c.done) next = std::min<uint64_t>(next, c.nextTime);
            if (next == kNoTime) break;
            windowStart = std::max<uint32_t>(windowStart, static_cast<uint32_t>(next));
            const uint64_t windowEnd = std::min<uint64_t>(uint64_t{windowStart} + window, kNoTime);
            staged_.clear();
            for (Cursor& c : cursors_) {
                while (!c.done && c.nextTime < windowEnd) {
                    if (!Decode(c)) return false;
                    if (!Peek(c)) return false;
                }
            }
            SortWindow(windowStart, static_cast<std::size_t>(windowEnd - windowStart));
            for (const Staged& e : staged_) {
                Emit(e);
                if (e.kind == SONG_KIND_CHANNEL)
                    lastTrackOfChannel[e.status & 0x0F] =
                        std::max<int>(lastTrackOfChannel[e.status & 0x0F], e.track);
            }
            if (list_.MidiFileError()) return false;
            // Few thousand events a window: small enough to stay in cache.
            if (staged_.size() > kMostStaged && window > 1) window /= 2;
            if (staged_.size() < kFewestStaged && window < kLongestWindow) window *= 2;
            if (windowEnd >= kNoTime) break;
            windowStart = static_cast<uint32_t>(windowEnd);
        }
        // The channel map as reading in file order leaves it: the last track
        // (the highest) that used each channel.
        list_.channelTrackMap = mapBefore;
        for (std::size_t ch = 0; ch < lastTrackOfChannel.size(); ++ch)
            if (lastTrackOfChannel[ch] >= 0)
                list_.channelTrackMap[ch] = static_cast<uint8_t>(lastTrackOfChannel[ch]);
        return true;
    }

  private:
    static constexpr uint64_t kNoTime = uint64_t{1} << 32;
    static constexpr uint64_t kFirstWindow = 256;
    static constexpr uint64_t kLongestWindow = 1 << 16;
    static constexpr std::size_t kMostStaged = 16384;
    static constexpr std::size_t kFewestStaged = 2048;
    static constexpr int kUnknownStatus = -2;

    struct Cursor {
        std::size_t pos;
        std::size_t end;
        uint64_t nextTime = 0; // of the event whose delta has been read
        uint32_t nextDelta = 0;
        int runningStatus;
        uint8_t track;
        bool done = false;
    };

    // The header as the track-by-track reader takes it, and every track chunk
    // whole inside the image.
    bool FindTracks() {
        if (image_.size() <= kHeaderBytes) return false;
        if (!std::equal(image_.begin(), image_.begin() + 4, "MThd")) return false;
        const uint32_t length = BigEndianAt(4, 4);
        if (length < kHeaderDataBytes) return false;
        list_.header.smfFormat = static_cast<uint16_t>(BigEndianAt(8, 2));
        list_.header.trackCount = static_cast<uint16_t>(BigEndianAt(10, 2));
        list_.header.division = static_cast<uint16_t>(BigEndianAt(12, 2));
        std::size_t pos = kHeaderBytes;
        const std::size_t excess = length - kHeaderDataBytes;
        if (excess > 0 && image_.size() - pos > excess) pos += excess;
        // Track indices are 8 bits: more tracks wrap, which the other reader keeps.
        if (list_.header.trackCount > kTrackLimit) return false;
        for (uint32_t t = 0; t < list_.header.trackCount; ++t) {
            if (image_.size() - pos < kTrackHeaderBytes) return false;
            if (!std::equal(image_.begin() + static_cast<long>(pos),
                            image_.begin() + static_cast<long>(pos) + 4, "MTrk"))
                return false;
            const uint32_t chunk = BigEndianAt(pos + 4, 4);
            pos += kTrackHeaderBytes;
            if (image_.size() - pos < chunk) return false;
            cursors_.push_back(Cursor{pos, pos + chunk, 0, 0, t == 0 ? kNoStatus : kUnknownStatus,
                                      static_cast<uint8_t>(t)});
            pos += chunk;
        }
        return true;
    }

    uint32_t BigEndianAt(std::size_t at, int bytes) const {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | image_[at + static_cast<std::size_t>(i)];
        return value;
    }

    static bool VarLen(Cursor& c, std::span<const uint8_t> image, uint32_t& value) {
        value = 0;
        uint8_t b = 0;
        do {
            if (c.pos >= c.end) return false;
            b = image[c.pos++];
            value = value << 7 | (b & 0x7Fu);
        } while ((b & 0x80) != 0);
        return true;
    }

    // Reads the next event's delta: its time, or the end of the track.
    bool Peek(Cursor& c) {
        if (c.pos == c.end) {
            c.done = true;
            return true;
        }
        uint32_t delta = 0;
        if (!VarLen(c, image_, delta)) return false;
        c.nextTime += delta;
        c.nextDelta = delta;
        return c.nextTime < kNoTime;
    }

    bool Decode(Cursor& c) {
        if (c.pos >= c.end) return false;
        Staged e{static_cast<uint32_t>(c.nextTime), c.nextDelta, nullptr, 0, c.track, 0, 0, 0, 0};
        const uint8_t b = image_[c.pos++];
        const bool isStatus = (b & 0x80) != 0;
        if (isStatus) {
            c.runningStatus = b;
        } else if (c.runningStatus < 0) {
            return false;
        }
        const int dataBytes = DataBytes(c.runningStatus);
        if (dataBytes > 0) {
            e.kind = SONG_KIND_CHANNEL;
            e.status = static_cast<uint8_t>(c.runningStatus);
            e.data1 = b;
            if (isStatus) {
                if (c.pos >= c.end) return false;
                e.data1 = image_[c.pos++];
            }
            if (dataBytes == 2) {
                if (c.pos >= c.end) return false;
                e.data2 = image_[c.pos++];
            }
            staged_.push_back(e);
            return true;
        }
        uint32_t length = 0;
        if (b == 0xFF) {
            if (c.pos >= c.end) return false;
            e.kind = SONG_KIND_META;
            e.status = image_[c.pos++];
            if (!VarLen(c, image_, length) || c.end - c.pos < length) return false;
            e.data = image_.data() + c.pos;
            e.length = length;
            c.pos += length;
        } else if (b == 0xF0 || b == 0xF7) {
            if (!VarLen(c, image_, length) || c.end - c.pos < length) return false;
            e.kind = SONG_KIND_SYSEX;
            e.data = image_.data() + c.pos;
            e.length = length;
            c.pos += length;
            if (b == 0xF7 && e.length > 0 && e.data[0] == 0xF0) {
                ++e.data;
                --e.length;
            }
            if (e.length == 0 || e.data[e.length - 1] != 0xF7) return false;
        } else {
            return false;
        }
        // Longer data than a record can say is the other reader's to report.
        if (e.length > SONG_WORD_VALUE_MAX) return false;
        staged_.push_back(e);
        return true;
    }

    // Stable counting sort of the window's events by tick.
    void SortWindow(uint32_t start, std::size_t ticks) {
        counts_.assign(ticks + 1, 0);
        for (const Staged& e : staged_) ++counts_[e.time - start + 1];
        for (std::size_t t = 0; t < ticks; ++t) counts_[t + 1] += counts_[t];
        sorted_.resize(staged_.size());
        for (const Staged& e : staged_) sorted_[counts_[e.time - start]++] = e;
        staged_.swap(sorted_);
    }

    void Emit(const Staged& e) {
        switch (e.kind) {
        case SONG_KIND_CHANNEL:
            list_.AddChannelEvent(e.time, e.delta, e.status, e.data1, e.data2, e.track);
            break;
        case SONG_KIND_META:
            list_.AddMetaEvent(e.time, e.delta, e.status, {e.data, e.length}, e.track);
            break;
        default:
            list_.AddSysExEvent(e.time, e.delta, {e.data, e.length}, e.track);
            break;
        }
    }

    static constexpr uint32_t kTrackLimit = 256;

    SongList& list_;
    std::span<const uint8_t> image_;
    std::vector<Cursor> cursors_;
    std::vector<Staged> staged_;
    std::vector<Staged> sorted_;
    std::vector<std::size_t> counts_;
};

} // namespace

bool ReadMidiFile(SongList& list, std::span<const uint8_t> image, double& tempoSetting) {
    list.EmptyList();
    list.ClearMidiFileError();
    tempoSetting = kDefaultTempo;
    // All tracks side by side when the pools can take any file of this size
    // (nothing can then be refused half-way); else, or when that reader gives
    // up, track by track: appended as read and sorted once at the end, so
    // that the cost does not grow with the number of tracks either. The
    // events read before an error are listed too.
    SongPools* pools = list.Pools();
    const PoolLimits bound = MergePoolLimits(image.size());
    if (pools != nullptr && pools->CanHold(*bound.records, *bound.bytes)) {
        const SongPools::Mark mark = pools->Position();
        const SmfHeader header = list.header;
        const ChannelTrackMap map = list.channelTrackMap;
        if (WindowedReader(list, image).Read()) return true;
        list.EmptyList();
        list.ClearMidiFileError();
        list.header = header;
        list.channelTrackMap = map;
        pools->Rewind(mark);
    }
    list.BeginBatch();
    const bool read = SmfReader(list, image).Read();
    list.EndBatch();
    return read;
}

} // namespace ondrix
