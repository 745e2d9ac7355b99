// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PlaybackControl.h"

#include "files/MidiFileSettings.h"
#include "midi/MidiPorts.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace ondrix {

namespace {

constexpr double kMicrosPerMinute = 60000000.0;
constexpr uint32_t kDefaultQuarterLength = 500000;
constexpr double kLongestQuarter = 16777215.0; // the largest 24-bit tempo

// Port A behind the library's handle: the core's port, called on the timer thread.
int SendShortToPort(void* context, uint32_t message) {
    auto& port = *static_cast<MidiOutPort*>(context);
    if (!port.IsOpen()) return MIDI_RESULT_INVALID_HANDLE;
    return port.SendShort(static_cast<uint8_t>(message), static_cast<uint8_t>(message >> 8),
                          static_cast<uint8_t>(message >> 16));
}

int SendShortAtToPort(void* context, uint32_t message, uint64_t dueMicros) {
    auto& port = *static_cast<MidiOutPort*>(context);
    if (!port.IsOpen()) return MIDI_RESULT_INVALID_HANDLE;
    return port.SendShortAt(static_cast<uint8_t>(message), static_cast<uint8_t>(message >> 8),
                            static_cast<uint8_t>(message >> 16), dueMicros);
}

int SendLongToPort(void* context, MidiLongMessage* message) {
    auto& port = *static_cast<MidiOutPort*>(context);
    if (!port.IsOpen()) return MIDI_RESULT_INVALID_HANDLE;
    const int result = port.SendLong(std::span<const uint8_t>(message->data, message->length));
    // The core's ports return once the message has left.
    if (result == kMidiOk) message->flags.fetch_or(MIDI_LONG_DONE, std::memory_order_release);
    return result;
}

int SendLongAtToPort(void* context, MidiLongMessage* message, uint64_t dueMicros) {
    auto& port = *static_cast<MidiOutPort*>(context);
    if (!port.IsOpen()) return MIDI_RESULT_INVALID_HANDLE;
    const int result =
        port.SendLongAt(std::span<const uint8_t>(message->data, message->length), dueMicros);
    // Held by the port, which copied it: the buffer is free again.
    if (result == kMidiOk) message->flags.fetch_or(MIDI_LONG_DONE, std::memory_order_release);
    return result;
}

} // namespace

uint32_t QuarterLength(double tempo) {
    if (std::isnan(tempo) || tempo <= 0.0) return kDefaultQuarterLength;
    const double quarter = WholeMicroseconds(kMicrosPerMinute / tempo);
    return static_cast<uint32_t>(std::clamp(quarter, 1.0, kLongestQuarter));
}

PlaybackControl::PlaybackControl(SetupEditor& core, PlaybackTimer& timer, PlaybackErrorSink& errors)
    : core_(core), timer_(timer), errors_(errors) {}

PlaybackControl::~PlaybackControl() {
    EndPlayback();
}

void PlaybackControl::PlayMidi(const SongList& songs, double tempo) {
    Start(songs, songs.keptSong.head, QuarterLength(tempo), 0);
}

void PlaybackControl::PlayMidiFrom(const SongList& songs, const SongEvent* first,
                                   uint32_t tickLength) {
    Start(songs, first, tickLength * std::max<uint32_t>(songs.header.division, 1), tickLength);
}

void PlaybackControl::Start(const SongList& songs, const SongEvent* first, uint32_t quarterLength,
                            uint32_t tickLength) {
    StopMidi();
    MidiOutPort* port = core_.Output().Port(OutPort::A);
    if (port == nullptr || !port->IsOpen() || songs.keptSong.Empty() || first == nullptr) return;
    if (songs.header.division < 1) {
        errors_.ShowPlaybackError(kUnableToInitialiseDll, kMidiErrorCaption);
        return;
    }

    division_ = songs.header.division;
    quarterLength_ = quarterLength;
    tickLength_.store(tickLength != 0 ? tickLength : TickLength(quarterLength_, division_),
                      std::memory_order_relaxed);
    // A port that holds messages until due gets the song's messages ahead
    // of time with their moments; any other gets each at its moment.
    const bool stamped = port->TakesDueTimes();
    portAHandle_ = MidiOutHandle{port, &SendShortToPort, &SendLongToPort,
                                 stamped ? &SendShortAtToPort : nullptr,
                                 stamped ? &SendLongAtToPort : nullptr};
    portA_.store(&portAHandle_, std::memory_order_release);

    const int armed = _InitSeqPlay(&portA_, &tickLength_, &division_, first);
    const unsigned int id = timer_.Start(kPlaybackPeriodMs, kPlaybackResolutionMs, &PLAYEVENT);
    if (id == 0) {
        DisarmAfterFailedStart();
        errors_.ShowPlaybackError(kUnableToInitialiseDll, kMidiErrorCaption);
        return;
    }
    timerId_ = id;
    // A refused arming leaves nothing armed: the timer's first call ends it.
    if (armed != SEQPLAY_OK) errors_.ShowPlaybackError(kUnableToInitialiseDll, kMidiErrorCaption);
}

void PlaybackControl::StopMidi() {
    if (timerId_ == 0) return;
    EndPlayback();
    core_.SendAllSoundOff();
}

bool PlaybackControl::Playing() const {
    return timerId_ != 0 && !timer_.WaitEnd(timerId_, 0);
}

void PlaybackControl::EndPlayback() {
    if (timerId_ == 0) return;
    _StopSeqPlay();
    if (!timer_.WaitEnd(timerId_, kPlaybackCleanUpWaitMs)) timer_.Kill(timerId_);
    // The timer is gone. If it went before its call could clean up (killed
    // above), the same call made here, on this thread, does it; otherwise the
    // library is idle and the call changes nothing.
    PLAYEVENT(timerId_, 0, 0, 0, 0);
    portA_.store(nullptr, std::memory_order_release);
}

void PlaybackControl::DisarmAfterFailedStart() {
    // No timer will call: clean up what was armed, as a call would.
    _StopSeqPlay();
    PLAYEVENT(0, 0, 0, 0, 0);
    portA_.store(nullptr, std::memory_order_release);
}

} // namespace ondrix
