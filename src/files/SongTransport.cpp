// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/SongTransport.h"

#include <cstdio>

namespace ondrix {
// Drives playback through three states without storing a running position: while playing, the tick
// is worked out from the clock, startedAt_ and startElapsed_ through a SongPosition built when
// needed. Play, Pause, PlayPause and ToStart call Update first to notice playback that ended
// elsewhere, and every start goes through StartAt. View does not call Update, so a caller must do
// so first for an ended song to show as stopped.
std::string TransportText(const PlayPosition& p) {
    const auto seconds = static_cast<unsigned long long>(
        std::chrono::duration_cast<std::chrono::seconds>(p.songTime).count());
    char text[64];
    std::snprintf(text, sizeof text, "%u:%u %llu:%02llu", p.bar, p.beat, seconds / 60,
                  seconds % 60);
    return text;
}

SongTransport::SongTransport(PlaybackControl& playback, MidiFileContext files, Now now)
    : playback_(playback), files_(files), songs_(files.list), now_(std::move(now)) {}

SongPosition SongTransport::Position() const {
    // The same floor SongPosition applies, so the tick length passed to it is based on the
    // division it will use.
    const uint32_t division = std::max<uint32_t>(songs_.header.division, 1);
    // The meter of the song's start: the merge keeps it aside.
    const auto& signature = files_.kept.timeSignature.bytes;
    const Meter meter{signature[0], signature[1]};
    return SongPosition(songs_.keptSong.head, division,
                        TickLength(QuarterLength(files_.settings.tempo), division), meter);
}

uint32_t SongTransport::TickNow(const SongPosition& where) const {
    if (state_ == TransportState::Playing) {
        const auto played = now_() - startedAt_;
        return where.At(startElapsed_ + played).tick;
    }
    return pausedTick_.value_or(where.FirstTick());
}

// Playback can begin only at an event, so a tick between two events starts at the later one. With
// no song it returns early and leaves the state as it was.
void SongTransport::StartAt(uint32_t tick) {
    if (songs_.keptSong.Empty()) return;
    const SongPosition where = Position();
    const SongEvent* first = songs_.keptSong.head;
    while (first != nullptr && first->eventTime < tick) first = first->nextEvent;
    if (first == nullptr) first = songs_.keptSong.head; // at the end: from the start
    if (first == songs_.keptSong.head) {
        playback_.PlayMidi(songs_, files_.settings.tempo);
        startElapsed_ = std::chrono::microseconds{0};
    } else {
        // Tempo events before this one are not played, so the tick length in force here is handed
        // over.
        playback_.PlayMidiFrom(songs_, first, where.TickLengthAt(first->eventTime));
        // The library waits its lead before the first event, as at the start.
        startElapsed_ = where.ElapsedAt(first->eventTime) - kPlaybackLead;
    }
    // Read after the playback call, so the time spent in that call does not count as played.
    startedAt_ = now_();
    pausedTick_.reset();
    // A start that does not take ends as Stopped, with the paused tick already gone.
    state_ = playback_.Playing() ? TransportState::Playing : TransportState::Stopped;
}

void SongTransport::Play() {
    if (Update()) return;
    StartAt(pausedTick_.value_or(0));
}

void SongTransport::Pause() {
    if (!Update()) return;
    // Must come before state_ changes: TickNow consults the clock only while the state is Playing.
    const uint32_t tick = TickNow(Position());
    playback_.StopMidi();
    pausedTick_ = tick;
    state_ = TransportState::Paused;
}

void SongTransport::PlayPause() {
    if (Update())
        Pause();
    else
        Play();
}

void SongTransport::Stop() {
    playback_.StopMidi();
    pausedTick_.reset();
    state_ = TransportState::Stopped;
}

void SongTransport::ToStart() {
    if (Update()) {
        StartAt(0);
        return;
    }
    pausedTick_.reset();
    // Paused has no meaning without its tick, so the two are given up together.
    if (state_ == TransportState::Paused) state_ = TransportState::Stopped;
}

void SongTransport::PlayFromStart() {
    pausedTick_.reset();
    StartAt(0);
}

bool SongTransport::Update() {
    if (state_ == TransportState::Playing && !playback_.Playing()) {
        // Ended by itself, or a command stopped it: back to the start.
        state_ = TransportState::Stopped;
        pausedTick_.reset();
    }
    // The paused tick belonged to a song that is no longer there.
    if (state_ == TransportState::Paused && songs_.keptSong.Empty()) {
        state_ = TransportState::Stopped;
        pausedTick_.reset();
    }
    return state_ == TransportState::Playing;
}

TransportView SongTransport::View() const {
    TransportView v;
    v.state = state_;
    v.hasSong = !songs_.keptSong.Empty();
    if (!v.hasSong) return v;
    const SongPosition where = Position();
    const uint32_t tick = TickNow(where);
    v.position = where.AtTick(tick);
    // Taken from the tick, not the clock, so a paused and a playing song show time alike.
    // ElapsedAt is at least the lead, so the result is not negative.
    v.position.songTime = where.ElapsedAt(tick) - kPlaybackLead;
    v.length = where.AtTick(where.LastTick());
    v.length.songTime = where.ElapsedAt(where.LastTick()) - kPlaybackLead;
    return v;
}

} // namespace ondrix
