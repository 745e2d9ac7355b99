// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Rendering a kept song on the built-in synth, offline: the events go to the
// synth at the times Play Midi would send them (the same tick length and
// tempo changes), the audio between them is rendered as fast as the machine
// can, and after the last event the rendering goes on until the reverb and
// the releases have died away.

#include "files/SongList.h"
#include "synth/XgSynth.h"

#include <cstddef>

namespace ondrix {

class AudioBlockSink {
  public:
    virtual ~AudioBlockSink() = default;
    // False stops the rendering (the file could not be written).
    virtual bool WriteBlock(const float* left, const float* right, std::size_t frames) = 0;
};

// The tail ends once the output has stayed below this level (about -80 dB
// of full scale) for kQuietTailSeconds, and at the latest kLongestTailSeconds
// after the last event (a note that is never released).
inline constexpr float kSilentLevel = 1e-4f;
inline constexpr double kQuietTailSeconds = 0.25;
inline constexpr double kLongestTailSeconds = 10.0;

struct SongRenderResult {
    double songSeconds = 0.0;  // from the first event to the last
    double totalSeconds = 0.0; // what was rendered, the tail included
    bool written = true;       // the sink took every block
};

// Renders `song` (the kept song of a list with `division` ticks per quarter)
// at `tempo` beats per minute until its tempo events say otherwise.
SongRenderResult RenderKeptSong(synth::XgSynth& synth, const KeptSong& song, uint32_t division,
                                double tempo, AudioBlockSink& sink);

} // namespace ondrix
