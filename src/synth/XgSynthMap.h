// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the built-in tone generator plays the XG image on FluidSynth: one
// table of every parameter area, what is honoured and how, and what is not
// heard on the built-in synth (the image keeps those values all the same).
// The manual's table of the built-in synth is this one, row by row; a test
// holds them together.
//
// The conversions from XG values to FluidSynth units are here as well, as
// pure functions, so that the table, the code and the tests name one rule.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace ondrix::synth {

enum class Heard : uint8_t { Yes, Partly, No };

struct MappingRow {
    std::string_view area;      // "Part", "Drum key", "System", "Effect", "Voice"
    std::string_view parameter; // the XG parameter
    std::string_view how;       // what FluidSynth does with it
    Heard heard;
};

inline constexpr std::string_view kNotHeard = "not heard on the built-in synth";

// clang-format off
inline constexpr std::array<MappingRow, 50> kMapping{{
    {"Voice", "Bank select MSB/LSB, program", "the SoundFont preset of bank LSB and the program; a variation the SoundFont lacks falls back to the capital tone (LSB 0)", Heard::Yes},
    {"Voice", "Drum voices (MSB 126/127), part mode", "the drum kit preset of bank 128 and the program, else the standard kit; the part is a drum channel", Heard::Yes},
    {"Voice", "SFX voices (MSB 64)", "the capital tone of the program", Heard::Partly},
    {"Part", "Receive channel (incl. off)", "routes channels 1-16 of port A and of port B (17-32) to the parts that receive them; off receives nothing", Heard::Yes},
    {"Part", "Volume", "controller 7 of the part's FluidSynth channel", Heard::Yes},
    {"Part", "Pan (incl. random)", "controller 10; random pans each note anew", Heard::Yes},
    {"Part", "Expression (controller 11)", "controller 11", Heard::Yes},
    {"Part", "Reverb send", "controller 91", Heard::Yes},
    {"Part", "Chorus send", "controller 93", Heard::Yes},
    {"Part", "Variation send", kNotHeard, Heard::No},
    {"Part", "Dry level", kNotHeard, Heard::No},
    {"Part", "Filter cutoff", "filter cutoff offset, 80 cents a step", Heard::Yes},
    {"Part", "Filter resonance", "filter Q offset, 0.3 dB a step", Heard::Yes},
    {"Part", "EG attack, decay, release", "volume envelope time offsets, 100 timecents a step", Heard::Yes},
    {"Part", "Note shift", "coarse tune, semitones; sounding notes follow", Heard::Yes},
    {"Part", "Detune", "fine tune, the Hz offset taken at A4", Heard::Yes},
    {"Part", "Pitch bend range (Bend pitch control)", "pitch wheel sensitivity; a negative range bends up as a positive one", Heard::Partly},
    {"Part", "Mono/poly", "mono: a new note ends the one sounding", Heard::Yes},
    {"Part", "Same note key on assign", kNotHeard, Heard::No},
    {"Part", "Velocity sense depth and offset", "velocity x depth / 64 + offset - 64, 1..127", Heard::Yes},
    {"Part", "Note limit low/high", "notes outside are not played", Heard::Yes},
    {"Part", "Velocity limit low/high", "notes outside are not played", Heard::Yes},
    {"Part", "Portamento switch and time", "FluidSynth portamento (controllers 65 and 5)", Heard::Yes},
    {"Part", "Vibrato rate, depth, delay", "vibrato LFO frequency, pitch depth and delay offsets", Heard::Yes},
    {"Part", "Receive switches (note, program, controllers, bend, bank select)", "messages of a switch that is off are not taken", Heard::Yes},
    {"Part", "Scale tuning", kNotHeard, Heard::No},
    {"Part", "Controller destinations (MW, Bend, CAT, PAT, AC1, AC2) but bend pitch", "FluidSynth's own modulators: modulation wheel to vibrato, channel pressure to vibrato", Heard::Partly},
    {"Part", "Pitch EG", kNotHeard, Heard::No},
    {"Part", "Element reserve", kNotHeard, Heard::No},
    {"Drum key", "Level", "attenuation against the kit's own level", Heard::Yes},
    {"Drum key", "Pan (incl. random)", "the voice's pan, when it differs from the kit's", Heard::Yes},
    {"Drum key", "Pitch coarse and fine", "coarse and fine tune of the voice", Heard::Yes},
    {"Drum key", "Reverb and chorus send", "the voice's reverb and chorus send, when they differ from the kit's", Heard::Yes},
    {"Drum key", "Filter cutoff and resonance", "the voice's filter offsets, as for a part", Heard::Yes},
    {"Drum key", "EG attack, decay 1 and 2", "the voice's attack and decay offsets", Heard::Yes},
    {"Drum key", "Receive note on and note off", "a key that is off is not played, or not released", Heard::Yes},
    {"Drum key", "Alternate group, key assign, variation send", kNotHeard, Heard::No},
    {"System", "Master volume", "the synth's gain", Heard::Yes},
    {"System", "Master transpose", "coarse tune of every part", Heard::Yes},
    {"System", "Master tune", "fine tune of every part", Heard::Yes},
    {"System", "Master attenuator", kNotHeard, Heard::No},
    {"System", "XG System On, All Parameter Reset, GM System On", "the image is reset to the factory setup, sounds stop, every part is set anew", Heard::Yes},
    {"Effect", "Reverb type", "FluidSynth's reverb: room size, damping and width by type; no effect turns it off", Heard::Yes},
    {"Effect", "Reverb time, return", "room size, reverb level", Heard::Yes},
    {"Effect", "Chorus type (chorus, celeste, flanger)", "FluidSynth's chorus: voices and waveform by type; other types turn it off", Heard::Partly},
    {"Effect", "Chorus LFO frequency and depth, return", "chorus speed and depth, chorus level", Heard::Yes},
    {"Effect", "Reverb and chorus pan, other parameters, chorus send to reverb", kNotHeard, Heard::No},
    {"Effect", "Variation effect", kNotHeard, Heard::No},
    {"Effect", "Insertion effect", kNotHeard, Heard::No},
    {"Effect", "Multi EQ, A/D parts, sound-card mixer", kNotHeard, Heard::No},
}};
// clang-format on

// --- XG values to FluidSynth units -------------------------------------------

inline constexpr int kCenter = 64;
inline constexpr double kCutoffCentsPerStep = 80.0;
inline constexpr double kResonanceCbPerStep = 3.0;
inline constexpr double kEgTimecentsPerStep = 100.0;
inline constexpr double kVibratoRateCentsPerStep = 40.0;
inline constexpr double kVibratoDepthCentsPerStep = 1.0;
inline constexpr double kVibratoDelayTimecentsPerStep = 75.0;

constexpr int Offset(int v) {
    return v - kCenter;
}
inline double CutoffCents(int v) {
    return Offset(v) * kCutoffCentsPerStep;
}
inline double ResonanceCb(int v) {
    return Offset(v) * kResonanceCbPerStep;
}
inline double EgTimecents(int v) {
    return Offset(v) * kEgTimecentsPerStep;
}

// Part detune: two nibbles, 80h the centre, 0.1 Hz a step; cents at A4.
inline double DetuneCents(int high, int low) {
    const double hz = (((high & 0x0F) << 4 | (low & 0x0F)) - 128) * 0.1;
    return 1200.0 * std::log2((440.0 + hz) / 440.0);
}

// Master tune: four nibbles, 0400h the centre, 0.1 cent a step.
constexpr double MasterTuneCents(int n0, int n1, int n2, int n3) {
    const int v = (n0 & 0x0F) << 12 | (n1 & 0x0F) << 8 | (n2 & 0x0F) << 4 | (n3 & 0x0F);
    return (v - 1024) / 10.0;
}

// Bend pitch control 28h..58h is -24..+24 semitones.
constexpr int BendRange(int v) {
    return std::min(24, Offset(v) < 0 ? -Offset(v) : Offset(v));
}

constexpr int SensedVelocity(int velocity, int depth, int offset) {
    return std::clamp(velocity * depth / 64 + offset - kCenter, 1, 127);
}

// Master volume as an amplitude factor (the square of the setting, as the
// volume controller's curve).
constexpr double MasterGain(int v) {
    const double x = v / 127.0;
    return x * x;
}

// A drum key's level against the kit's own: attenuation in centibels.
inline double DrumLevelCb(int level, int kitLevel) {
    if (level <= 0) return 1440.0;
    if (kitLevel <= 0) return 0.0;
    return 200.0 * std::log10(static_cast<double>(kitLevel) / level);
}

// XG pan 1..127 (64 the centre) as a SoundFont pan, -500..500.
constexpr double SoundFontPan(int pan) {
    return std::clamp((pan - kCenter) * 500.0 / 63.0, -500.0, 500.0);
}

// XG reverb time (parameter 1, 0..69) in seconds, as the XG tables step it.
constexpr double ReverbSeconds(int p) {
    p = std::clamp(p, 0, 69);
    if (p <= 47) return 0.3 + p * 0.1;
    if (p <= 57) return 5.0 + (p - 47) * 0.5;
    return 10.0 + (p - 57) * (20.0 / 12.0);
}

} // namespace ondrix::synth
