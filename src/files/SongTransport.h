// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The song player the window shows: Play, Pause, Stop and back to the start
// over Play Midi, and where the song is (bar:beat and minutes:seconds) with
// its length. The position is worked out from the time since playback
// started, on an injected clock, as the playback library plays: nothing runs
// between the calls, so a player that does not play costs nothing.

#include "files/MidiFileContext.h"
#include "files/PlaybackControl.h"
#include "files/SongPosition.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace ondrix {

enum class TransportState { Stopped, Playing, Paused };

struct TransportView {
    TransportState state = TransportState::Stopped;
    bool hasSong = false;
    PlayPosition position; // where the song is (songTime since its first event)
    PlayPosition length;   // its last event
};

// "bar:beat m:ss", as the player shows a position: "12:3 0:41".
std::string TransportText(const PlayPosition& position);

class SongTransport {
  public:
    // Plays the kept song of `files` at its tempo setting, counting bars in
    // the time signature the merge kept.
    // `now` is the monotonic time the playback runs on.
    using Now = std::function<std::chrono::microseconds()>;
    SongTransport(PlaybackControl& playback, MidiFileContext files, Now now);

    // From where the song stands: the start, or where it was paused.
    void Play();
    // Stops the sound and keeps the position for the next Play.
    void Pause();
    // Play while paused or stopped, Pause while playing (the Space key).
    void PlayPause();
    // What Stop Midi does; the position goes back to the start.
    void Stop();
    // Back to the start; a playing song plays on from there.
    void ToStart();
    // Play Midi from the menu: from the start.
    void PlayFromStart();

    // Takes notice of a song that ended by itself or was stopped elsewhere
    // (a command stops playback first); true while it plays.
    bool Update();
    TransportView View() const;

  private:
    SongPosition Position() const;
    // The song's position now: the paused tick, or the played one.
    uint32_t TickNow(const SongPosition& where) const;
    void StartAt(uint32_t tick);

    PlaybackControl& playback_;
    MidiFileContext files_;
    const SongList& songs_;
    Now now_;
    TransportState state_ = TransportState::Stopped;
    std::optional<uint32_t> pausedTick_;
    // While playing: when it started and how far into the song (the
    // library's elapsed time at the first event played).
    std::chrono::microseconds startedAt_{0};
    std::chrono::microseconds startElapsed_{0};
};

} // namespace ondrix
