// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SongRender.h"

#include "files/PlaybackControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ondrix {
namespace {

// Plays a linked list of timed events into a synth and hands the audio to a sink in blocks of at
// most 1024 frames. The main loop turns event times into microseconds and then into an absolute
// frame; the renderer fills the audio up to that frame, and only then is the event sent, so it
// takes effect at its own position. A block the sink refuses ends both the song loop and the tail.
constexpr std::size_t kMaxBlock = 1024;

class Renderer {
  public:
    Renderer(synth::XgSynth& synth, AudioBlockSink& sink)
        : synth_(synth), sink_(sink), left_(kMaxBlock), right_(kMaxBlock) {}

    // Renders up to frame `until`; the loudest sample of what it rendered.
    float RenderTo(uint64_t until) {
        float peak = 0.0f;
        // A target at or before done_ renders nothing and returns a peak of 0, so simultaneous
        // events go out back to back.
        while (written_ && done_ < until) {
            const auto n = static_cast<std::size_t>(std::min<uint64_t>(kMaxBlock, until - done_));
            synth_.Render(left_.data(), right_.data(), n);
            for (std::size_t i = 0; i < n; ++i)
                peak = std::max({peak, std::fabs(left_[i]), std::fabs(right_[i])});
            written_ = sink_.WriteBlock(left_.data(), right_.data(), n);
            done_ += n;
        }
        return peak;
    }
    uint64_t Done() const { return done_; }
    bool Written() const { return written_; }

  private:
    synth::XgSynth& synth_;
    AudioBlockSink& sink_;
    std::vector<float> left_, right_;
    uint64_t done_ = 0;
    bool written_ = true;
};

void SendEvent(synth::XgSynth& synth, const SongEvent& e, std::vector<uint8_t>& sysex) {
    if (e.eventKind == SONG_KIND_CHANNEL) {
        // The message is packed lowest byte first: 0x403C90 becomes 90 3C 40, cut to the length
        // its status byte calls for.
        const uint32_t word = SongWordValue(e.eventWord);
        const std::array<uint8_t, 3> bytes{static_cast<uint8_t>(word),
                                           static_cast<uint8_t>(word >> 8),
                                           static_cast<uint8_t>(word >> 16)};
        const auto length = static_cast<std::size_t>(ShortMessageLength(bytes[0]));
        synth.Send(OutPort::A, std::span<const uint8_t>(bytes.data(), length));
    } else if (e.eventKind == SONG_KIND_SYSEX && e.eventData != nullptr) {
        const uint32_t n = SongWordValue(e.eventWord);
        sysex.assign(1, 0xF0);
        sysex.insert(sysex.end(), e.eventData, e.eventData + n);
        synth.Send(OutPort::A, sysex);
    }
}

} // namespace

SongRenderResult RenderKeptSong(synth::XgSynth& synth, const KeptSong& song, uint32_t division,
                                double tempo, AudioBlockSink& sink) {
    SongRenderResult result;
    Renderer r(synth, sink);
    const double rate = synth.SampleRate();
    const uint32_t divisor = std::max<uint32_t>(division, 1);
    uint32_t tick = TickLength(QuarterLength(tempo), divisor);
    uint64_t micros = 0;
    // Counting starts at the first event's own time, so silence before it is not rendered.
    uint32_t last = song.head ? song.head->eventTime : 0;
    std::vector<uint8_t> sysex;
    for (const SongEvent* e = song.head; e != nullptr && r.Written(); e = e->nextEvent) {
        if (e->eventTime > last) micros += uint64_t{e->eventTime - last} * tick;
        last = e->eventTime;
        // The frame comes from the running total, not from each gap, so rounding errors do not add
        // up: 500000 microseconds at 44100 Hz is frame 22050.
        r.RenderTo(static_cast<uint64_t>(std::llround(static_cast<double>(micros) * rate / 1e6)));
        // The time up to this event was already counted at the old tick length; the new one holds
        // from here on. The division drops the remainder: 500000 over 480 gives 1041.
        if (e->eventKind == SONG_KIND_META && e->eventStatus == SONG_META_TEMPO &&
            SongWordTag(e->eventWord) == SONG_WORD_TEMPO)
            tick = SongWordValue(e->eventWord) / divisor;
        else
            SendEvent(synth, *e, sysex);
    }
    result.songSeconds = static_cast<double>(micros) / 1e6;

    const auto block = static_cast<uint64_t>(rate * 0.05);
    const auto quietBlocks = static_cast<int>(std::ceil(kQuietTailSeconds / 0.05));
    const uint64_t longest = r.Done() + static_cast<uint64_t>(kLongestTailSeconds * rate);
    int quiet = 0;
    // One loud block sets the count back to 0, so the quiet blocks must be consecutive: 0.25 s
    // makes five of 0.05 s.
    while (r.Written() && quiet < quietBlocks && r.Done() < longest)
        quiet = r.RenderTo(r.Done() + block) < kSilentLevel ? quiet + 1 : 0;
    result.totalSeconds = static_cast<double>(r.Done()) / rate;
    result.written = r.Written();
    return result;
}

} // namespace ondrix
