// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SongPosition.h"

#include <algorithm>
#include <cstdio>

namespace ondrix {

namespace {

// Turns a song's linked event list into two tables ordered by tick, tempo spans and meter spans,
// and answers position questions by binary search in them. The constructor walks the list once;
// later calls read only the tables, so a changed song or starting tempo needs a new object. Time
// becomes a tick through the tempo spans, and a tick becomes a bar and beat through the meter
// spans.
constexpr uint8_t kMetaTimeSignature = 0x58;
// Beat units shorter than a 64th note are taken as 64ths.
constexpr uint8_t kShortestBeatPower = 6;

bool IsTempo(const SongEvent& e) {
    return e.eventKind == SONG_KIND_META && e.eventStatus == SONG_META_TEMPO;
}

// The length test keeps the constructor from reading eventData[0] and eventData[1] of an event
// with fewer than two data bytes.
bool IsTimeSignature(const SongEvent& e) {
    return e.eventKind == SONG_KIND_META && e.eventStatus == kMetaTimeSignature &&
           SongWordTag(e.eventWord) == SONG_WORD_DATA && SongWordValue(e.eventWord) >= 2;
}

// The last span that starts at or before `key`; spans are in order and the
// first starts at the smallest key asked for.
template <typename Span, typename Key>
const Span& SpanAt(const std::vector<Span>& spans, Key key, Key Span::*start) {
    // upper_bound finds the first span that starts after the key, so of several spans with the
    // same start the last one wins. With starts 0, 480 and 480, key 480 gives the third.
    const auto after = std::upper_bound(spans.begin(), spans.end(), key,
                                        [start](Key k, const Span& s) { return k < s.*start; });
    return after == spans.begin() ? spans.front() : *(after - 1);
}

} // namespace

SongPosition::SongPosition(const SongEvent* first, uint32_t division, uint32_t tickLength,
                           Meter meter)
    : division_(std::max<uint32_t>(division, 1)) {
    const uint32_t firstTick = first != nullptr ? first->eventTime : 0;
    // This first span keeps tempo_ from being empty, which front() and back() rely on. Its start
    // is the lead, so the first event is due at 200000.
    tempo_.push_back({firstTick, static_cast<uint64_t>(kPlaybackLead.count()), tickLength});
    // Meters count from tick 0 even when the first event comes later, so bars are numbered from
    // the file's start.
    AddMeter(0, meter);
    lastTick_ = firstTick;
    for (const SongEvent* e = first; e != nullptr; e = e->nextEvent) {
        lastTick_ = e->eventTime;
        if (IsTempo(*e)) {
            const TempoSpan& prev = tempo_.back();
            // The tick difference is unsigned, so the list must be in time order. With a span from
            // tick 0 at 200000 and 1041 per tick, a tempo event at tick 480 starts at 699680.
            const uint64_t start =
                prev.startMicros + uint64_t{e->eventTime - prev.tick} * prev.tickLength;
            tempo_.push_back({e->eventTime, start, SongWordValue(e->eventWord) / division_});
        } else if (IsTimeSignature(*e)) {
            AddMeter(e->eventTime, Meter{e->eventData[0], e->eventData[1]});
        }
    }
}

void SongPosition::AddMeter(uint32_t tick, Meter meter) {
    const uint32_t power = std::min(meter.denominatorPower, kShortestBeatPower);
    // At division 480, power 2 gives 480 ticks and power 3 gives 240. The floor of 1 here and for
    // the numerator below keeps both later divisors from being zero.
    const uint32_t beatTicks = std::max<uint32_t>(division_ * 4 >> power, 1);
    const uint32_t barTicks = beatTicks * std::max<uint32_t>(meter.numerator, 1);
    uint32_t firstBar = 0;
    if (!meters_.empty()) {
        // A change inside a bar starts a new bar; the part before counts as one.
        const MeterSpan& prev = meters_.back();
        const uint32_t into = tick - prev.tick;
        // With bars of 1920 ticks from tick 0, a change at tick 2400 gives 1 full bar plus 1
        // begun, so the new meter starts at bar 3.
        firstBar = prev.firstBar + into / prev.barTicks + (into % prev.barTicks != 0 ? 1 : 0);
        if (prev.tick == tick) meters_.pop_back();
    }
    meters_.push_back({tick, firstBar, barTicks, beatTicks});
}

PlayPosition SongPosition::AtTick(uint32_t tick) const {
    const MeterSpan& m = SpanAt(meters_, tick, &MeterSpan::tick);
    const uint32_t into = tick - m.tick;
    PlayPosition p;
    p.tick = tick;
    p.bar = m.firstBar + into / m.barTicks + 1;
    p.beat = into % m.barTicks / m.beatTicks + 1;
    return p;
}

PlayPosition SongPosition::At(std::chrono::microseconds elapsed) const {
    const auto micros = static_cast<uint64_t>(std::max<int64_t>(elapsed.count(), 0));
    const TempoSpan& t = SpanAt(tempo_, micros, &TempoSpan::startMicros);
    uint32_t tick = t.tick;
    if (micros > t.startMicros && t.tickLength > 0) {
        const uint64_t ticks = (micros - t.startMicros) / t.tickLength;
        // The cap is applied in 64 bits, before the cast could cut off a large tick count.
        tick = static_cast<uint32_t>(std::min<uint64_t>(t.tick + ticks, lastTick_));
    }
    // A span with tick length 0 takes no time, so a span after it has the same start and is picked
    // instead. One found here is therefore the last, and the song is over.
    if (t.tickLength == 0 && micros > t.startMicros) tick = lastTick_;
    PlayPosition p = AtTick(tick);
    const auto lead = static_cast<uint64_t>(kPlaybackLead.count());
    p.songTime = std::chrono::microseconds(micros > lead ? micros - lead : 0);
    return p;
}

std::chrono::microseconds SongPosition::ElapsedAt(uint32_t tick) const {
    // Raising the tick to the first span's tick keeps the subtraction below from wrapping; an
    // earlier tick gets the lead alone.
    const TempoSpan& t = SpanAt(tempo_, std::max(tick, tempo_.front().tick), &TempoSpan::tick);
    const uint32_t from = std::max(tick, t.tick);
    return std::chrono::microseconds(
        static_cast<int64_t>(t.startMicros + uint64_t{from - t.tick} * t.tickLength));
}

uint32_t SongPosition::TickLengthAt(uint32_t tick) const {
    return SpanAt(tempo_, std::max(tick, tempo_.front().tick), &TempoSpan::tick).tickLength;
}

std::string PositionText(const PlayPosition& p) {
    // Minutes are not carried into hours: 3725 seconds print as 62:05.
    const auto seconds = static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::seconds>(p.songTime).count());
    char line[96];
    std::snprintf(line, sizeof line, "bar %u beat %u  tick %u  %llu:%02llu", p.bar, p.beat, p.tick,
                  seconds / 60, seconds % 60);
    return line;
}

} // namespace ondrix
