// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The built-in synth with its audio output: a JACK client of its own with
// the ports "Synth L" and "Synth R" (connected to the system's playback
// ports when nothing else is chosen), or FluidSynth's own PulseAudio
// (PipeWire) or ALSA driver. The synth renders on the audio system's thread;
// messages reach it through XgSynth::Send from any thread.

#include "synth/XgSynth.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ondrix::platform {

enum class AudioSystem : uint8_t { Jack, PulseAudio, Alsa };

// "jack", "pulseaudio", "alsa" (the configuration's words); nullopt otherwise.
std::optional<AudioSystem> ParseAudioSystem(std::string_view word);
std::string_view AudioSystemWord(AudioSystem system);
std::string_view AudioSystemName(AudioSystem system); // "JACK", "PulseAudio / PipeWire", "ALSA"

struct SynthAudioOptions {
    AudioSystem system = AudioSystem::Jack;
    std::string soundFont;  // empty: the system's GM SoundFont
    int sampleRate = 44100; // where the system lets us choose (not JACK)
    int bufferFrames = 256; // the same
    double gain = synth::kDefaultGain;
    int synthFamily = 0;
    int synthModel = 0;
};

class SynthAudio {
  public:
    // The synth sounding on the audio system; null, with `error` saying
    // why, when the SoundFont or the audio system cannot be had (and
    // `noAudio` set when it was the audio system).
    static std::unique_ptr<SynthAudio> Start(const SynthAudioOptions& options, std::string& error,
                                             bool* noAudio = nullptr);
    // The synth with no audio output: whoever holds it renders it (a test
    // standing in for the audio system's thread).
    static std::unique_ptr<SynthAudio> Silent(std::unique_ptr<synth::XgSynth> synth);
    ~SynthAudio();
    SynthAudio(const SynthAudio&) = delete;
    SynthAudio& operator=(const SynthAudio&) = delete;

    synth::XgSynth& Synth() { return *synth_; }

  private:
    struct Output;
    SynthAudio() = default;
    std::unique_ptr<synth::XgSynth> synth_;
    std::unique_ptr<Output> output_;
};

} // namespace ondrix::platform
