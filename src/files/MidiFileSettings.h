// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings that shape the MIDI file export and the playback tempo, and
// the rules of the Midi File Settings dialog that edits them. The dialog and
// the export share one MidiFileSettings.

#include <cmath>
#include <string>

namespace ondrix {

// Radio button ids: each group's setting is the clicked id minus its first id.
inline constexpr int kFormatRadioFirst = 102;  // " 0 (Single)", " 1 (Multi)"
inline constexpr int kContentRadioFirst = 106; // "Edits Only", "XF", "SYSEX"
inline constexpr int kPartsRadioFirst = 109;   // " 16", " 32"

// Midi Content.
inline constexpr int CONTENT_EDITS_ONLY = 0;
inline constexpr int CONTENT_XF = 1;
inline constexpr int CONTENT_SYSEX = 2;

// Tempo scroll bar: beats per minute times 100.
inline constexpr int kTempoScrollMin = 1000;
inline constexpr int kTempoScrollMax = 25000;
inline constexpr int kTempoLineStep = 1;
inline constexpr int kTempoPageStep = 10;
// The whole microseconds of a quarter note at a tempo, from 60000000 / tempo.
// A tempo taken from a file's q microseconds is 60000000 / q, and dividing
// back gives q only within a rounding error either side: the allowance keeps
// that error from costing a microsecond (real quotients are never that close
// below a whole number without being it).
inline constexpr double kQuarterRoundingAllowance = 1e-6;
inline double WholeMicroseconds(double quotient) {
    return std::floor(quotient + kQuarterRoundingAllowance);
}

inline constexpr int kTempoScrollFallback = 12000;

inline constexpr int kDefaultTimebaseIndex = 11;

struct MidiFileSettings {
    int format = 1;       // Midi Format, also the song list's smfFormat; a merge may set 0
    int storedFormat = 1; // the configured Format; only the dialog changes it
    int content = CONTENT_EDITS_ONLY;
    int parts = 0; // Number Of Parts: 0 = 16, 1 = 32
    int timebaseIndex = kDefaultTimebaseIndex;
    int division = 480;   // ticks per quarter note, also the song list's; a merge may set any
    double tempo = 120.0; // beats per minute; a merge may set any
};

// What the dialog shows when it opens.
struct MidiFileSettingsView {
    int checkedFormatRadio = 0;
    bool formatRadiosEnabled = true;
    int checkedContentRadio = 0; // 0 when the content is none of the three
    int checkedPartsRadio = 0;
    bool parts32Enabled = true; // " 16" is always enabled
    int timebaseSelection = kDefaultTimebaseIndex;
    int tempoScrollPosition = kTempoScrollFallback;
    std::string tempoText;
};

// The opening rules: limits Number Of Parts to what the synth family offers
// and the format to 0..1, then describes the controls. A kept song of format
// 0 fixes the format.
MidiFileSettingsView OpenMidiFileSettings(MidiFileSettings& settings, int synthFamily,
                                          bool hasKeptSong);

// A click on radio id; false when id is none of the dialog's radios.
bool ClickMidiFileRadio(MidiFileSettings& settings, int radioId);

// A new timebase selection (0..11; others are ignored) sets the index and `division`.
void SelectTimebase(MidiFileSettings& settings, int index);

// Any scroll-bar action: the tempo becomes position / 100 (the position is
// kept within the bar's range).
void ScrollTempo(MidiFileSettings& settings, int position);

// The thumb position for a tempo: trunc(tempo x 100), or the fallback for a
// tempo outside 10..250.
int TempoScrollPosition(double tempo);

// "%.2f" of the tempo.
std::string TempoText(double tempo);

// Number of parts the export writes: 16 or 32, never 32 outside the MU80 family.
int ExportPartCount(const MidiFileSettings& settings, int synthFamily);

} // namespace ondrix
