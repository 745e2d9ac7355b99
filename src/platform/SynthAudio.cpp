// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SynthAudio.h"

#include "synth/SoundFontChoice.h"

#include <fluidsynth.h>
#include <jack/jack.h>

namespace ondrix::platform {

namespace {
// JACK may give the client another name when this one is taken, since the open does not ask for
// the exact name. ConnectToPlayback therefore asks each port for its full name instead of building
// it from these.
constexpr const char* kJackClient = "Ondrix Synth";
constexpr const char* kLeftPort = "Synth L";
constexpr const char* kRightPort = "Synth R";
} // namespace

// The match is exact and case-sensitive: "jack" gives Jack, while "JACK" or an empty word gives
// nullopt. The words are those AudioSystemWord returns, so the two must change together.
std::optional<AudioSystem> ParseAudioSystem(std::string_view word) {
    if (word == "jack") return AudioSystem::Jack;
    if (word == "pulseaudio") return AudioSystem::PulseAudio;
    if (word == "alsa") return AudioSystem::Alsa;
    return std::nullopt;
}

std::string_view AudioSystemWord(AudioSystem system) {
    switch (system) {
    case AudioSystem::Jack:
        return "jack";
    case AudioSystem::PulseAudio:
        return "pulseaudio";
    case AudioSystem::Alsa:
        return "alsa";
    }
    // Reached only by a value outside the enumerators, which is then treated as JACK.
    return "jack";
}

// The name for people, as in Start's error text; ParseAudioSystem does not read these back.
std::string_view AudioSystemName(AudioSystem system) {
    switch (system) {
    case AudioSystem::Jack:
        return "JACK";
    case AudioSystem::PulseAudio:
        return "PulseAudio / PipeWire";
    case AudioSystem::Alsa:
        return "ALSA";
    }
    return "JACK";
}

// One of the two outputs is open.
struct SynthAudio::Output {
    // Borrowed from SynthAudio::synth_. The audio callbacks use it unchecked, so it must be set
    // before either output starts and outlive both.
    synth::XgSynth* synth = nullptr;
    jack_client_t* jack = nullptr;
    jack_port_t* left = nullptr;
    jack_port_t* right = nullptr;
    fluid_settings_t* settings = nullptr;
    fluid_audio_driver_t* driver = nullptr;

    // Also cleans up after a Start that gave up halfway, hence the null checks. The FluidSynth
    // driver goes before the settings it was made from.
    ~Output() {
        if (jack) {
            jack_deactivate(jack);
            jack_client_close(jack);
        }
        if (driver) delete_fluid_audio_driver(driver);
        if (settings) delete_fluid_settings(settings);
    }

    // Runs on JACK's realtime thread once a period. The port buffers are valid for this cycle
    // only, so they are fetched anew each time.
    static int JackProcess(jack_nframes_t frames, void* arg) {
        auto* self = static_cast<Output*>(arg);
        auto* l = static_cast<float*>(jack_port_get_buffer(self->left, frames));
        auto* r = static_cast<float*>(jack_port_get_buffer(self->right, frames));
        self->synth->Render(l, r, frames);
        return 0;
    }

    static int FluidProcess(void* arg, int len, int, float**, int nout, float** out) {
        auto* self = static_cast<Output*>(arg);
        // Render needs a left and a right buffer; with fewer the callback reports failure and
        // touches nothing.
        if (nout < 2) return FLUID_FAILED;
        self->synth->Render(out[0], out[1], static_cast<std::size_t>(len));
        return FLUID_OK;
    }

    // The playback ports of the system, the first two.
    void ConnectToPlayback() {
        // Physical ports that take input are the sound card's outputs. The result is null when
        // there are none, and the synth then runs unconnected. With a single port only the left
        // channel is connected.
        const char** ports = jack_get_ports(jack, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                            JackPortIsPhysical | JackPortIsInput);
        if (!ports) return;
        if (ports[0]) jack_connect(jack, jack_port_name(left), ports[0]);
        if (ports[0] && ports[1]) jack_connect(jack, jack_port_name(right), ports[1]);
        jack_free(ports);
    }
};

SynthAudio::~SynthAudio() {
    output_.reset(); // the audio thread stops before the synth goes
}

std::unique_ptr<SynthAudio> SynthAudio::Silent(std::unique_ptr<synth::XgSynth> synth) {
    std::unique_ptr<SynthAudio> audio(new SynthAudio());
    audio->synth_ = std::move(synth);
    return audio;
}

std::unique_ptr<SynthAudio> SynthAudio::Start(const SynthAudioOptions& options, std::string& error,
                                              bool* noAudio) {
    bool unused = false;
    // Lets the rest write the flag whether or not the caller passed one. It becomes true only when
    // the JACK server cannot be reached or the FluidSynth driver cannot be made; sound font and
    // port registration failures leave it false.
    bool& audioMissing = noAudio ? *noAudio : unused;
    audioMissing = false;
    const std::string soundFont =
        options.soundFont.empty() ? synth::DefaultSoundFont() : options.soundFont;
    if (soundFont.empty()) {
        error = synth::SoundFontMissingText("", "");
        return nullptr;
    }
    std::unique_ptr<SynthAudio> audio(new SynthAudio());
    audio->output_ = std::make_unique<Output>();
    // The callbacks get this address. It stays valid when the SynthAudio pointer is returned,
    // because the Output itself lives on the heap and does not move.
    Output& out = *audio->output_;
    double rate = options.sampleRate;
    if (options.system == AudioSystem::Jack) {
        jack_status_t status{};
        out.jack = jack_client_open(kJackClient, JackNoStartServer, &status);
        if (!out.jack) {
            audioMissing = true;
            error = "The built-in synth cannot reach the JACK server: start JACK or choose "
                    "another audio system in Setup > Built-in Synth";
            return nullptr;
        }
        // The server dictates the rate, so the client is opened before the synth is made: with
        // 44100 in the options and a server at 48000, the synth renders at 48000.
        rate = jack_get_sample_rate(out.jack);
    }
    synth::SynthOptions so;
    so.soundFont = soundFont;
    so.sampleRate = rate;
    so.gain = options.gain;
    so.synthFamily = options.synthFamily;
    so.synthModel = options.synthModel;
    std::string synthError;
    audio->synth_ = synth::XgSynth::Create(so, synthError);
    if (!audio->synth_) {
        error = synth::SoundFontMissingText(soundFont, synthError);
        return nullptr;
    }
    out.synth = audio->synth_.get();

    if (options.system == AudioSystem::Jack) {
        out.left =
            jack_port_register(out.jack, kLeftPort, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        out.right =
            jack_port_register(out.jack, kRightPort, JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
        // Activation comes last because JackProcess may run from that moment and needs both ports
        // and the synth.
        if (!out.left || !out.right ||
            jack_set_process_callback(out.jack, Output::JackProcess, &out) != 0 ||
            jack_activate(out.jack) != 0) {
            error = "The built-in synth could not open its JACK ports";
            return nullptr;
        }
        // JACK connects ports of an active client only, so this must follow jack_activate.
        out.ConnectToPlayback();
        return audio;
    }
    out.settings = new_fluid_settings();
    fluid_settings_setstr(out.settings, "audio.driver",
                          options.system == AudioSystem::Alsa ? "alsa" : "pulseaudio");
    fluid_settings_setnum(out.settings, "synth.sample-rate", rate);
    fluid_settings_setint(out.settings, "audio.period-size", options.bufferFrames);
    fluid_settings_setstr(out.settings, "audio.pulseaudio.media-role", "music");
    // FluidSynth serves only as the way to the sound system here: the driver calls FluidProcess
    // for its samples, possibly before this call returns.
    out.driver = new_fluid_audio_driver2(out.settings, Output::FluidProcess, &out);
    if (!out.driver) {
        audioMissing = true;
        error = std::string("The built-in synth cannot play through ") +
                std::string(AudioSystemName(options.system)) +
                ": choose another audio system in Setup > Built-in Synth";
        return nullptr;
    }
    return audio;
}

} // namespace ondrix::platform
