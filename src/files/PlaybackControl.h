// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's side of playback: the Play Midi and Stop Midi commands, and the
// stop that comes first in every command that replaces the song, sends the
// image, writes files, closes the editor, or closes or changes output port A.
//
// The kept song is played on port A by the playback library from a 5 ms
// timer. The library holds references to this object's variables and reads
// the song in place, so the object stays where it is (it cannot be copied or
// moved) and the song must stay unchanged until a stop has returned. A stop
// returns only once the library has cleaned up and its timer is gone: after
// it the library touches neither the song nor the port.

#include "files/PlaybackTimer.h"
#include "files/SetupEditor.h"
#include "files/SongList.h"
#include "playiface/MidiOutHandle.h"
#include "seqplay/SeqPlay.h"

#include <cstdint>
#include <string_view>

namespace ondrix {

inline constexpr std::string_view kUnableToInitialiseDll = "Unable to Initialise DLL";
inline constexpr std::string_view kMidiErrorCaption = "Midi Error";

inline constexpr unsigned int kPlaybackPeriodMs = 5;
inline constexpr unsigned int kPlaybackResolutionMs = 1;
// How long a stop waits for the library to clean up before it kills the
// timer itself. The library needs one call (5 ms); it never blocks a call
// for long.
inline constexpr unsigned int kPlaybackCleanUpWaitMs = 2000;

// Microseconds per quarter note at a tempo setting in beats per minute:
// trunc(60000000 / tempo), kept to what a MIDI tempo can say (1 to 16777215).
// A tempo that is not a positive number gives 500000 (120 beats per minute).
uint32_t QuarterLength(double tempo);

// Microseconds per tick: quarterLength / division, truncated. division >= 1.
inline uint32_t TickLength(uint32_t quarterLength, uint32_t division) {
    return quarterLength / division;
}

// Where Play reports that playback cannot start (the program shows a box with
// the caption and the warning icon).
class PlaybackErrorSink {
  public:
    virtual ~PlaybackErrorSink() = default;
    virtual void ShowPlaybackError(std::string_view text, std::string_view caption) = 0;
};

class PlaybackControl {
  public:
    PlaybackControl(SetupEditor& core, PlaybackTimer& timer, PlaybackErrorSink& errors);
    // Ends a playback still running (without the silencing messages).
    ~PlaybackControl();
    PlaybackControl(const PlaybackControl&) = delete;
    PlaybackControl& operator=(const PlaybackControl&) = delete;

    // Play Midi: stops first; then, if port A is open and `songs` holds a kept
    // song, plays it from its start at `tempo` with the list's division. A
    // division below 1 shows "Unable to Initialise DLL" and plays nothing.
    void PlayMidi(const SongList& songs, double tempo);
    // The same from `first`, an event of the kept song, with the tick length
    // in force there (the player's resume after a pause).
    void PlayMidiFrom(const SongList& songs, const SongEvent* first, uint32_t tickLength);

    // Stop Midi, and the stop step of the other commands. Before the first
    // Play it does nothing. Afterwards, every time: asks the library to stop,
    // waits for its clean-up, then sends the silencing messages
    // (SendAllSoundOff).
    void StopMidi();

    // Whether a playback timer is still running (the song has not ended and
    // no stop came).
    bool Playing() const;

    // The id of the last playback timer started; 0 until the first Play.
    unsigned int TimerId() const { return timerId_; }
    uint32_t DivisionCopy() const { return division_; }
    uint32_t QuarterLengthMicros() const { return quarterLength_; }
    // Microseconds per tick now; the library changes it at tempo events.
    uint32_t TickLengthMicros() const { return tickLength_.load(std::memory_order_relaxed); }

  private:
    // Asks the library to stop and returns once it has cleaned up and its
    // timer is gone; the port handle is then cleared.
    void EndPlayback();
    void DisarmAfterFailedStart();
    // Play from `first` with a quarter note of `quarterLength` microseconds;
    // `tickLength` 0: the quarter's over the division.
    void Start(const SongList& songs, const SongEvent* first, uint32_t quarterLength,
               uint32_t tickLength);

    SetupEditor& core_;
    PlaybackTimer& timer_;
    PlaybackErrorSink& errors_;

    // What the library holds references to.
    MidiOutHandle portAHandle_{};
    MidiOutHandleVar portA_{nullptr};
    SeqTickLength tickLength_{0};
    uint32_t division_ = 0;

    uint32_t quarterLength_ = 0;
    unsigned int timerId_ = 0;
};

} // namespace ondrix
